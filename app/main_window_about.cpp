/*
 * Shows an application-modal box owned by the main window; its title and text are both looked up
 * in the resources by id.
 */
#include "app/main_window.h"
#include "platform/ui/imessage_box.h"
#include "resources/resource_ids.h"

// About: the program's title and its notice.
void MainWindow::showAbout() {
    IMessageBox box(this);
    box.setTitle(IResourceId(strProgramTitle));
    box.show(IResourceId(strAboutText),
             IMessageBox::informationIcon | IMessageBox::okButton | IMessageBox::applicationModal |
                 IMessageBox::moveable,
             0);
}
