/*
 * Paints the game's canvas elements and immediate GUI commands through ImGui's draw lists, without
 * ImGui windows. Each element is drawn upright from 0,0 in its own frame, and its vertices are
 * then moved to their place on the screen, so turning and scaling work alike for shapes and text.
 * A paint call opens an ImGui frame, fills the background list with the canvas and the foreground
 * list with the GUI, renders, and gives the result to the GL pass. The font atlas is owned here
 * and lent to the ImGui context, which fixes the order of teardown.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/TextMarkup.h"
#include "engine/render/UiFontAtlas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Gui.h"

namespace skipper {

namespace {
// A fault that repeats every frame is written to the log once.
void reportOnce(const std::string& line) {
    // Kept for the whole run and shared by all painters; insert reports true only for a line not
    // seen before.
    static std::unordered_set<std::string> said;
    if (said.insert(line).second) Log::error(line);
}

constexpr float kGuiFontSize = 14;
constexpr float kLineSpacing = 1.15f;

ImU32 packed(const glm::vec4& c) {
    auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
glm::vec4 vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Length of a character from its first byte: 0xD0 >> 5 is 6, so 2 bytes. A stray continuation byte
// counts as 1, so a caller always moves on.
size_t utf8Length(unsigned char c) {
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
}

// Maps points of an element's own frame (top-left origin, y down, in pixels before turning) to
// the screen, and moves every vertex drawn since it was made.
class Transformed {
public:
    // Remembers where the list's vertices end now; what was drawn earlier is left alone.
    Transformed(ImDrawList* list, const glm::mat3& m) : list_(list), m_(m), start_(list->VtxBuffer.Size) {}
    // The move happens at the end of the scope, so the object must be declared before an element's
    // drawing and outlive it. Two alive at once on one list would move the later vertices twice.
    ~Transformed() {
        for (int i = start_; i < list_->VtxBuffer.Size; ++i) {
            ImVec2& p = list_->VtxBuffer[i].pos;
            const glm::vec3 q = m_ * glm::vec3(p.x, p.y, 1.0f);
            p = ImVec2(q.x, q.y);
        }
    }

private:
    ImDrawList* list_;
    glm::mat3 m_;
    int start_;
};
}  // namespace

// Holds the ImGui state and does the drawing; the methods taking a draw list expect paint to have
// a frame open.
struct UiPainter::Impl {
    std::unique_ptr<UiFontAtlas> atlas;  // outlives the context, which shares it
    ImGuiContext* context = nullptr;
    std::unique_ptr<GlUiPass> pass;
    std::vector<ImFont*> fonts;  // by size, smallest first
    std::string fontName;
    int vertices = 0;
    // Set by paint before anything is drawn; nineSlice scales its borders by it.
    float screenHeight = 720;

    // Allows a slight enlargement before taking the next face: size 15 asks for 13.8 and gets a 14
    // face, size 16 asks for 14.72 and gets an 18. Sizes above the largest face use it enlarged.
    // The list must not be empty.
    ImFont* fontFor(float size) const {
        for (ImFont* f : fonts)
            if (f->FontSize >= size * 0.92f) return f;
        return fonts.back();
    }

    // `a` and `b` are opposite corners, paired with `uvA` and `uvB`; passing the uv's y values
    // swapped turns the picture upside down.
    void image(ImDrawList* dl, uint32_t texture, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, ImU32 col) {
        dl->AddImageQuad(ImTextureID(uintptr_t(texture)), {a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y},
                         {uvA.x, uvA.y}, {uvB.x, uvA.y}, {uvB.x, uvB.y}, {uvA.x, uvB.y}, col);
    }

    // A picture nine-sliced over w x h: corners keep their size, edges stretch one way, the middle both.
    void nineSlice(ImDrawList* dl, const ResolvedTexture& shown, float w, float h, ImU32 col) {
        // Borders follow the screen's height: a 16 pixel border is drawn 8 wide at 720 and 12 wide
        // at 1080.
        const float uiScale = 0.5f * screenHeight / 720.0f;
        // In a small element the border shrinks to half the shorter side, so opposite corners meet
        // and do not overlap.
        const float b = std::min({float(shown.border) * uiScale, w * 0.5f, h * 0.5f});
        // In the texture the border keeps its full share, whatever its size on screen: 16 of 64
        // pixels is 0.25.
        const float ub = float(shown.border) / float(shown.width), vb = float(shown.border) / float(shown.height);
        const float xs[4] = {0, b, w - b, w}, ys[4] = {0, b, h - b, h};
        const float us[4] = {0, ub, 1 - ub, 1}, vs[4] = {0, vb, 1 - vb, 1};
        // Slices without area are left out, such as the middle column when the two borders fill
        // the width.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    image(dl, shown.id, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                          col);
    }

    // Text laid out in a w x h box of the element's own frame.
    void text(ImDrawList* dl, const std::string& source, float size, TextAlignment align, float w, float h,
              const glm::vec4& color, bool wrap = true) {
        if (source.empty() || size <= 0) return;
        const StyledText st = parseMarkup(source, color);
        ImFont* font = fontFor(size);
        const float scale = size / font->FontSize;
        // The lines below are pointers into `st.plain`, so `st` has to stay alive and unchanged
        // until they are drawn.
        const char* base = st.plain.c_str();
        const char* end = base + st.plain.size();
        std::vector<std::pair<const char*, const char*>> lines;
        // Running while p <= end gives text that ends in a newline its last, empty line.
        for (const char* p = base; p <= end;) {
            const char* nl = std::find(p, end, '\n');
            const char* s = p;
            // An empty line is stored too, so it takes up height.
            if (s == nl) lines.emplace_back(s, s);
            while (s < nl) {
                const char* brk = wrap && w > 0 ? font->CalcWordWrapPositionA(scale, s, nl, w) : nl;
                // In a box narrower than one character the wrap may make no progress; taking one
                // whole character keeps the loop going without cutting UTF-8 in half.
                if (brk <= s) brk = std::min(nl, s + utf8Length((unsigned char)*s));
                lines.emplace_back(s, brk);
                // Spaces after a break are skipped, so the next line starts flush.
                s = brk;
                while (s < nl && *s == ' ') ++s;
            }
            if (nl == end) break;
            p = nl + 1;
        }
        const float lineH = size * kLineSpacing;
        const float total = lineH * float(lines.size());
        // The alignment is read as row * 3 + column: 4 is the middle row, centred. The enum's
        // order has to match this.
        const int a = int(align);
        // Two lines of size 20 are 46 high, so in a box of 100 they start at 27 when centred. Text
        // taller than the box gives a negative start and sticks out evenly.
        const float y0 = a / 3 == 0 ? 0 : a / 3 == 1 ? (h - total) * 0.5f : h - total;
        for (size_t l = 0; l < lines.size(); ++l) {
            auto [s, e] = lines[l];
            while (e > s && e[-1] == ' ') --e;
            // Measured after trailing spaces are trimmed, which would otherwise push centred and
            // right-aligned lines to the left.
            const float lw = font->CalcTextSizeA(size, FLT_MAX, 0, s, e).x;
            float x = a % 3 == 0 ? 0 : a % 3 == 1 ? (w - lw) * 0.5f : w - lw;
            // Half of the extra line spacing goes above the glyphs: 1.5 pixels at size 20.
            const float y = y0 + lineH * float(l) + (lineH - size) * 0.5f;
            // One call per run of one color.
            for (const char* r = s; r < e;) {
                // Works because the markup parser stores one color for each byte of the plain
                // text.
                const glm::vec4& c = st.colors[size_t(r - base)];
                const char* re = r;
                while (re < e && st.colors[size_t(re - base)] == c) ++re;
                dl->AddText(font, size, {x, y}, packed(c), r, re);
                // The next run starts where this one's measured width ends.
                x += font->CalcTextSizeA(size, FLT_MAX, 0, r, re).x;
                r = re;
            }
        }
    }

    // `H` is the drawable's height, needed to turn y over.
    void canvasItem(ImDrawList* dl, const CanvasDrawItem& item, float H) {
        // Corners from pixels up from the bottom to ImGui's pixels down from the top.
        auto flip = [H](glm::vec2 p) { return glm::vec2(p.x, H - p.y); };
        // Three corners are enough, as the fourth follows from them in a parallelogram.
        const glm::vec2 bl = flip(item.corners[0]), tl = flip(item.corners[1]), tr = flip(item.corners[2]);
        const float w = glm::length(tr - tl), h = glm::length(bl - tl);
        // The test is negated so that NaN sizes are refused too; it also protects the divisions by
        // w and h below.
        if (!(w > 0.01f && h > 0.01f) || item.color.a <= 0) return;
        // The columns are the unit step right, the unit step down and the top-left corner, so the
        // local point (w, 0) lands on the top-right corner.
        const glm::mat3 frame(glm::vec3((tr - tl) / w, 0), glm::vec3((bl - tl) / h, 0), glm::vec3(tl, 1));
        const ImU32 col = packed(vec(item.color));
        // Has to live until the switch is done, as its destructor places the element.
        Transformed t(dl, frame);
        // uv: the shown part, given with its origin at the bottom; picture rows start at the top.
        const Rect& uv = item.uv;
        const ResolvedTexture& shown = item.shown;
        switch (item.kind) {
            case CanvasDrawItem::Kind::Image: {
                if (!shown.id) {
                    dl->AddRectFilled({0, 0}, {w, h}, col);
                } else if (shown.border > 0 && uv == Rect{0, 0, 1, 1}) {
                    nineSlice(dl, shown, w, h, col);
                } else {
                    // The top half, y 0.5 and height 0.5, becomes v from 0 to 0.5.
                    image(dl, shown.id, {0, 0}, {w, h}, {uv.x, 1 - (uv.y + uv.height)}, {uv.x + uv.width, 1 - uv.y},
                          col);
                }
                break;
            }
            case CanvasDrawItem::Kind::RawImage: {
                if (!shown.id) {
                    dl->AddRectFilled({0, 0}, {w, h}, col);
                } else if (shown.bottomUp) {
                    // Here the first row is the picture's bottom, so the same top half runs from v
                    // 1 down to 0.5.
                    image(dl, shown.id, {0, 0}, {w, h}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y}, col);
                } else {
                    image(dl, shown.id, {0, 0}, {w, h}, {uv.x, 1 - (uv.y + uv.height)}, {uv.x + uv.width, 1 - uv.y},
                          col);
                }
                break;
            }
            case CanvasDrawItem::Kind::Text:
                text(dl, item.text, item.fontSize, item.alignment, w, h, vec(item.color));
                break;
        }
    }

    // Draws one GUI command in its rectangle's frame; the command's matrix applies after the move
    // to the rectangle's corner, so it works in screen coordinates.
    void guiCommand(ImDrawList* dl, const GuiDrawCommand& c) {
        const float w = c.rect.width, h = c.rect.height;
        if (!(w > 0 && h > 0)) return;
        const glm::mat3 frame =
            c.matrix * glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(c.rect.x, c.rect.y, 1));
        Transformed t(dl, frame);
        const glm::vec4 tint = vec(c.color);
        // The background color affects the faces and outlines of boxes and buttons, while text
        // takes the plain tint.
        const glm::vec4 back = tint * vec(c.backgroundColor);
        const float fontSize = c.fontSize > 0 ? c.fontSize : kGuiFontSize;
        switch (c.kind) {
            case GuiDrawCommand::Kind::Box:
                dl->AddRectFilled({0, 0}, {w, h}, packed(glm::vec4(0.10f, 0.10f, 0.11f, 0.72f) * back), 4);
                dl->AddRect({0.5f, 0.5f}, {w - 0.5f, h - 0.5f}, packed(glm::vec4(1, 1, 1, 0.16f) * back), 4);
                text(dl, c.text, fontSize, TextAlignment::UpperCenter, w, std::max(h, fontSize * 2), tint, false);
                break;
            case GuiDrawCommand::Kind::Button: {
                const glm::vec4 face =
                    c.pressed ? glm::vec4(0.14f, 0.14f, 0.16f, 0.95f) : glm::vec4(0.30f, 0.31f, 0.34f, 0.92f);
                dl->AddRectFilled({0, 0}, {w, h}, packed(face * back), 3);
                // The light strip on the upper half makes the button look raised, so it is left
                // out while pressed.
                if (!c.pressed)
                    dl->AddRectFilled({1, 1}, {w - 1, std::min(h * 0.5f, h - 1)},
                                      packed(glm::vec4(1, 1, 1, 0.06f) * back), 3, ImDrawFlags_RoundCornersTop);
                dl->AddRect({0.5f, 0.5f}, {w - 0.5f, h - 0.5f}, packed(glm::vec4(0.62f, 0.64f, 0.70f, 0.85f) * back),
                            3);
                // Captions do not wrap: one too long runs over both sides evenly. Labels do wrap.
                text(dl, c.text, fontSize, TextAlignment::MiddleCenter, w, h, tint, false);
                break;
            }
            case GuiDrawCommand::Kind::Label:
                text(dl, c.text, fontSize, TextAlignment::MiddleCenter, w, h, tint);
                break;
            case GuiDrawCommand::Kind::Fill: dl->AddRectFilled({0, 0}, {w, h}, packed(tint * vec(c.fill))); break;
            case GuiDrawCommand::Kind::Texture: {
                const bool bottomUp = c.shown.bottomUp;
                // Without a texture nothing is drawn, unlike the canvas, which fills the area with
                // color.
                if (c.shown.id)
                    image(dl, c.shown.id, {0, 0}, {w, h}, {0, bottomUp ? 1.0f : 0.0f}, {1, bottomUp ? 0.0f : 1.0f},
                          packed(tint));
                break;
            }
        }
    }
};

UiPainter::UiPainter(const char* glslVersion, const std::string& fontPath)
    : UiPainter(glslVersion, std::make_unique<UiFontAtlas>(fontPath)) {}

// The ImGui context must exist before the GL pass is made, and the atlas pixels may be let go only
// after that.
UiPainter::UiPainter(const char* glslVersion, std::unique_ptr<UiFontAtlas> fonts) : impl_(std::make_unique<Impl>()) {
    Impl& g = *impl_;
    IMGUI_CHECKVERSION();
    g.atlas = std::move(fonts);
    // A context given an atlas does not own it, so destroying the context leaves the atlas to its
    // unique_ptr.
    g.context = ImGui::CreateContext(g.atlas->atlas());
    ImGui::SetCurrentContext(g.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is kept between runs
    io.LogFilename = nullptr;
    if (!g.atlas->warning().empty()) Log::warning(g.atlas->warning());
    g.fonts = g.atlas->fonts();
    g.fontName = g.atlas->fontName();
    try {
        g.pass = std::make_unique<GlUiPass>(glslVersion);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the context has
        // to be released here.
        ImGui::DestroyContext(g.context);
        throw;
    }
    // The atlas's pixels are on the GPU now; the copies here would only weigh on memory. A
    // rebuilt device bakes them again.
    io.Fonts->ClearTexData();
}

UiPainter::~UiPainter() {
    // The pass is torn down with its context current and alive; the atlas goes after both, along
    // with `impl_`.
    ImGui::SetCurrentContext(impl_->context);
    impl_->pass.reset();
    ImGui::DestroyContext(impl_->context);
}

const std::string& UiPainter::fontName() const { return impl_->fontName; }
int UiPainter::lastVertexCount() const { return impl_->vertices; }

// Canvas and GUI items are drawn in the order given, later ones over earlier ones.
void UiPainter::paint(glm::ivec2 drawable, float dt, const std::vector<CanvasDrawItem>& canvas,
                      const std::vector<GuiDrawCommand>& gui) {
    Impl& g = *impl_;
    // A window without area, such as a minimised one, is skipped before a frame is opened; the
    // vertex count stays as it was.
    if (drawable.x <= 0 || drawable.y <= 0) return;
    ImGui::SetCurrentContext(g.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(drawable.x), float(drawable.y));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui wants a positive time step, and `dt` may be 0.
    io.DeltaTime = std::max(dt, 1e-4f);
    g.screenHeight = float(drawable.y);
    ImGui::NewFrame();

    // Turned elements may come from anywhere; only the GPU clips, at the screen's edge.
    const ImVec2 far(-1e5f, -1e5f), farEnd(1e5f, 1e5f);
    // ImGui draws the background list before the foreground one, so the GUI lies above the canvas.
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    back->PushClipRect(far, farEnd, false);
    for (const CanvasDrawItem& item : canvas) {
        // Caught for each element, so one that fails does not cost the others or leave the frame
        // open.
        try {
            g.canvasItem(back, item, float(drawable.y));
        } catch (const std::exception& e) {
            reportOnce(std::string("drawing the canvas: ") + e.what());
        }
    }
    back->PopClipRect();
    ImDrawList* front = ImGui::GetForegroundDrawList();
    front->PushClipRect(far, farEnd, false);
    for (const GuiDrawCommand& c : gui) {
        try {
            g.guiCommand(front, c);
        } catch (const std::exception& e) {
            reportOnce(std::string("drawing the GUI: ") + e.what());
        }
    }
    front->PopClipRect();

    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    g.vertices = data ? data->TotalVtxCount : 0;
    if (data) g.pass->draw(*data);
}

}  // namespace skipper
