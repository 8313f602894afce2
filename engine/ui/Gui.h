#pragma once
// The immediate-mode GUI of the onGui pass. GUI space is screen pixels with the origin at the
// top-left and y down; a positive rotation turns clockwise on screen. The GUI matrix maps what is
// drawn to the screen; the color tints everything drawn, the background color boxes and buttons.
// Each frame starts with the identity matrix and white colors.
//
// It works headless: buttons answer this frame's pointer input (mouse and touches). Everything
// drawn is recorded as commands, in order, for the renderer and for tests.
//
//   void onGui() override {
//       Gui::box({10, 10, 160, 90}, "Advertisement");
//       if (Gui::button({20, 40, 145, 20}, "Show ADS")) ShowAd();
//       glm::mat3 saved = Gui::matrix();
//       Gui::rotateAroundPivot(angle, centre);
//       Gui::drawTexture(rect, wheelTexture);
//       Gui::setMatrix(saved);
//   }
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ResolvedTexture.h"
#include "engine/ui/Texture.h"

namespace skipper {

struct GuiDrawCommand {
    enum class Kind { Box, Button, Texture, Label, Fill };
    Kind kind = Kind::Box;
    Rect rect;              // GUI space, before the matrix
    glm::mat3 matrix{1};    // the GUI matrix when it was drawn
    Color color;            // the GUI color
    Color backgroundColor;  // boxes and buttons
    std::string text;       // a box's title, a button's label, a label's text
    float fontSize = 0;     // pixels; 0: the GUI's own size
    Color fill;             // a fill's color (times the GUI color)
    Picture picture;        // drawTexture with a picture
    Texture texture;        // drawTexture with a texture
    ResolvedTexture shown;  // the picture's or texture's, filled in by the renderer
    bool pressed = false;   // a button held down by a pointer that went down on it
};

class Gui {
public:
    // Joins the frame (the UI layer's start-up does this), so presses before the first GUI call count.
    static void join();
    // A font size of 0 is the GUI's own (small, for panels); larger for what covers the screen.
    static void box(const Rect& rect, const std::string& title, float fontSize = 0);
    // True on the frame a pointer that went down inside the rectangle is released inside it.
    static bool button(const Rect& rect, const std::string& label, float fontSize = 0);
    // Text centred in the rectangle, in the GUI color.
    static void label(const Rect& rect, const std::string& text, float fontSize = 0);
    // The rectangle filled with a color (times the GUI color).
    static void fill(const Rect& rect, Color color);
    // Stretched to fill the rectangle; an empty picture or texture draws nothing.
    static void drawTexture(const Rect& rect, const Texture& texture);
    static void drawTexture(const Rect& rect, const Picture& picture);

    static glm::mat3 matrix();
    static void setMatrix(const glm::mat3& m);
    // Saved and restored on a stack, for code that prefers that to keeping the matrix itself.
    static void saveMatrix();
    static void restoreMatrix();
    // Rotates what follows about a point of GUI space (before the current matrix is applied).
    static void rotateAroundPivot(float degrees, glm::vec2 pivot);

    static Color color();
    static void setColor(Color c);
    static Color backgroundColor();
    static void setBackgroundColor(Color c);

    // This frame's commands, in drawing order (empty on a frame nothing was drawn).
    static const std::vector<GuiDrawCommand>& commands();
    // Off where nothing is ever shown (headless): nothing is recorded, buttons still answer input,
    // and onGui code may leave out work that only draws.
    static void setRecording(bool on);
    static bool recording();
    // A point of GUI space under a screen point (pixels from the bottom-left).
    static glm::vec2 screenToGui(glm::vec2 screenPoint);
};

}  // namespace skipper
