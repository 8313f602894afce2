#include "engine/render/UiFontAtlas.h"

#include <filesystem>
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
    std::error_code ec;
    if (!fontPath.empty() && std::filesystem::is_regular_file(fontPath, ec)) {
        for (float size : kFontSizes) {
            ImFontConfig cfg;
            cfg.OversampleH = size < 32 ? 2 : 1;
            cfg.OversampleV = 1;
            if (ImFont* f = atlas_->AddFontFromFileTTF(fontPath.c_str(), size, &cfg, kGlyphRanges)) fonts_.push_back(f);
        }
    }
    if (fonts_.empty()) {
        if (!fontPath.empty()) warning_ = "UI font " + fontPath + " not found; using ImGui's built-in font";
        fonts_.push_back(atlas_->AddFontDefault());
        fontName_ = "ImGui's built-in font";
    } else {
        fontName_ = "DejaVu Sans";
    }
    if (!atlas_->Build()) throw std::runtime_error("UiPainter: the font atlas could not be built");
    // The GL backend uploads the atlas as RGBA; converting it here keeps that off the first frame.
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
}

UiFontAtlas::~UiFontAtlas() = default;

bool UiFontAtlas::canBakeOnAnotherThread() { return ImGui::GetCurrentContext() == nullptr; }

}  // namespace skipper
