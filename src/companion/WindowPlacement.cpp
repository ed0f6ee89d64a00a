/*
 * Keeps a wanted window geometry when a usable screen area holds all of it. Otherwise it picks the
 * area that overlaps the geometry most, then shrinks the geometry to that area and clamps it
 * inside.
 */
#include "companion/WindowPlacement.h"

#include <algorithm>

namespace vantrel {

namespace {

double Overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

TWindowGeometry PlaceOnScreens(const TWindowGeometry& wanted, const std::vector<TScreenArea>& screens)
{
    if (screens.empty())
        return wanted;
    const double right = wanted.Left + wanted.Width, bottom = wanted.Top + wanted.Height;
    std::size_t best = 0;
    double bestArea = -1;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const TScreenArea& s = screens[i];
        // Areas with no width or height are skipped; if every area is skipped, bestArea stays -1
        // and the geometry is kept.
        if (s.Width <= 0 || s.Height <= 0)
            continue;
        if (wanted.Left >= s.Left && wanted.Top >= s.Top && right <= s.Left + s.Width && bottom <= s.Top + s.Height)
            return wanted;
        const double area = Overlap(wanted.Left, right, s.Left, s.Left + s.Width) *
                            Overlap(wanted.Top, bottom, s.Top, s.Top + s.Height);
        // The strict comparison keeps the earliest area on a tie, so a window that touches no area
        // goes to the first usable one.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (bestArea < 0)
        return wanted;
    const TScreenArea& s = screens[best];
    TWindowGeometry placed;
    // Shrinking first keeps the clamp bounds in order: wanted Left 2500 with width 800 on an area
    // from 0 to 1920 becomes Left 1120.
    placed.Width = std::min(wanted.Width, double(s.Width));
    placed.Height = std::min(wanted.Height, double(s.Height));
    placed.Left = std::clamp(wanted.Left, double(s.Left), s.Left + s.Width - placed.Width);
    placed.Top = std::clamp(wanted.Top, double(s.Top), s.Top + s.Height - placed.Height);
    return placed;
}

} // namespace vantrel
