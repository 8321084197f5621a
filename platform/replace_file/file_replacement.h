#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

// A user's file given new contents piece by piece and replaced as replaceFile says
// (replace_file.h) when commit() is reached; until then, and when it never is, the file
// stays as it was.
//
// Where the bytes go to a temporary file, each piece is written as it comes, so that the
// writing goes on while the caller makes the next one; where the file is to be
// overwritten in place, the pieces are kept until commit(), so that the file changes only
// once its new bytes are complete.
//
// One thread at a time. After a failing step every later one fails as well; error() is
// the reason, and commit() leaves it in errno.
class FileReplacement {
  public:
    explicit FileReplacement(const std::string& name);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool append(std::string_view bytes);
    // The pieces given so far are dropped: the new contents start again, empty.
    bool restart();
    // The pieces given are the file's new contents.
    bool commit();

    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

  private:
    bool fail();
    void openTemporary(const std::string& directory);
    bool commitTemporary();
    bool overwriteFromTemporary();

    std::string path_;       // the file the name ends at, once links are followed
    bool exists_ = false;    // the file is there, to be replaced rather than created
    std::string temporary_;  // the temporary file's name; empty when there is none
    int fd_ = -1;            // the temporary file while it is written
    off_t written_ = 0;      // its size so far
    off_t started_ = 0;      // where the bytes not yet handed to the disk begin
    bool inPlace_ = false;   // the pieces are held for an overwrite in place
    std::string held_;
    bool committed_ = false;
    int error_ = 0;
};
