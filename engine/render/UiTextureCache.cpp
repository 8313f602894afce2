/*
 * Turns what each UI item names into a device texture id before painting. resolve walks both draw
 * lists and calls one of the two textureFor overloads; the one for a Texture hands over to the one
 * for a Picture when no render target fits. Picture ids are cached by name, zeros included, so an
 * unknown name is searched for once until clear. An exception on the way drops that item, not the
 * frame.
 */
#include "engine/render/UiTextureCache.h"

#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/CanvasDrawItem.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Texture.h"

namespace skipper {

namespace {
// A fault that repeats every frame is written to the log once.
void reportOnce(const std::string& line) {
    // Lives as long as the program, so a line already written stays silent even for another cache
    // or a new device.
    static std::unordered_set<std::string> said;
    if (said.insert(line).second) Log::error(line);
}

// Drops the items `resolveOne` throws for, saying why once.
template <class Item, class F>
void resolveEach(std::vector<Item>& items, const char* what, F&& resolveOne) {
    std::erase_if(items, [&](Item& item) {
        try {
            resolveOne(item);
            return false;
        } catch (const std::exception& e) {
            reportOnce(std::string(what) + e.what());
            return true;
        }
    });
}
}  // namespace

uint32_t UiTextureCache::textureFor(RenderDevice& device, const Texture& texture, bool* flipped) {
    if (flipped) *flipped = false;
    std::shared_ptr<RenderTarget> target =
        texture.renderTarget ? RenderTarget::find(texture.renderTarget) : RenderTarget::findNamed(texture.name);
    if (target) {
        if (flipped) *flipped = true;
        return device.targetTexture(target->deviceTarget());
    }
    // A texture that sets renderTarget ends here when that target is not found: its name is not
    // tried as a picture.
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
        // The stored 0 answers later calls from the cache. clear drops it, but unknownPictures_
        // stays, so a new device does not repeat the warning.
        pictureTextures_[picture.name] = 0;
        return 0;
    }
    const uint32_t id = device.uploadTexture(art->image);
    pictureTextures_[picture.name] = id;
    return id;
}

void UiTextureCache::resolve(RenderDevice& device, std::vector<CanvasDrawItem>& canvas,
                             std::vector<GuiDrawCommand>& gui) {
    resolveEach(canvas, "drawing the canvas: ", [&](CanvasDrawItem& item) {
        ResolvedTexture& shown = item.shown;
        if (item.kind == CanvasDrawItem::Kind::Image) {
            shown.id = textureFor(device, item.picture);
            // Border and size are filled in only for a nonzero id; without one, shown keeps the
            // values the item came with.
            if (const PictureLibrary::Art* art = shown.id ? PictureLibrary::find(item.picture.name) : nullptr) {
                shown.border = art->border;
                shown.width = art->image.width;
                shown.height = art->image.height;
            }
        } else if (item.kind == CanvasDrawItem::Kind::RawImage) {
            shown.id = textureFor(device, item.texture, &shown.bottomUp);
        }
    });
    resolveEach(gui, "drawing the GUI: ", [&](GuiDrawCommand& c) {
        if (c.kind != GuiDrawCommand::Kind::Texture) return;
        c.shown.id =
            c.picture.empty() ? textureFor(device, c.texture, &c.shown.bottomUp) : textureFor(device, c.picture);
    });
}

}  // namespace skipper
