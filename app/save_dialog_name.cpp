#include "app/save_dialog_name.h"

namespace {

constexpr char directorySeparator = '/';

bool endsWith(const IString& text, const IString& ending) {
    return text.length() >= ending.length() &&
           text.subString(text.length() - ending.length() + 1) == ending;
}

// The first `room` characters, or, when the name ends in `ending` and a character of the
// rest still fits, as many of the rest as fit followed by the ending.
IString shortened(const IString& name, std::size_t room, const IString& ending) {
    if (name.length() <= room)
        return name;
    if (endsWith(name, ending) && ending.length() < room)
        return name.subString(1, room - ending.length()) + ending;
    return name.subString(1, room);
}

}  // namespace

IString saveDialogInitialName(const IString& proposal, const IString& extent) {
    if (proposal.length() <= longestDialogFileName)
        return proposal;
    const std::size_t separator = proposal.lastIndexOf(directorySeparator);
    const IString directory = proposal.subString(1, separator);
    const IString name = proposal.subString(separator + 1);
    const IString ending = IString(".") + extent;
    if (directory.length() < longestDialogFileName)
        return directory + shortened(name, longestDialogFileName - directory.length(), ending);
    return shortened(name, longestDialogFileName, ending);
}
