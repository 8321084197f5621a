#include "platform/filedialog/initial_file_name.h"

#include <string>

InitialFileName splitInitialFileName(const IString& fileName) {
    const std::string& text = fileName.asStdString();
    std::string::size_type slash = text.rfind('/');
    std::string::size_type nameStart = slash == std::string::npos ? 0 : slash + 1;

    InitialFileName parts;
    parts.directory = IString(text.substr(0, nameStart));
    parts.name = IString(text.substr(nameStart));
    parts.isPattern = parts.name.asStdString().find_first_of("*?") != std::string::npos;
    return parts;
}
