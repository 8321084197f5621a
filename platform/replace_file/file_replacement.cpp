#include "platform/replace_file/file_replacement.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// The kernel's own limit on the links it follows in one path.
constexpr int kMaxLinkHops = 40;

// Bytes handed to the disk at a time while the pieces come.
constexpr off_t kWritebackRun = 1 << 20;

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

bool readAll(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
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

// Gives the file the owner and group of `status`. False where that is not allowed.
bool takeOwner(int fd, const struct stat& status) {
    struct stat own;
    if (::fstat(fd, &own) != 0)
        return false;
    return (own.st_uid == status.st_uid && own.st_gid == status.st_gid) ||
           ::fchown(fd, status.st_uid, status.st_gid) == 0;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& name) {
    if (name.empty()) {
        error_ = ENOENT;
        return;
    }
    Target target;
    if (!findTarget(name, target)) {
        fail();
        return;
    }
    path_ = target.path;
    exists_ = target.exists;
    if (!exists_) {
        openTemporary(directoryOf(path_));
        if (fd_ < 0 || ::fchmod(fd_, 0666 & ~processUmask()) != 0)
            fail();
        return;
    }
    if (!S_ISREG(target.status.st_mode)) {
        error_ = S_ISDIR(target.status.st_mode) ? EISDIR : EINVAL;
        return;
    }
    if (::access(path_.c_str(), W_OK) != 0) {
        fail();
        return;
    }
    // A rename would part the name from the file's other links.
    if (target.status.st_nlink > 1) {
        inPlace_ = true;
        return;
    }
    openTemporary(directoryOf(path_));
    if (fd_ < 0 || !takeOwner(fd_, target.status)) {
        ErrnoKeeper keep;
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
            ::unlink(temporary_.c_str());
        }
        temporary_.clear();
        inPlace_ = true;
        return;
    }
    // After the owner, which may clear the set-user and set-group bits.
    if (::fchmod(fd_, target.status.st_mode & 07777) != 0)
        fail();
}

FileReplacement::~FileReplacement() {
    ErrnoKeeper keep;
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty() && !committed_)
        ::unlink(temporary_.c_str());
}

bool FileReplacement::fail() {
    error_ = errno != 0 ? errno : EIO;
    return false;
}

void FileReplacement::openTemporary(const std::string& directory) {
    std::string path = directory + "/.delacer-XXXXXX";
    fd_ = ::mkstemp(&path[0]);
    if (fd_ >= 0)
        temporary_ = path;
}

bool FileReplacement::append(std::string_view bytes) {
    if (failed())
        return false;
    if (inPlace_) {
        held_.append(bytes);
        return true;
    }
    if (!writeAll(fd_, bytes))
        return fail();
    written_ += static_cast<off_t>(bytes.size());
    // The disk starts on the bytes a run at a time rather than on all of them at the
    // commit's fsync, so that writing them out goes on while the next pieces are made.
    if (written_ - started_ >= kWritebackRun) {
        ::sync_file_range(fd_, started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
    return true;
}

bool FileReplacement::restart() {
    if (failed())
        return false;
    if (inPlace_) {
        held_.clear();
        return true;
    }
    written_ = 0;
    started_ = 0;
    return (::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0) || fail();
}

bool FileReplacement::commit() {
    const bool done =
        !failed() && (inPlace_ ? overwriteInPlace(path_, held_) || fail() : commitTemporary());
    if (!done)
        errno = error_;
    return done;
}

bool FileReplacement::commitTemporary() {
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0) {
        ErrnoKeeper keep;
        ::close(fd);
        return fail();
    }
    if (::close(fd) != 0)
        return fail();
    committed_ = std::rename(temporary_.c_str(), path_.c_str()) == 0;
    if (committed_)
        return true;
    // A directory that takes a temporary file but no rename over an existing one.
    return exists_ ? overwriteFromTemporary() : fail();
}

bool FileReplacement::overwriteFromTemporary() {
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail();
    const bool read = readAll(fd, held_);
    {
        ErrnoKeeper keep;
        ::close(fd);
    }
    return (read && overwriteInPlace(path_, held_)) || fail();
}
