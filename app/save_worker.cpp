#include "app/check_file_access.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/set_menus_enabled.h"
#include "app/workers.h"
#include "platform/thread/ithread.h"
#include "platform/ui/imessage_box.h"
#include "resources/resource_ids.h"

namespace {

const IMessageBox::Style boxStyle = IMessageBox::applicationModal | IMessageBox::moveable;

unsigned long writeView(MainWindow& frame) {
    return frame.view.exportToFile(savePath, IMultiLineEdit::cfText);
}

bool overwriteConfirmed(MainWindow& frame) {
    IMessageBox box(&frame);
    box.setTitle(IResourceId(strProgramTitle));
    return box.show(IResourceId(strOverwriteQuestion),
                    IMessageBox::yesNoButton | IMessageBox::queryIcon | boxStyle,
                    0) == IMessageBox::yes;
}

void showWriteError(MainWindow& frame) {
    IMessageBox box(&frame);
    box.setTitle(IResourceId(strProgramTitle));
    box.show(IResourceId(strWriteError),
             IMessageBox::okButton | IMessageBox::informationIcon | boxStyle, 0);
}

}  // namespace

// An existing file is replaced only once the new text is completely written (the view's
// export writes beside it and renames), so neither a failed write nor an end of the
// program during the save leaves a half-written file.
void saveWorker(MainWindow* frame, unsigned long eventId) {
    const int state = checkFileAccess(IString(savePath));
    unsigned long written = 0;
    bool declined = false;
    if (!savePath.isEmpty() && state == accessMissing)
        written = writeView(*frame);
    if (!savePath.isEmpty() && state == accessWritable) {
        if (overwriteConfirmed(*frame))
            written = writeView(*frame);
        else
            declined = true;
    }
    // A save that the end of the program stopped wrote nothing and keeps the old file; the
    // program is going, so no box holds it up.
    if (!declined && written == 0 && !IThread::stopRequested())
        showWriteError(*frame);
    setMenusEnabled(*frame, 1);
    frame->postEvent(eventId, 0, 0);
}
