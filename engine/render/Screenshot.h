#pragma once
// Writes pictures to PNG files (screenshots of the last frame, render-target dumps).
#include <string>

#include "engine/render/Image.h"

namespace skipper {

class Screenshot {
public:
    // Rows are written as stored (top row first). Throws std::invalid_argument for a malformed
    // image and std::runtime_error naming the path and the cause when the file cannot be written
    // (or is not ours to replace: a device, a FIFO, a folder, a symbolic link); a file that existed
    // before is left as it was when writing fails.
    static void writePng(const std::string& path, const Image& image);
};

}  // namespace skipper
