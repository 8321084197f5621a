#include "app/proposed_save_name.h"

#include <algorithm>

namespace {

// What a file name cannot hold. Directory separators of either kind go, so a name from
// the selection never names a directory of its own; a line end inside the selection
// leaves no blank behind.
constexpr const char* deletedFromSelection[] = {"\\", "/", "\"", "\r", "\n"};
constexpr const char* blankedInSelection[] = {"<", ">", "|", "+", "=", "[", "]",
                                              "?", "*", ":", ",", ";", "\t"};

// Tried in this order, case-sensitively; the first that begins within the last six
// characters of the path is removed, once.
constexpr const char* htmlExtensions[] = {".html", ".htm", ".HTML", ".HTM"};
constexpr std::size_t shortestPathWithExtension = 5;

constexpr char directorySeparator = '/';

IString nameFromSelection(const SaveNameSources& sources) {
    if (sources.selectionLength > longestNamingSelection)
        return IString();
    IString name = sources.selection;
    for (const char* character : deletedFromSelection) name.change(character, "");
    for (const char* character : blankedInSelection) name.change(character, " ");
    name.strip();
    if (sources.useUnderscore != 0)
        name.change(" ", "_");
    if (name.length() > longestSelectionName)
        name.remove(longestSelectionName + 1);
    return name;
}

IString directoryPrefix(const SaveNameSources& sources) {
    return sources.useSaveDir != 0 ? sources.defaultDirectory : IString();
}

void removeHtmlExtension(IString& path) {
    const std::size_t length = path.length();
    if (length < shortestPathWithExtension)
        return;
    const std::size_t start = std::max<std::size_t>(length - shortestPathWithExtension, 1);
    for (const char* extension : htmlExtensions)
        if (path.indexOf(extension, start) != 0) {
            path.change(extension, "", start, 1);
            return;
        }
}

// The part after the last separator, searched for backwards from where the path ended
// before its extension was changed.
IString afterLastSeparator(const IString& path, std::size_t searchFrom) {
    const std::size_t separator = path.lastIndexOf(directorySeparator, searchFrom);
    return separator == 0 ? path : path.subString(separator + 1);
}

IString nameFromCurrentFile(const SaveNameSources& sources, const IString& directory) {
    IString path = sources.currentFile;
    const std::size_t length = path.length();
    removeHtmlExtension(path);
    path += IString(".") + sources.extent;
    if (directory.isEmpty())
        return path;
    return directory + afterLastSeparator(path, length);
}

}  // namespace

IString proposedSaveName(const SaveNameSources& sources) {
    const IString directory = directoryPrefix(sources);
    const IString name = nameFromSelection(sources);
    if (!name.isEmpty())
        return directory + name;
    return nameFromCurrentFile(sources, directory);
}
