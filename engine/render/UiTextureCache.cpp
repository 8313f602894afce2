#include "engine/render/UiTextureCache.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Texture.h"

namespace skipper {

uint32_t UiTextureCache::textureFor(RenderDevice& device, const Texture& texture, bool* flipped) {
    if (flipped) *flipped = false;
    std::shared_ptr<RenderTarget> target =
        texture.renderTarget ? RenderTarget::find(texture.renderTarget) : RenderTarget::findNamed(texture.name);
    if (target) {
        if (flipped) *flipped = true;
        return device.targetTexture(target->deviceTarget());
    }
    if (texture.renderTarget || texture.name.empty()) return 0;
    return textureFor(device, Picture{texture.name});
}

uint32_t UiTextureCache::textureFor(RenderDevice& device, const Picture& picture) {
    if (picture.empty()) return 0;
    if (auto it = pictureTextures_.find(picture.name); it != pictureTextures_.end()) return it->second;
    const PictureLibrary::Art* art = PictureLibrary::find(picture.name);
    if (!art) {
        if (unknownPictures_.insert(picture.name).second)
            Log::warning("no picture named \"" + picture.name +
                         "\"; drawing its color only (pictures: " + PictureLibrary::namesText() + ")");
        pictureTextures_[picture.name] = 0;
        return 0;
    }
    const uint32_t id = device.uploadTexture(art->image);
    pictureTextures_[picture.name] = id;
    return id;
}

}  // namespace skipper
