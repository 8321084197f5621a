#include "platform/profile/profile_format.h"

#include <cstdint>

#include "platform/base/iexception.h"

namespace {

constexpr std::uint32_t kSignature = 0xFFFFFFFF;
constexpr std::size_t kHeaderBytes = 20;
constexpr std::size_t kApplicationRecordBytes = 20;
constexpr std::size_t kKeyRecordBytes = 24;
// Offsets and the length field are 32 bits wide.
constexpr std::uint64_t kMostFileBytes = 0xFFFFFFFF;

[[noreturn]] void damaged(const char* what) {
    throw IAccessError((std::string("The profile is damaged: ") + what + ".").c_str());
}

// The file's bytes with every read checked against its size.
class CheckedBytes {
  public:
    CheckedBytes(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    std::size_t size() const { return size_; }

    // Throws unless `length` bytes from `offset` lie inside the file.
    void require(std::uint64_t offset, std::uint64_t length, const char* what) const {
        if (offset > size_ || length > size_ - offset)
            damaged(what);
    }

    std::uint32_t u32(std::uint64_t at) const {
        const unsigned char* p = bytes_ + at;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::uint16_t u16(std::uint64_t at) const {
        const unsigned char* p = bytes_ + at;
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }

    // A NUL-terminated name whose length counts the NUL.
    std::string name(std::uint32_t offset, std::uint16_t length, const char* what) const {
        if (length == 0)
            damaged(what);
        require(offset, length, what);
        if (bytes_[offset + length - 1] != 0)
            damaged(what);
        return std::string(reinterpret_cast<const char*>(bytes_ + offset), length - 1u);
    }

    std::string value(std::uint32_t offset, std::uint16_t length) const {
        require(offset, length, "a value lies past the end");
        return std::string(reinterpret_cast<const char*>(bytes_ + offset), length);
    }

  private:
    const unsigned char* bytes_;
    std::size_t size_;
};

// Follows the chains. The records of a sound file do not overlap and all lie after the
// header, so a walk that visits more record bytes than that is going round a loop.
class ProfileReader {
  public:
    explicit ProfileReader(const CheckedBytes& file)
        : file_(file), recordBudget_(file.size() - kHeaderBytes) {}

    ProfileContents read() {
        ProfileContents contents;
        for (std::uint32_t at = file_.u32(4); at != 0; at = file_.u32(at))
            contents.applications.push_back(application(at));
        return contents;
    }

  private:
    void visitRecord(std::uint32_t at, std::size_t bytes, const char* pastEnd) {
        if (recordBudget_ < bytes)
            damaged("a chain of records goes round in a loop");
        recordBudget_ -= bytes;
        file_.require(at, bytes, pastEnd);
    }

    ProfileApplication application(std::uint32_t at) {
        visitRecord(at, kApplicationRecordBytes, "an application record lies past the end");
        ProfileApplication application;
        application.name =
            file_.name(file_.u32(at + 16), file_.u16(at + 12), "an application name is broken");
        for (std::uint32_t keyAt = file_.u32(at + 4); keyAt != 0; keyAt = file_.u32(keyAt))
            application.keys.push_back(key(keyAt));
        return application;
    }

    ProfileKey key(std::uint32_t at) {
        visitRecord(at, kKeyRecordBytes, "a key record lies past the end");
        ProfileKey key;
        key.name = file_.name(file_.u32(at + 12), file_.u16(at + 8), "a key name is broken");
        key.value = file_.value(file_.u32(at + 20), file_.u16(at + 16));
        return key;
    }

    const CheckedBytes& file_;
    std::size_t recordBudget_;
};

void putU32(std::string& out, std::uint64_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putU16(std::string& out, std::size_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void checkLength(std::size_t length, std::size_t most, const char* what) {
    if (length > most)
        throw IInvalidParameter((std::string(what) + " is too long for a profile file.").c_str());
}

std::uint64_t nameBytes(const std::string& name) {
    return name.size() + 1;
}

std::uint64_t keyBytes(const ProfileKey& key) {
    return kKeyRecordBytes + nameBytes(key.name) + key.value.size();
}

std::uint64_t applicationBytes(const ProfileApplication& application) {
    std::uint64_t bytes = kApplicationRecordBytes + nameBytes(application.name);
    for (const ProfileKey& key : application.keys) bytes += keyBytes(key);
    return bytes;
}

// The size of the whole file, once every name and value is known to fit its length field.
std::uint64_t checkedFileBytes(const ProfileContents& contents) {
    std::uint64_t total = kHeaderBytes;
    for (const ProfileApplication& application : contents.applications) {
        checkLength(application.name.size(), kMostProfileNameBytes, "An application name");
        for (const ProfileKey& key : application.keys) {
            checkLength(key.name.size(), kMostProfileNameBytes, "A key name");
            checkLength(key.value.size(), kMostProfileValueBytes, "A value");
        }
        total += applicationBytes(application);
    }
    if (total > kMostFileBytes)
        throw IInvalidParameter("The profile is too large for a profile file.");
    return total;
}

void putName(std::string& out, const std::string& name) {
    out += name;
    out.push_back('\0');
}

// The key record, its name and its value; the next key follows right after.
void putKey(std::string& out, const ProfileKey& key, bool last) {
    const std::uint64_t nameAt = out.size() + kKeyRecordBytes;
    const std::uint64_t valueAt = nameAt + nameBytes(key.name);
    putU32(out, last ? 0 : valueAt + key.value.size());
    putU32(out, 0);
    putU16(out, nameBytes(key.name));
    putU16(out, nameBytes(key.name));
    putU32(out, nameAt);
    putU16(out, key.value.size());
    putU16(out, key.value.size());
    putU32(out, valueAt);
    putName(out, key.name);
    out += key.value;
}

// The application record, its name, then its keys; the next application follows them.
void putApplication(std::string& out, const ProfileApplication& application, bool last) {
    const std::uint64_t at = out.size();
    const std::uint64_t nameAt = at + kApplicationRecordBytes;
    const std::uint64_t firstKey = nameAt + nameBytes(application.name);
    putU32(out, last ? 0 : at + applicationBytes(application));
    putU32(out, application.keys.empty() ? 0 : firstKey);
    putU32(out, 0);
    putU16(out, nameBytes(application.name));
    putU16(out, nameBytes(application.name));
    putU32(out, nameAt);
    putName(out, application.name);
    for (std::size_t k = 0; k < application.keys.size(); ++k)
        putKey(out, application.keys[k], k + 1 == application.keys.size());
}

}  // namespace

const ProfileApplication* ProfileContents::application(const std::string& name) const {
    for (const ProfileApplication& candidate : applications)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

const ProfileKey* ProfileContents::key(const std::string& applicationName,
                                       const std::string& keyName) const {
    const ProfileApplication* found = application(applicationName);
    if (!found)
        return nullptr;
    for (const ProfileKey& candidate : found->keys)
        if (candidate.name == keyName)
            return &candidate;
    return nullptr;
}

void ProfileContents::setValue(const std::string& applicationName, const std::string& keyName,
                               std::string value) {
    ProfileApplication* found = nullptr;
    for (ProfileApplication& candidate : applications)
        if (candidate.name == applicationName) {
            found = &candidate;
            break;
        }
    if (!found) {
        applications.push_back(ProfileApplication{applicationName, {}});
        found = &applications.back();
    }
    for (ProfileKey& candidate : found->keys)
        if (candidate.name == keyName) {
            candidate.value = std::move(value);
            return;
        }
    found->keys.push_back(ProfileKey{keyName, std::move(value)});
}

ProfileContents parseProfile(const unsigned char* bytes, std::size_t size) {
    const CheckedBytes file(bytes, size);
    if (size < kHeaderBytes)
        damaged("it is shorter than its header");
    if (file.u32(0) != kSignature)
        damaged("its signature is wrong");
    if (size > kMostFileBytes || file.u32(8) > size)
        damaged("its length does not match the file");
    return ProfileReader(file).read();
}

std::string serialiseProfile(const ProfileContents& contents) {
    const std::uint64_t total = checkedFileBytes(contents);
    std::string out;
    out.reserve(static_cast<std::size_t>(total));
    putU32(out, kSignature);
    putU32(out, contents.applications.empty() ? 0 : kHeaderBytes);
    putU32(out, total);
    putU32(out, 0);
    putU32(out, 0);
    for (std::size_t a = 0; a < contents.applications.size(); ++a)
        putApplication(out, contents.applications[a], a + 1 == contents.applications.size());
    return out;
}
