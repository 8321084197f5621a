/*
 * Turns an exception that reached the window system into a modal message box: the handler passes
 * it to the box function, which builds title and text through two helpers.
 */
#include "app/exception_reporter.h"

#include <string>

#include "app/main_window.h"
#include "platform/base/iexception.h"
#include "platform/ui/imessage_box.h"

namespace {

// The clipboard refused a selection that is too large.
constexpr unsigned long clipboardTooSmallErrorId = 4097;

}  // namespace

ExceptionReporter::ExceptionReporter(MainWindow* frame) : frame(frame) {}

ExceptionReporter::~ExceptionReporter() {
    // Clears the slot only if it still holds this object, so a function installed later stays in
    // place.
    if (IWindow::exceptionFunction() == this)
        IWindow::setExceptionFunction(nullptr);
}

// The first text added tells what failed; the texts added later only say where it passed.
const char* reportedText(const IException& exception) {
    if (exception.errorId() == clipboardTooSmallErrorId)
        return "Marked text too large for OS/2 Clipboard";
    // Must precede the index below, where a count of 0 has no last text; with three texts, index 2
    // is used.
    if (exception.textCount() == 0)
        return "No error text available";
    return exception.text(exception.textCount() - 1);
}

IString reportedTitle(const IException& exception) {
    // A name of IAccessError with id 5 gives "Delacer : IAccessError:5".
    return IString("Delacer : ") + exception.name() + ":" + std::to_string(exception.errorId());
}

void showReportedException(MainWindow& frame, const IException& exception) {
    IMessageBox box(&frame);
    box.setTitle(reportedTitle(exception).c_str());
    box.show(reportedText(exception),
             IMessageBox::informationIcon | IMessageBox::okButton | IMessageBox::applicationModal |
                 IMessageBox::moveable,
             0);
}

bool ExceptionReporter::handleException(IException& exception, IEvent&) {
    showReportedException(*frame, exception);
    return true;
}
