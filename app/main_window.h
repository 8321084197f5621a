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
// menu and accelerator command arrives here. main builds it once, on the GUI thread.
//
// The engine and the workers reach the view, the title, the current file and the result of
// the last conversion through this object (from their threads the window calls go through
// the GUI thread).
class MainWindow : public IFrameWindow, public ICommandHandler, public IMenuHandler {
public:
    explicit MainWindow(unsigned long id);
    ~MainWindow() override;

    // One switch over the command ids; true when the id has an action.
    bool command(ICommandEvent& event) override;
    // Sets up the Edit menu before it opens; always false.
    bool menuShowing(IMenuEvent& event, ISubmenu& submenu) override;

    // Open File: the file dialog, then reload and strip of the chosen file.
    void openFile();
    // Converts sourceFileName (which becomes currentFile) on a worker thread.
    void reloadAndStrip();
    // Loads currentFile into the view unconverted, on a worker thread.
    void reloadRaw();
    // The About box: the program's title and its notice.
    void showAbout();

    // Save - No Prompt: the text into the proposed save name, on a worker thread.
    void saveNoPrompt();
    // Save As: the file dialog with the proposed save name, then the same save.
    void saveAs();

    // The dialogs of the default directories (which 0: save, else load) and extension.
    void enterDefaultDirectory(int which);
    void enterDefaultExtent();
    // The font dialog for the view's font.
    void chooseFont();

    int sourceOpened = 0;  // 1 when the last conversion opened its source and ran its passes
    IMultiLineEdit view;
    ITitle title;
    IMenuBar menuBar;
    IInfoArea infoArea;
    IString currentFile;  // the file shown and converted
    ExceptionReporter exceptionReporter;

private:
    // Constructor steps.
    void installExceptionReporter();
    void disableFileCommands();
    void loadSettingsProfile();
    void turnOnWordWrap();
    void setCheckMarksFromFlags();
    void convertCommandLineFile();

    // Open and reload.
    void showFileInTitle();

    // Commands.
    [[noreturn]] void abortAfterFailedConversion();
    bool toggleOption(unsigned long itemId, int& flag);
    bool toggleExclusiveOption(unsigned long itemId, int& flag, unsigned long otherItemId,
                               int& otherFlag);
    bool leaveSpacesInFileNames();
    bool replaceSpacesInFileNames();
    void useUnderscoresInFileNames(bool replace);
    [[noreturn]] void exitProgram();

    // Exit to Word Processor; returns only by an IException when the copy fails.
    [[noreturn]] void exitToWordProcessor();
    void copyWholeTextForHandOver();

    // Text-view commands.
    void printView();
    void pasteIntoView();
    void selectAllText();
    void toggleWordWrap();
    void resetToDefaultColors();
    void appendConversionNote();

    // Edit menu.
    void updateEditMenu();
};
