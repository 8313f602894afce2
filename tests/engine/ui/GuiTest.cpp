#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "support/World.h"

using namespace skipper;

namespace {

// A small panel drawn in the GUI pass: a box, a button, and a texture turned about its centre.
class Panel : public Behaviour {
public:
    int clicks = 0;
    float angle = 0;
    void onGui() override {
        Gui::box({10, 10, 160, 90}, "Advertisement");
        Gui::setColor({1, 1, 1, 0.5f});
        if (Gui::button({20, 40, 145, 20}, "Show ADS")) ++clicks;
        Gui::saveMatrix();
        Gui::rotateAroundPivot(angle, {300, 300});
        if (Gui::button({250, 290, 100, 20}, "Turned")) clicks += 100;
        Gui::drawTexture({250, 250, 100, 100}, Picture{"wheel"});
        Gui::restoreMatrix();
        Gui::drawTexture({0, 0, 10, 10}, Picture{});  // no picture: nothing drawn
    }
};
}  // namespace

SKIPPER_TYPE(Panel, "Test::GuiPanel") { type.base<skipper::Behaviour>(); }

namespace {

struct GuiTest : ::testing::Test {
    test::World world;
    Handle<Panel> panel;
    void SetUp() override {
        TypeRegistry::add<Panel>();
        panel = SceneObject::create("Panel")->addComponent<Panel>();
    }

    // GUI space has its origin top-left; the mouse counts from the bottom-left.
    void clickAt(glm::vec2 gui) { pressAndRelease(gui, gui); }
    void pressAndRelease(glm::vec2 down, glm::vec2 up) {
        world.input().mouseMove({down.x, 720 - down.y});
        world.input().mouseDown();
        world.step();
        world.input().mouseMove({up.x, 720 - up.y});
        world.input().mouseUp();
        world.step();
    }
};

TEST_F(GuiTest, AButtonAnswersOnTheFrameItIsReleasedOverHeadless) {
    world.input().mouseMove({30, 720 - 50});
    world.input().mouseDown();
    world.step();
    EXPECT_EQ(panel->clicks, 0);
    EXPECT_TRUE(Gui::commands()[1].pressed);
    world.input().mouseUp();
    world.step();
    EXPECT_EQ(panel->clicks, 1);
    world.step();
    EXPECT_EQ(panel->clicks, 1);

    pressAndRelease({300, 50}, {30, 50});  // pressed elsewhere
    pressAndRelease({30, 50}, {300, 50});  // released elsewhere
    EXPECT_EQ(panel->clicks, 1);

    // A touch clicks too.
    world.input().touchDown(1, {165, 720 - 60});  // the bottom-right corner
    world.step();
    world.input().touchUp(1, {165, 720 - 60});
    world.step();
    EXPECT_EQ(panel->clicks, 2);
}

TEST_F(GuiTest, TheMatrixTurnsWhatFollowsClockwiseAndButtonsFollowIt) {
    panel->angle = 90;
    world.step();
    const auto& cmds = Gui::commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, GuiDrawCommand::Kind::Box);
    EXPECT_EQ(cmds[0].text, "Advertisement");
    EXPECT_EQ(cmds[1].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(cmds[3].kind, GuiDrawCommand::Kind::Texture);
    EXPECT_EQ(cmds[3].picture.name, "wheel");
    // Right of the pivot turns to below it: clockwise on a y-down screen.
    glm::vec3 p = cmds[3].matrix * glm::vec3(310, 300, 1);
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 310, 1e-3);
    EXPECT_EQ(cmds[1].matrix, glm::mat3(1));  // drawn before the turn

    clickAt({300, 340});  // inside the turned button (now 20 wide, 100 tall)
    EXPECT_EQ(panel->clicks, 100);
    clickAt({340, 300});  // where it was before the turn
    EXPECT_EQ(panel->clicks, 100);
}

}  // namespace
