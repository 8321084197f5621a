/*
 * Probes the path twice, existence first, so that a refused write probe is read as read-only and
 * not as missing.
 */
#include "app/check_file_access.h"

#include "platform/crt/access.h"

namespace {

constexpr int existence = 0;
constexpr int writePermission = 2;

}  // namespace

int checkFileAccess(const IString& path) {
    if (crt::access(path, existence) != 0)
        return accessMissing;
    if (crt::access(path, writePermission) == 0)
        return accessWritable;
    return accessReadOnly;
}
