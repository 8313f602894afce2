#include "engine/render/UiFontAtlas.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <imgui.h>

namespace skipper {

namespace {
// Baked text sizes: any size is drawn from the nearest one at or above it, so glyphs are only
// ever scaled down a little (scaling up blurs).
constexpr float kFontSizes[] = {14, 18, 24, 32, 44, 60, 84};

// Latin with Latin-1, Cyrillic, dashes and quotes, the euro sign and arrows.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0x2190, 0x2193, 0};
}  // namespace

void UiFontAtlas::Deleter::operator()(ImFontAtlas* a) const { delete a; }

UiFontAtlas::UiFontAtlas(const std::string& fontPath) : atlas_(new ImFontAtlas()) {
    // The face is read once and shared by every size; the atlas frees it (and the rest of what
    // it was built from) once built: only the glyphs are needed to draw.
    std::vector<char> face;
    std::error_code ec;
    if (!fontPath.empty() && std::filesystem::is_regular_file(fontPath, ec)) {
        std::ifstream in(fontPath, std::ios::binary);
        face.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!face.empty()) {
        for (float size : kFontSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            cfg.OversampleH = size < 32 ? 2 : 1;
            cfg.OversampleV = 1;
            if (ImFont* f = atlas_->AddFontFromMemoryTTF(face.data(), int(face.size()), size, &cfg, kGlyphRanges))
                fonts_.push_back(f);
        }
    }
    if (fonts_.empty()) {
        if (!fontPath.empty()) warning_ = "UI font " + fontPath + " not found; using ImGui's built-in font";
        fonts_.push_back(atlas_->AddFontDefault());
        fontName_ = "ImGui's built-in font";
    } else {
        fontName_ = "DejaVu Sans";
    }
    // Only as tall as the glyphs need, not the next power of two (a third of the texture's memory).
    atlas_->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    if (!atlas_->Build()) throw std::runtime_error("UiPainter: the font atlas could not be built");
    atlas_->ClearInputData();
}

UiFontAtlas::~UiFontAtlas() = default;

bool UiFontAtlas::canBakeOnAnotherThread() { return ImGui::GetCurrentContext() == nullptr; }

}  // namespace skipper
