#pragma once

#include <string>
#include <string_view>

// Makes the user's file `name` hold exactly `bytes`, so that a failure leaves it as it
// was wherever the file system allows that promise.
//
// - A symbolic link is followed link by link: the file it ends at is replaced and the link
//   stays. A link that ends at no file gets that file created.
// - An existing file that may not be written (its mode, a read-only file system) is never
//   replaced, nor is anything but a regular file.
// - The bytes normally go to a temporary file in the file's directory, which is flushed
//   and then renamed over the file: a write that fails leaves the old file whole and no
//   temporary file behind. The new file keeps the old one's permission bits and owner; a
//   new name gets 0666 less the umask.
// - Where a rename would part the name from the file it stands for (the file has other
//   hard links, or an owner the temporary file cannot be given) or the directory takes no
//   temporary file, the file is overwritten in place instead, once the bytes are complete.
//   Room for them is claimed first where the file system can, so a full disk or a
//   file-size limit is found before the first byte changes; a write that still fails
//   leaves that file damaged.
//
// Plain system calls: safe on any thread, no lock taken; two writers of one file at once
// leave the bytes of either. True when done; false leaves errno at the reason.
bool replaceFile(const std::string& name, std::string_view bytes);
