#include "app/main_window.h"
#include "platform/ui/ifont.h"
#include "platform/ui/ifont_dialog.h"
#include "resources/resource_ids.h"

// Font: the font dialog starts from the view's font; OK gives the view the font chosen.
// The profile takes it only when the settings are saved.
void MainWindow::chooseFont() {
    IFont font(&view);
    IFontDialog::Settings settings(&font);
    settings.setTitle(IResourceId(strFontDialogTitle));
    const IFontDialog dialog(IWindow::desktopWindow(), this, IFontDialog::defaultStyle(), settings);
    if (dialog.pressedOK())
        view.setFont(font);
}
