#include "app/check_file_access.h"
#include "app/globals.h"
#include "app/settings_profile.h"
#include "platform/os2/dos_scan_env.h"

namespace {

constexpr const char* kProfileName = "DELACER.INI";

// The variable names a directory ending in the separator, perhaps with ';' after it as
// in a PATH-like setting; the name is appended without a separator of its own.
IString profileInVariableDirectory(const char* directory) {
    IString path(directory);
    path.stripCharacters(";", IStringEnum::trailing);
    return path + kProfileName;
}

}  // namespace

int locateIniFile() {
    const int inCurrentDirectory = checkFileAccess(kProfileName);
    if (inCurrentDirectory != accessMissing) {
        profilePath = kProfileName;
        return inCurrentDirectory;
    }
    const char* directory = nullptr;
    if (DosScanEnv("DELACER", &directory) == 0)
        profilePath = profileInVariableDirectory(directory);
    else
        profilePath = kProfileName;
    return checkFileAccess(profilePath);
}
