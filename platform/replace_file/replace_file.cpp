#include "platform/replace_file/replace_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The kernel's own limit on the links it follows in one path.
constexpr int kMaxLinkHops = 40;

bool fail(int error) {
    errno = error;
    return false;
}

// Clean-up calls on a failure path must not change the reason reported.
class ErrnoKeeper {
  public:
    ErrnoKeeper() : saved_(errno) {}
    ~ErrnoKeeper() { errno = saved_; }

  private:
    int saved_;
};

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        if (written == 0)
            return fail(ENOSPC);
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string directoryOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The file-creation mask, read without changing it (umask() would, for every thread).
mode_t processUmask() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned value;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1)
                mask = static_cast<mode_t>(value);
        std::fclose(status);
    }
    return mask;
}

bool readLink(const std::string& path, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t got = ::readlink(path.c_str(), &buffer[0], buffer.size());
        if (got < 0)
            return false;
        if (static_cast<std::size_t>(got) < buffer.size()) {
            target.assign(buffer, 0, static_cast<std::size_t>(got));
            return !target.empty() || fail(ENOENT);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The file a name ends at once its symbolic links are followed, and what it is.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status {};
};

bool findTarget(const std::string& name, Target& target) {
    target.path = name;
    for (int hops = 0;; ++hops) {
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            target.exists = false;
            return errno == ENOENT;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            return true;
        }
        if (hops == kMaxLinkHops)
            return fail(ELOOP);
        std::string link;
        if (!readLink(target.path, link))
            return false;
        target.path = link[0] == '/' ? link : directoryOf(target.path) + "/" + link;
    }
}

// Finds a full disk, a quota or the file-size limit before the file is touched: claims
// the blocks `size` bytes need, where the file system can, without changing the size.
bool claimRoom(int fd, std::size_t size) {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur)
        return fail(EFBIG);
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
}

// Keeps the file itself (its links, owner, attributes): writes the bytes over its old
// ones and cuts what is left of them.
bool overwriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    bool ok = ::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || fail(EINVAL)) &&
              claimRoom(fd, bytes.size()) && writeAll(fd, bytes) &&
              ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    ErrnoKeeper keep;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// A temporary file in one directory, removed again unless it has been renamed over the
// file it stands in for.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& directory)
        : path_(directory + "/.delacer-XXXXXX"), fd_(::mkstemp(&path_[0])), created_(fd_ >= 0) {}
    ~TemporaryFile() {
        ErrnoKeeper keep;
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return created_; }

    // Gives the file the owner and group of `status`. False where that is not allowed.
    bool takeOwner(const struct stat& status) {
        struct stat own;
        if (::fstat(fd_, &own) != 0)
            return false;
        return (own.st_uid == status.st_uid && own.st_gid == status.st_gid) ||
               ::fchown(fd_, status.st_uid, status.st_gid) == 0;
    }

    bool write(std::string_view bytes, mode_t mode) {
        return ::fchmod(fd_, mode) == 0 && writeAll(fd_, bytes) && ::fsync(fd_) == 0 && closeFile();
    }

    bool renameOver(const std::string& path) {
        renamed_ = std::rename(path_.c_str(), path.c_str()) == 0;
        return renamed_;
    }

  private:
    bool closeFile() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    std::string path_;
    int fd_;
    bool created_;
    bool renamed_ = false;
};

bool createFile(const std::string& path, std::string_view bytes) {
    TemporaryFile temporary(directoryOf(path));
    return temporary.created() && temporary.write(bytes, 0666 & ~processUmask()) &&
           temporary.renameOver(path);
}

// A rename that cannot be made as it should falls back to writing in place; a write that
// fails does not, so the old file stays whole.
bool replaceExisting(const Target& target, std::string_view bytes) {
    if (target.status.st_nlink > 1)
        return overwriteInPlace(target.path, bytes);
    TemporaryFile temporary(directoryOf(target.path));
    if (!temporary.created() || !temporary.takeOwner(target.status))
        return overwriteInPlace(target.path, bytes);
    if (!temporary.write(bytes, target.status.st_mode & 07777))
        return false;
    return temporary.renameOver(target.path) || overwriteInPlace(target.path, bytes);
}

}  // namespace

bool replaceFile(const std::string& name, std::string_view bytes) {
    if (name.empty())
        return fail(ENOENT);
    Target target;
    if (!findTarget(name, target))
        return false;
    if (!target.exists)
        return createFile(target.path, bytes);
    if (!S_ISREG(target.status.st_mode))
        return fail(S_ISDIR(target.status.st_mode) ? EISDIR : EINVAL);
    if (::access(target.path.c_str(), W_OK) != 0)
        return false;
    return replaceExisting(target, bytes);
}
