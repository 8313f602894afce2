#pragma once
// The UI's text faces baked into one atlas, ready to upload: DejaVu Sans at several sizes (see
// UiPainter.h), or ImGui's built-in font when the file is missing. It needs no GL context and no
// ImGui context, so start-up bakes it on another thread while the window opens.
#include <memory>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace skipper {

class UiFontAtlas {
public:
    // `fontPath` empty: ImGui's built-in font. Throws std::runtime_error when nothing can be baked.
    explicit UiFontAtlas(const std::string& fontPath);
    // ImGui counts its allocations in the current context, so another thread may bake only while
    // there is none.
    static bool canBakeOnAnotherThread();
    ~UiFontAtlas();
    UiFontAtlas(const UiFontAtlas&) = delete;
    UiFontAtlas& operator=(const UiFontAtlas&) = delete;

    // "DejaVu Sans" or "ImGui's built-in font".
    const std::string& fontName() const { return fontName_; }
    // What went wrong with the font file, for the log (empty when nothing did). Written by the
    // painter on the main thread, as the log is not for other threads.
    const std::string& warning() const { return warning_; }

    ImFontAtlas* atlas() const { return atlas_.get(); }
    // By size, smallest first.
    const std::vector<ImFont*>& fonts() const { return fonts_; }

private:
    struct Deleter {
        void operator()(ImFontAtlas* a) const;
    };
    std::unique_ptr<ImFontAtlas, Deleter> atlas_;
    std::vector<ImFont*> fonts_;
    std::string fontName_;
    std::string warning_;
};

}  // namespace skipper
