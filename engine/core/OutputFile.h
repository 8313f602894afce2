#pragma once
// Files the game writes at the player's request (screenshots, recordings): only a new file or one
// that already is a regular file is written, never a device, a FIFO, a folder or a symbolic link;
// and always whole: the bytes go to a fresh file beside the target, which replaces it only once
// they are all on disk. A write that fails leaves the target as it was and nothing beside it.
#include <string>
#include <string_view>

namespace skipper {

class OutputFile {
public:
    // Throws std::runtime_error with the cause ("No space left on device"); callers name the path.
    static void write(const std::string& path, std::string_view bytes);
    // Throws std::runtime_error ("it is a device; ...") when the path names anything but a regular file.
    static void checkTarget(const std::string& path);
};

}  // namespace skipper
