#pragma once

#include "platform/base/istring.h"
#include "platform/profile/profile_format.h"

// A profile file of the old desktop's binary format (see profile_format.h): entries
// addressed by an application name and a key, each a byte value. A value of length 0 is a
// present value.
//
// Opening reads the whole file and creates it (empty) when it is missing. Every write goes
// to the disk at once: the whole file is replaced as the user's other files are
// (platform/replace_file/replace_file.h: a new file renamed over the old one, links followed,
// permission bits kept, in place where a rename cannot be made), so a failed write leaves
// the file as it was before that write. A file that may not be written can be read, and
// every write to it throws.
//
// Errors: IAccessError when the file cannot be opened or created, is damaged (on every read
// then; the first write starts a new file in its place), lacks the key asked for, or may
// not be written; IDeviceError when a write fails on the disk; IInvalidParameter for an
// integer whose value is not 4 bytes long, or a value too long for the format;
// IInvalidRequest when no application is named and none is the default.
//
// Calls without an application name address the default application. One object per
// thread; the object holds no lock on the file.
class IProfile {
  public:
    explicit IProfile(const char* profileName);
    ~IProfile();
    IProfile(const IProfile&) = delete;
    IProfile& operator=(const IProfile&) = delete;

    IProfile& setDefaultApplicationName(const char* applicationName);
    IString defaultApplicationName() const;

    // The integer form: exactly 4 bytes, the signed 32-bit value, least significant first.
    IProfile& addOrReplaceElementWithKey(const char* keyName, long value,
                                         const char* applicationName = nullptr);
    // Exactly the string's bytes, without a NUL.
    IProfile& addOrReplaceElementWithKey(const char* keyName, const IString& value,
                                         const char* applicationName = nullptr);

    long integerWithKey(const char* keyName, const char* applicationName = nullptr) const;
    IString elementWithKey(const char* keyName, const char* applicationName = nullptr) const;

  private:
    std::string application(const char* applicationName) const;
    const ProfileKey& keyOf(const char* keyName, const char* applicationName) const;
    void write(const char* keyName, std::string value, const char* applicationName);

    std::string path_;
    ProfileContents contents_;
    IString damage_;  // why the file could not be read; empty when it could
    std::string defaultApplication_;
};
