#pragma once

#include "app/exception_reporter.h"
#include "platform/base/istring.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/iinfo_area.h"
#include "platform/ui/imenu.h"
#include "platform/ui/imenu_handler.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/ititle.h"

// The program's one main window: a frame whose client is the text view, with the title,
// the menu bar, the information line for the menus' help texts and the window exception
// reporter. It is also the command handler and the menu handler of its own frame, so every
// menu and accelerator command arrives here. main builds it once, on the GUI thread. Its
// members live in files named after it, one per menu: main_window_file.cpp, _edit, _options,
// _exit and _about; the constructor and the command switch in main_window.cpp.
//
// The workers reach the view, the title, the current file and the result of the last
// conversion through this object (from their threads the window calls go through
// the GUI thread).
class MainWindow : public IFrameWindow, public ICommandHandler, public IMenuHandler {
  public:
    explicit MainWindow(unsigned long id);
    ~MainWindow() override;

    // One switch over the command ids (main_window.cpp); true when the id has an action.
    bool command(ICommandEvent& event) override;
    // Sets up the Edit menu before it opens; always false.
    bool menuShowing(IMenuEvent& event, ISubmenu& submenu) override;

    // File menu (main_window_file.cpp).
    // Open File: the file dialog, then reload and strip of the chosen file.
    void openFile();
    // Converts sourceFileName (which becomes currentFile) on a worker thread.
    void reloadAndStrip();
    // Loads currentFile into the view unconverted, on a worker thread.
    void reloadRaw();
    // Save - No Prompt: the text into the proposed save name, on a worker thread.
    void saveNoPrompt();
    // Save As: the file dialog with the proposed save name, then the same save.
    void saveAs();

    // Options menu (main_window_options.cpp).
    // The dialogs of the default directories (which 0: save, else load) and extension.
    void enterDefaultDirectory(int which);
    void enterDefaultExtent();
    // The font dialog for the view's font.
    void chooseFont();

    // About (main_window_about.cpp): the program's title and its notice.
    void showAbout();

    int sourceOpened = 0;  // 1 when the last conversion opened its source and ran its passes
    IMultiLineEdit view;
    ITitle title;
    IMenuBar menuBar;
    IInfoArea infoArea;
    IString currentFile;  // the file shown and converted
    ExceptionReporter exceptionReporter;

  private:
    // Constructor steps (main_window.cpp; setCheckMarksFromFlags in main_window_options.cpp).
    void installExceptionReporter();
    void disableFileCommands();
    void loadSettingsProfile();
    void turnOnWordWrap();
    void setCheckMarksFromFlags();
    void convertCommandLineFile();

    // File menu.
    void showFileInTitle();
    void printView();

    // Edit menu (main_window_edit.cpp), and the conversion note of Ctrl+P.
    void updateEditMenu();
    void pasteIntoView();
    void selectAllText();
    void appendConversionNote();

    // Options menu.
    bool toggleOption(unsigned long itemId, int& flag);
    bool toggleExclusiveOption(unsigned long itemId, int& flag, unsigned long otherItemId,
                               int& otherFlag);
    bool leaveSpacesInFileNames();
    bool replaceSpacesInFileNames();
    void useUnderscoresInFileNames(bool replace);
    void toggleWordWrap();
    void resetToDefaultColors();

    // Exit menu (main_window_exit.cpp). Exit to Word Processor returns only by an
    // IException when the copy fails.
    [[noreturn]] void exitProgram();
    [[noreturn]] void exitToWordProcessor();
    void copyWholeTextForHandOver();
};
