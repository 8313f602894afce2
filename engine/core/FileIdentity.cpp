/*
 * Tells whether two paths lead to one file, by device and inode when both can be examined,
 * otherwise by comparing the paths with their links followed.
 */
#include "engine/core/FileIdentity.h"

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace skipper {

bool FileIdentity::same(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolved(a) == resolved(b);
}

std::string FileIdentity::resolved(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    // The limit on hops ends a cycle of links such as a to b to a.
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /x/l pointing to f gives /x/f.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(p, ec);
    return (ec ? p : canonical).lexically_normal().string();
}

}  // namespace skipper
