#include "platform/profile/iprofile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/base/iexception.h"
#include "platform/replace_file/replace_file.h"

namespace {

constexpr std::size_t kIntegerBytes = 4;

[[noreturn]] void cannotOpen(const std::string& path, const std::string& what) {
    throw IAccessError(("Cannot open the profile " + path + ": " + what + ".").c_str());
}

// The whole file; false when there is none. Opened without blocking, so that a FIFO or a
// device under the profile's name cannot hang the program.
bool readWholeFile(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        cannotOpen(path, std::strerror(errno));
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        cannotOpen(path, "it is not a regular file");
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            close(fd);
            cannotOpen(path, std::strerror(error));
        }
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    return true;
}

bool diskIsFull(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Every write puts the whole new file in place of the old one, as the user's other files
// are replaced: a failure leaves the previous profile as it was. A full disk is worth a
// retry; a file or directory that may not be written is not.
void storeProfile(const std::string& path, const std::string& bytes) {
    if (replaceFile(path, bytes))
        return;
    const int error = errno;
    const bool readOnly = access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0;
    const std::string text = "Cannot write the profile " + path + ": " +
                             (readOnly ? "the file is read-only" : std::strerror(error)) + ".";
    if (error == EACCES || error == EPERM || error == EROFS || error == EISDIR || error == ENOENT ||
        error == ENOTDIR || error == ELOOP || error == EINVAL)
        throw IAccessError(text.c_str());
    throw IDeviceError(text.c_str(), static_cast<unsigned long>(error),
                       diskIsFull(error) ? IException::recoverable : IException::unrecoverable);
}

std::string integerBytes(long value) {
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    std::string bytes(kIntegerBytes, '\0');
    for (std::size_t i = 0; i < kIntegerBytes; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

long integerOf(const std::string& bytes) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kIntegerBytes; ++i)
        bits |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

IProfile::IProfile(const char* profileName) : path_(profileName ? profileName : "") {
    std::string bytes;
    try {
        if (!readWholeFile(path_, bytes)) {
            storeProfile(path_, serialiseProfile(contents_));
            return;
        }
    } catch (const std::bad_alloc&) {
        throw IOutOfMemory(("The profile " + path_ + " does not fit in memory.").c_str());
    }
    try {
        contents_ =
            parseProfile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    } catch (const IAccessError& error) {
        damage_ = IString(path_ + ": ") + error.text(0);
    }
}

IProfile::~IProfile() = default;

IProfile& IProfile::setDefaultApplicationName(const char* applicationName) {
    defaultApplication_ = applicationName ? applicationName : "";
    return *this;
}

IString IProfile::defaultApplicationName() const {
    return defaultApplication_;
}

IProfile& IProfile::addOrReplaceElementWithKey(const char* keyName, long value,
                                               const char* applicationName) {
    write(keyName, integerBytes(value), applicationName);
    return *this;
}

IProfile& IProfile::addOrReplaceElementWithKey(const char* keyName, const IString& value,
                                               const char* applicationName) {
    write(keyName, value.asStdString(), applicationName);
    return *this;
}

long IProfile::integerWithKey(const char* keyName, const char* applicationName) const {
    const ProfileKey& key = keyOf(keyName, applicationName);
    if (key.value.size() != kIntegerBytes)
        throw IInvalidParameter(
            (path_ + ": the value of " + key.name + " is not an integer.").c_str());
    return integerOf(key.value);
}

IString IProfile::elementWithKey(const char* keyName, const char* applicationName) const {
    return keyOf(keyName, applicationName).value;
}

std::string IProfile::application(const char* applicationName) const {
    const std::string name = applicationName ? applicationName : defaultApplication_;
    if (name.empty())
        throw IInvalidRequest("No application of the profile is named.");
    return name;
}

const ProfileKey& IProfile::keyOf(const char* keyName, const char* applicationName) const {
    const std::string applicationWanted = application(applicationName);
    if (!damage_.isEmpty())
        throw IAccessError(damage_);
    const ProfileKey* key = contents_.key(applicationWanted, keyName ? keyName : "");
    if (!key)
        throw IAccessError(
            (path_ + " holds no " + applicationWanted + " key " + (keyName ? keyName : "") + ".")
                .c_str());
    return *key;
}

// A damaged file is replaced by one that holds what is written from now on: what could
// not be read is lost either way, and the profile becomes usable again.
void IProfile::write(const char* keyName, std::string value, const char* applicationName) {
    const std::string applicationWanted = application(applicationName);
    ProfileContents changed = damage_.isEmpty() ? contents_ : ProfileContents();
    changed.setValue(applicationWanted, keyName ? keyName : "", std::move(value));
    storeProfile(path_, serialiseProfile(changed));
    contents_ = std::move(changed);
    damage_ = IString();
}
