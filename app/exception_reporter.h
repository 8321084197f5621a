#pragma once

#include "platform/ui/iwindow_exception_fn.h"

class MainWindow;

// The program's window exception function: every IException that leaves an event
// handler of a window (a menu command, a menu being shown, a dialog) is shown in a box
// owned by the main window and counts as handled, so the program goes on with the next
// event. The main window owns the one instance and installs it.
class ExceptionReporter : public IWindowExceptionFn {
  public:
    explicit ExceptionReporter(MainWindow* frame);
    // Uninstalls itself when it is still the installed function, so it is never called
    // once destroyed.
    ~ExceptionReporter() override;

    bool handleException(IException& exception, IEvent& event) override;

  private:
    MainWindow* frame;  // owns the boxes; not owned
};

// The box's text and title for an exception, as the reporter shows them.
const char* reportedText(const IException& exception);
IString reportedTitle(const IException& exception);

// The reporter's box for exception, owned by frame; also for an exception that ends a
// worker. Returns when the user has closed it.
void showReportedException(MainWindow& frame, const IException& exception);
