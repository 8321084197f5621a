#include "app/result_file.h"

#include <cerrno>

#include "engine/chain_files.h"
#include "platform/crt/file_lock.h"
#include "platform/crt/stream.h"

void removeResultFile() {
    crt::FileLock lock;
    // A file that may be neither read nor written cannot be held by a conversion either.
    if (lock.lockExisting(kResultFile) || errno != ENOENT)
        crt::remove(kResultFile);
}
