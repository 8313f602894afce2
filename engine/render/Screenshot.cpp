#include "engine/render/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace skipper {

void Screenshot::writePng(const std::string& path, const Image& image) {
    image.validate();
    if (image.empty()) throw std::invalid_argument("screenshot '" + path + "': the image has no pixels");
    // Write beside the target, then rename: a failed or partial write never replaces a good file.
    const std::string partial = path + ".partial";
    errno = 0;
    const int ok = stbi_write_png(partial.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                                  image.width * image.channels);
    if (!ok) {
        const int err = errno;
        std::remove(partial.c_str());
        throw std::runtime_error("could not write screenshot '" + path + "'" +
                                 (err ? std::string(": ") + std::strerror(err) : std::string()));
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        const int err = errno;
        std::remove(partial.c_str());
        throw std::runtime_error("could not write screenshot '" + path + "': " + std::strerror(err));
    }
}

}  // namespace skipper
