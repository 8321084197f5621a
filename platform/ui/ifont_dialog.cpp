/*
 * Shows Qt's font dialog on the GUI thread from within the constructor, so the result is ready
 * once the object exists. The caller's IFont is turned into a QFont for the first selection and is
 * overwritten only after OK.
 */
#include "platform/ui/ifont_dialog.h"

#include <QFont>
#include <QFontDialog>
#include <QFontInfo>

#include "platform/ui/ifont.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_widget.h"

IFontDialog::Settings& IFontDialog::Settings::setTitle(const char* title) {
    title_ = title;
    return *this;
}

IFontDialog::Settings& IFontDialog::Settings::setTitle(const IResourceId& title) {
    return setTitle(title.resourceLibrary().loadString(title.id()).c_str());
}

namespace {

QFont toQFont(const IFont& font) {
    QFont shown(QString::fromLocal8Bit(font.name().c_str()));
    // Qt requires a point size above 0; a font with size 0 keeps the default size.
    if (font.pointSize() > 0)
        shown.setPointSize(static_cast<int>(font.pointSize()));
    return shown;
}

void writeBack(const QFont& chosen, IFont& font) {
    // A QFont sized in pixels reports -1 points, so the size then comes from QFontInfo, which
    // describes the font really used.
    const int points = chosen.pointSize() > 0 ? chosen.pointSize() : QFontInfo(chosen).pointSize();
    font.setName(chosen.family().toLocal8Bit().constData());
    font.setPointSize(static_cast<unsigned long>(points));
}

}  // namespace

IFontDialog::IFontDialog(IWindow* /*parent*/, IWindow* owner, const Style& /*style*/,
                         const Settings& settings) {
    callOnGuiThread([&] {
        QFontDialog dialog(widgetOf(owner));
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        dialog.setWindowTitle(activeCodePageTable().decode(settings.title().asStdString()));
        if (settings.font())
            dialog.setCurrentFont(toQFont(*settings.font()));
        dialog.setWindowModality(Qt::ApplicationModal);
        // Any other ending leaves pressedOK_ false and the caller's font untouched.
        if (dialog.exec() != QDialog::Accepted)
            return;
        pressedOK_ = true;
        if (settings.font())
            writeBack(dialog.selectedFont(), *settings.font());
    });
}
