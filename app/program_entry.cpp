/*
 * Stores the command line's file names in globals, then builds the main window and runs the
 * message loop, all inside one try block.
 */
#include "app/program_entry.h"

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_end.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/iresource_library.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

namespace {

void takeFileNames(int argc, char* argv[]) {
    // argv[0] is not a file name: one name gives argc 2, two give 3, and an absent name leaves its
    // global unchanged.
    if (argc > 1) {
        sourceFileName = argv[1];
        commandLineFile = 1;
    }
    if (argc > 2)
        outputFileName = argv[2];
}

}  // namespace

void useProgramResources() {
    IApplication::currentApplication().setUserResourceLibrary(IResourceLibrary(programResources()));
}

void showExceptionCaught(const IException& exception) {
    showExceptionCaughtBox(exception.textCount() != 0 ? exception.text(0)
                                                      : "No error text available");
}

int runProgram(int argc, char* argv[]) {
    try {
        takeFileNames(argc, argv);
        MainWindow mainWindow(mainWindowResource);
        IApplication::currentApplication().setArgs(argc, argv).run();
        waitForWorkers();
    } catch (const IException& exception) {
        // Unwinding has already destroyed mainWindow here if it was built.
        showExceptionCaught(exception);
    }
    return 0;
}
