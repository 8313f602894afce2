#pragma once
// The device textures that show the UI's textures and pictures. A texture is a render target's
// image or, by name, a named render target or a picture; pictures come from the PictureLibrary,
// uploaded on first use and kept for the device's life. A name that is no picture is warned about
// once and shows its color only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace skipper {

class RenderDevice;
struct CanvasDrawItem;
struct GuiDrawCommand;
struct Picture;
struct Texture;

class UiTextureCache {
public:
    // The device texture, or 0 for none. `flipped` says the texture's rows start at the bottom (a
    // render target's), so the UI must turn it round.
    uint32_t textureFor(RenderDevice& device, const Texture& texture, bool* flipped = nullptr);
    uint32_t textureFor(RenderDevice& device, const Picture& picture);
    // Fills in what each canvas item and GUI command shows (its `shown`). An item whose texture
    // cannot be had (a render target the device refuses) is left out, the fault logged once.
    void resolve(RenderDevice& device, std::vector<CanvasDrawItem>& canvas, std::vector<GuiDrawCommand>& gui);
    // Forgets every upload: a new device holds none of them.
    void clear() { pictureTextures_.clear(); }

private:
    std::unordered_map<std::string, uint32_t> pictureTextures_;  // on the current device
    std::unordered_set<std::string> unknownPictures_;            // warned about once
};

}  // namespace skipper
