/*
 * Hands all bytes over as one piece; commit() reports any earlier failure.
 */
#include "platform/replace_file/replace_file.h"

#include "platform/replace_file/file_replacement.h"

bool replaceFile(const std::string& name, std::string_view bytes) {
    FileReplacement file(name);
    file.append(bytes);
    return file.commit();
}
