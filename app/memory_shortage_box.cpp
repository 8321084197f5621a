/*
 * Builds an application-modal box owned by the given frame, taking title and message from the
 * resources by id, with OK as its button.
 */
#include "app/memory_shortage_box.h"

#include "app/main_window.h"
#include "platform/ui/imessage_box.h"
#include "resources/resource_ids.h"

void showMemoryShortage(MainWindow& frame) {
    IMessageBox box(&frame);
    box.setTitle(IResourceId(strProgramTitle));
    box.show(IResourceId(strNotEnoughMemory),
             IMessageBox::okButton | IMessageBox::informationIcon | IMessageBox::applicationModal |
                 IMessageBox::moveable,
             0);
}
