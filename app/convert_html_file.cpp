/*
 * Runs one conversion and turns its outcome into the state other code reads. The engine's chain
 * leaves its result in a temporary file, which passes through the view on its way to the output
 * file. The outcome stays behind in sourceOpened and conversionBusy, which endLoadWorker and the
 * command handlers test later.
 */
#include "app/convert_html_file.h"

#include <cstdio>

#include "app/globals.h"
#include "app/main_window.h"
#include "engine/conversion_chain.h"
#include "platform/base/iexception.h"
#include "platform/ui/imessage_box.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* convertedFile = "__tmp2__";

// The text reaches the view, then the output file, which every completed conversion
// rewrites; "__tmp2__" stays only for a word processor that is to take it up.
void deliverText(MainWindow& frame) {
    // The export below writes what the view holds, so this import must come first, and the
    // temporary file may go only after it.
    frame.view.importFromFile(convertedFile, IMultiLineEdit::cfText);
    if (!outputFileName.isEmpty())
        frame.view.exportToFile(outputFileName, IMultiLineEdit::cfText);
    if (SaveTemp == 0)
        std::remove(convertedFile);
}

void showAccessError(MainWindow& frame, const IAccessError& error) {
    IMessageBox box(&frame);
    box.setTitle(IResourceId(strConversionException));
    box.show(error.text(0),
             IMessageBox::informationIcon | IMessageBox::okButton | IMessageBox::applicationModal |
                 IMessageBox::moveable,
             0);
}

}  // namespace

// Only IAccessError is handled here; any other IException passes through convertWorker to
// runWorker, which shows it and enables the menus.
int convertHtmlFile(MainWindow& frame) {
    try {
        conversionBusy = 1;
        // Assumes success; the two failure cases below take it back to 0.
        frame.sourceOpened = 1;
        switch (runConversionChain(frame.currentFile)) {
            case ChainResult::SourceNotOpened:
                frame.title.setViewText(IResourceId(strUnableToOpen));
                frame.sourceOpened = 0;
                return 0;
            case ChainResult::PassFailed:
                frame.sourceOpened = 0;
                return 0;
            case ChainResult::Completed:
                break;
        }
        deliverText(frame);
        conversionBusy = 0;
        return frame.sourceOpened;
    } catch (const IAccessError& error) {
        conversionBusy = 1;
        showAccessError(frame, error);
        return 0;
    }
}
