/*
 * Picks the starting directory by priority and appends the wildcard to it.
 */
#include "app/open_dialog_name.h"

#include <string>

namespace {

constexpr const char* htmlPattern = "*.htm*";

IString directoryOf(const IString& path) {
    const std::string& text = path.asStdString();
    const std::string::size_type slash = text.rfind('/');
    // For "/docs/a.htm" the last slash is at 5, so the first 6 characters, "/docs/", are kept;
    // "a.htm" has no slash and gives an empty directory.
    return slash == std::string::npos ? IString() : IString(text.substr(0, slash + 1));
}

}  // namespace

IString openDialogInitialName(const IString& currentFile, int useLoadDir,
                              const IString& loadDefault) {
    if (!currentFile.isEmpty())
        return directoryOf(currentFile) + htmlPattern;
    // No separator is added, so loadDefault must already end in one.
    if (useLoadDir != 0)
        return loadDefault + htmlPattern;
    return IString(htmlPattern);
}
