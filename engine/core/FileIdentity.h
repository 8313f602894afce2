#pragma once
// Whether two paths name one file, whatever way each was written: through symbolic links (of the
// file or of a folder on the way), as a hard link, with ".." or "." in it.
#include <string>

namespace skipper {

class FileIdentity {
public:
    // Files that exist are the same when they are one inode of one device; otherwise their
    // resolved paths are compared.
    static bool same(const std::string& a, const std::string& b);
    // The absolute path with every symbolic link on it followed, a dangling last one too (a
    // writer would create the file it names).
    static std::string resolved(const std::string& path);
};

}  // namespace skipper
