/*
 * Runs an immediate-mode GUI on one shared state. At the start of a frame the state drops the old
 * commands, resets matrix and colors and updates its pointers from the input. Draw calls then
 * append commands stamped with the matrix and colors in force, so the order of calls is the
 * drawing order. Buttons also test the pointers at the moment they are called, which means the
 * matrix must be set before the button call.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

namespace {
// Pointers as the GUI sees them: where each went down, in screen pixels.
struct GuiPointer {
    glm::vec2 pressPosition{0};
    glm::vec2 position{0};
    bool released = false;  // this frame: buttons may take the click
    bool claimed = false;   // a button took it already
};

struct GuiState final : Subsystem {
    std::string_view place() const override { return "gui"; }
    // Starts at a value no real frame count is expected to have, so the first call begins a frame.
    unsigned long frame = ~0ul;
    std::vector<GuiDrawCommand> commands;
    glm::mat3 matrix{1};
    std::vector<glm::mat3> saved;
    Color color = Color::white(), background = Color::white();
    std::map<int, GuiPointer> pointers;
    // Not reset by begin, so the setting lasts across frames.
    bool recording = true;

    void guiBegin() override { begin(); }

    void begin() {
        frame = Time::frameCount();
        commands.clear();
        matrix = glm::mat3(1);
        saved.clear();
        color = background = Color::white();
        // Released pointers live for one frame, so that buttons can see the release, and go when
        // the next begins.
        std::erase_if(pointers, [](auto& p) { return p.second.released; });
        std::vector<int> seen;
        for (const Touch& t : Input::touches()) {
            seen.push_back(t.fingerId);
            // A touch first seen after it began has no known press point, so its previous position
            // stands in: at (50, 40) with a delta of (5, 0) it counts as pressed at (45, 40).
            if (t.phase == TouchPhase::Began || !pointers.count(t.fingerId))
                pointers[t.fingerId] = {t.phase == TouchPhase::Began ? t.position : t.position - t.deltaPosition,
                                        t.position};
            GuiPointer& p = pointers[t.fingerId];
            p.position = t.position;
            // A canceled touch never clicks.
            if (t.phase == TouchPhase::Canceled) p.claimed = true;
            p.released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        }
        const int mouse = PointerEvent::kMouse;
        // A press and release within one frame still clicks: the entry is made here and marked
        // released just below.
        if (Input::getMouseButtonDown(0)) pointers[mouse] = {Input::mousePosition(), Input::mousePosition()};
        if (auto it = pointers.find(mouse); it != pointers.end()) {
            seen.push_back(mouse);
            it->second.position = Input::mousePosition();
            it->second.released = !Input::getMouseButton(0);
        }
        // Drops touches that vanished from the input without an end being seen; otherwise they
        // would hold buttons down forever.
        std::erase_if(pointers, [&](auto& p) { return std::find(seen.begin(), seen.end(), p.first) == seen.end(); });
    }

    // Calls outside an engine frame's GUI pass (tests, tools) start the frame's state themselves.
    GuiState& current() {
        if (frame != Time::frameCount()) begin();
        return *this;
    }

    bool inside(const Rect& r, glm::vec2 screenPoint) const {
        // A matrix that flattens everything has no inverse, so nothing can be hit.
        if (glm::determinant(matrix) == 0) return false;
        glm::vec2 gui = Gui::screenToGui(screenPoint);
        // The point is taken back through the matrix instead of moving the rectangle, so rotated
        // rectangles work too. Under a shift of (100, 0), the GUI point (110, 20) is tested as
        // (10, 20).
        glm::vec2 local = glm::vec2(glm::inverse(matrix) * glm::vec3(gui, 1));
        // A small margin keeps points on an edge inside despite rounding in the inverse.
        const float eps = 1e-3f;
        return local.x >= r.x - eps && local.x <= r.xMax() + eps && local.y >= r.y - eps && local.y <= r.yMax() + eps;
    }

    // Copies the state as it is now, so later changes to matrix or colors leave recorded commands
    // alone.
    GuiDrawCommand command(GuiDrawCommand::Kind kind, const Rect& r) const {
        GuiDrawCommand c;
        c.kind = kind;
        c.rect = r;
        c.matrix = matrix;
        c.color = color;
        c.backgroundColor = background;
        return c;
    }
};

GuiState& gui() { return Engine::joined<GuiState>(); }
}  // namespace

// Joins the frame from the start (registerUi), so presses made before the first GUI call still count.
void Gui::join() { gui(); }

void Gui::box(const Rect& rect, const std::string& title, float fontSize) {
    // The frame's state is brought up to date even when recording is off.
    GuiState& g = gui().current();
    if (!g.recording) return;
    GuiDrawCommand c = g.command(GuiDrawCommand::Kind::Box, rect);
    c.text = title;
    c.fontSize = fontSize;
    g.commands.push_back(std::move(c));
}

void Gui::label(const Rect& rect, const std::string& text, float fontSize) {
    GuiState& g = gui().current();
    if (!g.recording) return;
    GuiDrawCommand c = g.command(GuiDrawCommand::Kind::Label, rect);
    c.text = text;
    c.fontSize = fontSize;
    g.commands.push_back(std::move(c));
}

void Gui::fill(const Rect& rect, Color color) {
    GuiState& g = gui().current();
    if (!g.recording) return;
    GuiDrawCommand c = g.command(GuiDrawCommand::Kind::Fill, rect);
    c.fill = color;
    g.commands.push_back(std::move(c));
}

bool Gui::button(const Rect& rect, const std::string& label, float fontSize) {
    GuiState& g = gui().current();
    bool clicked = false, pressed = false;
    for (auto& [id, p] : g.pointers) {
        // Press point and current position must both be inside, so sliding off before release
        // cancels the click and sliding on from elsewhere does not make one.
        if (!g.inside(rect, p.pressPosition) || !g.inside(rect, p.position)) continue;
        if (!p.released) {
            pressed = true;
        } else if (!p.claimed) {
            // Where buttons overlap, the first one called takes the click and later ones get none
            // from this pointer.
            p.claimed = true;
            clicked = true;
        }
    }
    // Returns after the pointer test, so clicks work without recording.
    if (!g.recording) return clicked;
    GuiDrawCommand c = g.command(GuiDrawCommand::Kind::Button, rect);
    c.text = label;
    c.fontSize = fontSize;
    c.pressed = pressed;
    g.commands.push_back(std::move(c));
    return clicked;
}

void Gui::drawTexture(const Rect& rect, const Texture& texture) {
    GuiState& g = gui().current();
    if (texture.empty() || !g.recording) return;
    GuiDrawCommand c = g.command(GuiDrawCommand::Kind::Texture, rect);
    c.texture = texture;
    g.commands.push_back(std::move(c));
}

void Gui::drawTexture(const Rect& rect, const Picture& picture) {
    GuiState& g = gui().current();
    // An empty picture leaves no command behind, so the command count depends on what was really
    // drawn.
    if (picture.empty() || !g.recording) return;
    GuiDrawCommand c = g.command(GuiDrawCommand::Kind::Texture, rect);
    c.picture = picture;
    g.commands.push_back(std::move(c));
}

glm::mat3 Gui::matrix() { return gui().current().matrix; }
void Gui::setMatrix(const glm::mat3& m) { gui().current().matrix = m; }

void Gui::saveMatrix() {
    GuiState& g = gui().current();
    g.saved.push_back(g.matrix);
}

void Gui::restoreMatrix() {
    GuiState& g = gui().current();
    // A restore without a matching save gives the identity matrix.
    if (g.saved.empty()) {
        g.matrix = glm::mat3(1);
        return;
    }
    g.matrix = g.saved.back();
    g.saved.pop_back();
}

void Gui::rotateAroundPivot(float degrees, glm::vec2 pivot) {
    // The rotation is multiplied on the left, so points pass through the existing matrix first and
    // the pivot is measured after it. With a shift of (100, 0) in force, a pivot of (100, 0) keeps
    // the local point (0, 0) in place.
    GuiState& g = gui().current();
    // In y-down space the ordinary rotation turns clockwise on screen.
    g.matrix = uiTranslate(pivot) * uiRotate(degrees) * uiTranslate(-pivot) * g.matrix;
}

Color Gui::color() { return gui().current().color; }
void Gui::setColor(Color c) { gui().current().color = c; }
Color Gui::backgroundColor() { return gui().current().background; }
void Gui::setBackgroundColor(Color c) { gui().current().background = c; }

// Refers to the live list, which the next frame's begin clears; copy it to keep it longer.
const std::vector<GuiDrawCommand>& Gui::commands() { return gui().current().commands; }

// Goes past current(), so switching recording does not begin a frame or clear commands.
void Gui::setRecording(bool on) { gui().recording = on; }
bool Gui::recording() { return gui().recording; }

// On a screen 600 high, y 590 becomes 10; applying the flip twice gives the point back.
glm::vec2 Gui::screenToGui(glm::vec2 p) { return {p.x, float(Screen::height()) - p.y}; }

}  // namespace skipper
