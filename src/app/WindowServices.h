#pragma once
// What the windows ask of the desktop: open a document with its default program, ask a yes/no question,
// show a message. The program uses the desktop's own; tests record them instead of opening anything.

#include "platform/DocumentOpener.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <functional>

namespace vantrel {

// Opens through QDesktopServices (never a shell command line).
class TDesktopOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string& path) override;
};

struct TWindowServices {
    IDocumentOpener* Opener = nullptr;
    // Question icon, Yes and No, No the default; true for Yes.
    std::function<bool(QWidget* owner, const QString& text)> Confirm;
    std::function<void(QWidget* owner, const QString& text)> Message;
    // Shows a dialog modally and returns when it closes.
    std::function<void(QDialog& dialog)> RunModal;
};

// The desktop's own: the given opener and message boxes captioned with the product's name.
TWindowServices DesktopWindowServices(IDocumentOpener& opener);

} // namespace vantrel
