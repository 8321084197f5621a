#include "platform/os2/dos_scan_env.h"

#include <cstdlib>

std::uint32_t DosScanEnv(const char* name, const char** value) {
    const char* text = std::getenv(name);
    if (!text) {
        return kEnvironmentVariableNotFound;
    }
    *value = text;
    return 0;
}
