#pragma once
// An off-screen image that cameras draw into and a RawImage shows: width x height, RGB565 color
// and a 16-bit depth buffer drawn with 2x multisampling, resolved into a texture after each view.
//
//   auto image = RenderTarget::create(640, 360);
//   camera->targetTexture = image;
//   rawImage->texture = image->texture();
//   ...
//   image->release();   // frees the buffers; drawing into it or showing it makes them again
//
// The buffers live on the renderer's current device and are made when first needed (or by
// create()); when the device is replaced they are made again on the new one.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Texture.h"

namespace skipper {

class RenderTarget {
public:
    // Throws std::invalid_argument naming the size when it is not positive.
    static std::shared_ptr<RenderTarget> create(int width, int height, std::string name = {});
    // The live render target shown by a texture (Texture::renderTarget), or null.
    static std::shared_ptr<RenderTarget> find(uint32_t serial);
    // The newest live render target of that name, or null.
    static std::shared_ptr<RenderTarget> findNamed(const std::string& name);

    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Stable for the object's life, whatever the device; what a Texture refers to.
    uint32_t serial() const { return serial_; }
    Texture texture() const { return Texture{"", serial_}; }

    // Makes the buffers on the current device if they are not there. Throws std::invalid_argument
    // when the device cannot make a target that large.
    void create();
    // Frees the buffers (nothing happens while released until something uses it again).
    void release();
    // The buffers exist on the current device.
    bool isCreated() const;

    // The device's id of the target, making it first if needed.
    uint32_t deviceTarget();
    // What the device really made (format, depth bits, samples), making it first if needed.
    RenderTargetInfo info();

private:
    RenderTarget(int width, int height, std::string name);

    int width_, height_;
    std::string name_;
    uint32_t serial_;
    uint32_t deviceTarget_ = 0;
    uint64_t deviceGeneration_ = 0;
};

}  // namespace skipper
