#pragma once

#include <string>

namespace bench {

// A private directory under $TMPDIR (or /tmp) that becomes the current directory for the
// object's lifetime, since the chain writes "__tmp2__" into the current directory. The
// destructor returns to the previous directory and deletes the scratch one with all it holds.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

  private:
    std::string previous_;
    std::string path_;
};

}  // namespace bench
