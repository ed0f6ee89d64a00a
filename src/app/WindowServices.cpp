/*
 * Supplies the desktop versions of the window services. Documents open as local file URLs through
 * QDesktopServices, and questions and messages use message boxes captioned with the product's
 * name.
 */
#include "WindowServices.h"

#include "util/ProductInfo.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace vantrel {

bool TDesktopOpener::OpenDocument(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

TWindowServices DesktopWindowServices(IDocumentOpener& opener)
{
    TWindowServices s;
    s.Opener = &opener;
    s.Confirm = [](QWidget* owner, const QString& text) {
        // Only Yes returns true; No is the default button.
        return QMessageBox::question(owner, QString::fromUtf8(kProductCaption), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    s.Message = [](QWidget* owner, const QString& text) {
        QMessageBox::information(owner, QString::fromUtf8(kProductCaption), text);
    };
    s.RunModal = [](QDialog& dialog) { dialog.exec(); };
    return s;
}

} // namespace vantrel
