/*
 * Replaces a file by writing a sibling and renaming it over the target. replaceFile resolves links
 * first, so the sibling lands in the final target's directory, because rename cannot cross file
 * systems. It then checks the old file and takes one NewFile through mode, write and putInPlace,
 * in that order. Failures leave as exceptions, and NewFile's destructor then removes the
 * unfinished file.
 */
#include "platform/profile/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/iexception.h"

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;
// Attempts at a free name for the new file before giving up.
constexpr int kMostNameAttempts = 100;

// Shared by all threads, so each attempt in this process takes a different number; the process id
// in the name separates processes.
std::atomic<unsigned> nameCounter{0};

std::string reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void accessError(const std::string& path, const std::string& what) {
    throw IAccessError(("Cannot write the profile " + path + ": " + what + ".").c_str());
}

// These errors can pass once space is freed or a limit raised, so deviceError marks them
// recoverable.
bool diskIsFull(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

[[noreturn]] void deviceError(const std::string& path, int error) {
    throw IDeviceError(("Cannot write the profile " + path + ": " + reason(error) + ".").c_str(),
                       static_cast<unsigned long>(error),
                       diskIsFull(error) ? IException::recoverable : IException::unrecoverable);
}

// "/a/b.ini" gives "/a", "/b.ini" gives "/" and a bare "b.ini" gives ".".
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new file: created beside the old one under a name of its own, so that a second
// copy of the program writing the same profile never shares it.
class NewFile {
  public:
    NewFile(const std::string& target) : target_(target) {
        const std::string stem =
            directoryOf(target) + "/." + nameOf(target) + ".new-" + std::to_string(getpid()) + "-";
        for (int attempt = 0; attempt < kMostNameAttempts && fd_ < 0; ++attempt) {
            path_ = stem + std::to_string(nameCounter++);
            // O_EXCL makes open fail with EEXIST when the name is taken, so the loop tries the
            // next number; any other error ends it at once.
            fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                accessError(target_,
                            "its directory cannot take a new file (" + reason(errno) + ")");
        }
        if (fd_ < 0)
            accessError(target_, "no free name for a new file in its directory");
    }
    ~NewFile() {
        if (fd_ >= 0)
            close(fd_);
        if (!renamed_)
            unlink(path_.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    void keepModeOf(const struct stat& old) {
        // The mask drops the file-type bits: 0100640 becomes 0640. fchmod ignores the umask, which
        // open applied.
        if (fchmod(fd_, old.st_mode & 07777) != 0)
            deviceError(target_, errno);
    }

    void write(const std::string& bytes) {
        const char* next = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd_, next, left);
            if (written < 0 && errno == EINTR)
                continue;
            // A zero return sets no errno and could repeat forever, so it counts as a full disk.
            if (written <= 0)
                deviceError(target_, written < 0 ? errno : ENOSPC);
            next += written;
            left -= static_cast<std::size_t>(written);
        }
    }

    // Flushed and closed before the rename, so that the name never points at a file whose
    // contents are not on the disk yet.
    void putInPlace() {
        if (fsync(fd_) != 0)
            deviceError(target_, errno);
        const int fd = fd_;
        // Given up before close, so that the destructor does not close the same number again when
        // close fails.
        fd_ = -1;
        if (close(fd) != 0)
            deviceError(target_, errno);
        if (rename(path_.c_str(), target_.c_str()) != 0)
            deviceError(target_, errno);
        renamed_ = true;
    }

  private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    bool renamed_ = false;
};

// The rename itself reaches the disk only with its directory.
void flushDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Errors are ignored here: the new file already stands under its name.
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::string followSymbolicLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops <= kMostLinksFollowed; ++hops) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        // The spare bytes leave room for a link that reports size 0; a completely filled buffer
        // may be cut short, so that result is not used.
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 256);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size())
            return current;
        const std::string link(target.data(), static_cast<std::size_t>(length));
        // A relative link counts from the link's own directory: /a/x.ini pointing to ../b/y.ini
        // becomes /a/../b/y.ini.
        current = !link.empty() && link[0] == '/' ? link : directoryOf(current) + "/" + link;
    }
    accessError(path, "its symbolic links go round in a loop");
}

void replaceFile(const std::string& path, const std::string& bytes) {
    const std::string target = followSymbolicLinks(path);
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        accessError(target, "it is not a regular file");
    // rename needs write permission on the directory, not the file, so without this check a
    // read-only file could be replaced.
    if (exists && access(target.c_str(), W_OK) != 0)
        accessError(target, "the file is read-only");

    NewFile file(target);
    if (exists)
        file.keepModeOf(old);
    file.write(bytes);
    file.putInPlace();
    flushDirectory(directoryOf(target));
}
