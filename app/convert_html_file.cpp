#include "app/convert_html_file.h"

#include <new>

#include "app/conversion_options_from_flags.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/memory_shortage_box.h"
#include "engine/chain_files.h"
#include "engine/conversion_chain.h"
#include "platform/base/iexception.h"
#include "platform/crt/file_lock.h"
#include "platform/crt/stream.h"
#include "platform/thread/ithread.h"
#include "platform/ui/imessage_box.h"
#include "resources/resource_ids.h"

namespace {

// The text reaches the view, then the output file, which every completed conversion
// rewrites; "__tmp2__" stays only for a word processor that is to take it up. The chain's
// lock on "__tmp2__" is still held, so no other program rewrites it meanwhile.
// When the program is ending the text goes no further: the output file keeps its old
// contents rather than take a text the view may hold only in part.
void deliverText(MainWindow& frame) {
    if (!IThread::stopRequested())
        frame.view.importFromFile(kResultFile, IMultiLineEdit::cfText);
    if (!outputFileName.isEmpty() && !IThread::stopRequested())
        frame.view.exportToFile(outputFileName, IMultiLineEdit::cfText);
    if (SaveTemp == 0)
        crt::remove(kResultFile);
}

void showAccessError(MainWindow& frame, const IAccessError& error) {
    IMessageBox box(&frame);
    box.setTitle(IResourceId(strConversionException));
    box.show(error.text(0),
             IMessageBox::informationIcon | IMessageBox::okButton | IMessageBox::applicationModal |
                 IMessageBox::moveable,
             0);
}

// Memory ran out while the text was delivered: what was loaded goes, and so does what the
// conversion keeps, before the box tells the user; the program then goes on as after any
// failed conversion.
int recoverFromMemoryShortage(MainWindow& frame, const ConversionOptions& options,
                              crt::FileLock& resultLock) {
    conversionBusy = 0;
    frame.view.removeAll();
    if (SaveTemp == 0)
        crt::remove(kResultFile);
    resultLock.release();
    releaseConversionFiles(options);
    showMemoryShortage(frame);
    return 0;
}

int convertAndDeliver(MainWindow& frame, const ConversionOptions& options,
                      crt::FileLock& resultLock) {
    conversionBusy = 1;
    frame.sourceOpened = 1;
    switch (runConversionChain(frame.currentFile, options, conversionBusy, resultLock,
                               &IThread::stopFlag())) {
        case ChainResult::SourceNotOpened:
            frame.title.setViewText(IResourceId(strUnableToOpen));
            frame.sourceOpened = 0;
            return 0;
        case ChainResult::PassFailed:
            frame.sourceOpened = 0;
            return 0;
        case ChainResult::OutOfMemory:
            showMemoryShortage(frame);
            return 0;
        case ChainResult::Stopped:
            return 0;
        case ChainResult::Completed:
            break;
    }
    deliverText(frame);
    resultLock.release();
    conversionBusy = 0;
    return frame.sourceOpened;
}

}  // namespace

// A box is never shown while the lock is held: another program's conversion would wait for
// the user.
int convertHtmlFile(MainWindow& frame) {
    const ConversionOptions options = conversionOptionsFromFlags();
    crt::FileLock resultLock;
    try {
        return convertAndDeliver(frame, options, resultLock);
    } catch (const IOutOfMemory&) {
        return recoverFromMemoryShortage(frame, options, resultLock);
    } catch (const std::bad_alloc&) {
        return recoverFromMemoryShortage(frame, options, resultLock);
    } catch (const IAccessError& error) {
        resultLock.release();
        conversionBusy = 1;
        showAccessError(frame, error);
        return 0;
    }
}
