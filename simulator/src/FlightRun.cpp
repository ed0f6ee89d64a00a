/*
 * Runs one scenario frame by frame. Each Frame advances a run clock, fires every scheduled event
 * that is due, ends pause and crash-reset timers, steps the flight model by frame time times the
 * simulation rate unless paused, and ends the run TailSec after the profile is flown. Everything
 * is reported to an IRunListener, and FastForward replays frames with a listener that discards it
 * all. Traffic is brought up to the model's simulated time each time it is requested.
 */
#include "FlightRun.h"

#include <algorithm>
#include <cstdio>

namespace vantrel::standin {

TFlightRun::TFlightRun(std::shared_ptr<const TScenario> scenario)
    : FScenario(std::move(scenario)), FModel(*FScenario), FTraffic(FScenario->Traffic),
      FFlightPlanPath(FScenario->FlightPlanPath)
{}

TTrafficModel& TFlightRun::Traffic()
{
    FTraffic.Update(FModel.SimSeconds());
    return FTraffic;
}

void TFlightRun::RateStep(bool increase)
{
    // The rate doubles or halves within 0.25..16; e.g. 16 stays at 16 and 0.25 stays at 0.25.
    FRate = increase ? std::min(16.0, FRate * 2) : std::max(0.25, FRate / 2);
}

void TFlightRun::Fire(const TScenarioEvent& ev, IRunListener& listener)
{
    char note[160];
    switch (ev.Type) {
    case TEventType::Pause:
        FPaused = true;
        // The pause ends by run time, which keeps advancing while the model is frozen.
        FPauseEnd = FRunTime + ev.DurationSec;
        listener.OnSystemEvent(TSystemEvent::Pause, ev.Flags);
        std::snprintf(note, sizeof note, "pause for %.0f s (flags %u)", ev.DurationSec, ev.Flags);
        listener.OnNote(note);
        break;
    case TEventType::SimRate:
        FRate = ev.Rate;
        std::snprintf(note, sizeof note, "simulation rate %.2fx", ev.Rate);
        listener.OnNote(note);
        break;
    case TEventType::Reposition:
        FModel.Reposition(ev);
        listener.OnSystemEvent(TSystemEvent::PositionChanged, 0);
        listener.OnNote("reposition");
        break;
    case TEventType::Crash:
        FModel.Crash();
        FCrashResetAt = FRunTime + ev.ResetAfterSec;
        listener.OnSystemEvent(TSystemEvent::Crash, ev.Flags);
        listener.OnNote("crash");
        break;
    case TEventType::TitleChange:
        FModel.SetTitle(ev.Text);
        listener.OnNote("title change: " + ev.Text);
        break;
    case TEventType::FlightPlanPath:
        FFlightPlanPath = ev.Text;
        listener.OnNote("flight plan path: " + ev.Text);
        break;
    case TEventType::EfbRoute:
    case TEventType::BridgeOk:
    case TEventType::NoEfbRoute:
        listener.OnCommBus(ev.Channel, ev.Text, ev.Fragments);
        break;
    case TEventType::Quit:
        FOver = true;
        listener.OnQuit();
        break;
    case TEventType::RefuseOpen:
        FKeepFlyingWhileRefused = ev.KeepFlying;
        listener.OnRefuseOpen(ev.Attempts, ev.RefuseSeconds);
        break;
    }
}

void TFlightRun::Frame(double frameSec, IRunListener& listener)
{
    if (FOver)
        return;
    FRunTime += frameSec;
    // Events fire in list order, and the loop stops at the first one not yet due, so the list must
    // be sorted by AtSec.
    while (FNextEvent < FScenario->Events.size() && FScenario->Events[FNextEvent].AtSec <= FRunTime) {
        Fire(FScenario->Events[FNextEvent++], listener);
        if (FOver)
            return;
    }
    if (FPaused && FRunTime >= FPauseEnd) {
        FPaused = false;
        listener.OnSystemEvent(TSystemEvent::Pause, 0);
        listener.OnNote("pause ends");
    }
    // A negative FCrashResetAt means no reset is pending.
    if (FCrashResetAt >= 0 && FRunTime >= FCrashResetAt) {
        FCrashResetAt = -1;
        FModel.CrashReset();
        listener.OnSystemEvent(TSystemEvent::CrashReset, 0);
        listener.OnNote("crash reset");
    }
    if (!FPaused)
        FModel.Step(frameSec * FRate);

    // The tail timer starts only once the profile is done, no crash is active and no reset is
    // pending.
    if (FModel.ProfileDone() && FCrashResetAt < 0 && !FModel.Crashed()) {
        if (FTailStart < 0) {
            FTailStart = FRunTime;
            listener.OnNote("profile flown");
        }
        if (FRunTime - FTailStart >= FScenario->TailSec) {
            FOver = true;
            listener.OnQuit();
        }
    }
}

void TFlightRun::FastForward(double seconds, double frameSec)
{
    struct TSilent final : IRunListener {
        void OnSystemEvent(TSystemEvent, uint32_t) override {}
        void OnCommBus(const std::string&, const std::string&, int) override {}
        void OnQuit() override {}
        void OnRefuseOpen(int, double) override {}
        void OnNote(const std::string&) override {}
    } silent;
    // Frames run while more than half a frame remains, so the clock ends within half a frame of
    // the target; e.g. a target of 1.0 with 0.4 s frames stops at 0.8.
    while (!FOver && FRunTime + frameSec / 2 < seconds)
        Frame(frameSec, silent);
}

} // namespace vantrel::standin
