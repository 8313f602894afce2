// A landscape game on a screen held upright: covered with its line, held, and given back when the
// screen lies wide again.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "engine/ui/PortraitCover.h"
#include "support/World.h"

using namespace skipper;

namespace UiTest {
// Counts the frames in which the engine let behaviours run, so an unchanged count shows that the
// game was held.
struct FrameCounter : Behaviour {
    int frames = 0;
    void onFrame() override { ++frames; }
};
}  // namespace UiTest

SKIPPER_TYPE(UiTest::FrameCounter, "UiTest::FrameCounter") { type.base<Behaviour>(); }

namespace {
// Matches the whole text of a draw command, so an empty text would match a command that carries no
// text.
bool drew(const std::string& text) {
    for (const auto& c : Gui::commands())
        if (c.text == text) return true;
    return false;
}
}  // namespace

TEST(PortraitCover, NewcomerAnUprightScreenIsCoveredAndTheGameHeldUntilItLiesWide) {
    test::World world;
    TypeRegistry::add<UiTest::FrameCounter>();
    auto counter = SceneObject::create("Game")->addComponent<UiTest::FrameCounter>();
    PortraitCover& cover = PortraitCover::instance();
    // The cover is one shared instance, so its line is kept here and put back after the last case.
    const std::string before = cover.message();
    struct Case {
        int w, h;
        const char* message;
        bool held;
    };
    // Held and free cases alternate, so the hold must also be given back; the square 1080x1080
    // does not count as upright.
    const Case cases[] = {
        {1080, 2400, "Turn me", true},  {2400, 1080, "Turn me", false},
        {1080, 1080, "Turn me", false}, {1080, 2400, "", false},  // no line given: a game that plays upright too
        {1280, 720, "Turn me", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " \"" + c.message + "\"");
        cover.setMessage(c.message);
        Screen::set(c.w, c.h, 0);
        // One frame lets the new size and line take effect before the counters are read; the next
        // five are the ones measured.
        world.step();
        const int frames = counter->frames;
        const double time = Time::time();
        world.step(5);
        EXPECT_EQ(Engine::gameSuspended(), c.held);
        // Comparing two truths tests both ways: held means no new frame, free means at least one.
        EXPECT_EQ(counter->frames == frames, c.held) << "no behaviour runs while held";
        EXPECT_EQ(Time::time() == time, c.held) << "no game time passes while held";
        EXPECT_EQ(drew(c.message), c.held && *c.message);
    }
    cover.setMessage(before);
    Screen::set(1280, 720, 0);
}
