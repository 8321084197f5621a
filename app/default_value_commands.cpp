#include "app/directory_dialog.h"
#include "app/extent_dialog.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "resources/resource_ids.h"

#include <memory>

// Enter Default Save Path, Enter Default Load Path and Enter Default Save Extent. Each
// edits a copy of its program-wide string, so that the string changes once, after the
// dialog has ended, and only when it did not end with Cancel.

namespace {

IString withoutTrailingWhiteSpace(IString value) {
    value.stripWithTest(IStringTest(isWhiteSpace), IStringEnum::trailing);
    return value;
}

// Trailing white space goes first, then the run of separators at the end: a directory is
// stored ending in exactly one '/', to which the save and open commands add a name.
IString asDirectory(const IString& value) {
    IString directory = withoutTrailingWhiteSpace(value);
    directory.stripCharacters("/", IStringEnum::trailing);
    directory += "/";
    return directory;
}

}  // namespace

// which 0: the save directory (Default); otherwise the load directory (LoadDefault).
void MainWindow::enterDefaultDirectory(int which) {
    IString& directory = which == 0 ? Default : LoadDefault;
    IString value = directory;
    const auto dialog = std::make_unique<DirectoryDialog>(&value, this);
    dialog->showModally();
    if (dialog->result() != dlgCancel)
        directory = asDirectory(value);
}

// The extension is stored as typed, less its trailing white space; the save commands add
// the dot.
void MainWindow::enterDefaultExtent() {
    IString value = Extent;
    const auto dialog = std::make_unique<ExtentDialog>(&value, this);
    dialog->showModally();
    if (dialog->result() != dlgCancel)
        Extent = withoutTrailingWhiteSpace(value);
}
