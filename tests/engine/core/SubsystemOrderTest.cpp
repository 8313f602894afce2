// Subsystems take every pass of the frame in the order of their places the start-up list gives,
// whatever order they join in, including one that joins or leaves from inside another's hook.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/World.h"

namespace skipper {
namespace {

struct Probe final : Subsystem {
    Probe(std::string n, std::string p, std::vector<std::string>& seen)
        : name(std::move(n)), where(std::move(p)), seen(seen) {}
    ~Probe() override { Engine::removeSubsystem(this); }
    std::string_view place() const override { return where; }
    void pointerEvents() override {
        seen.push_back(name);
        if (then) then();
    }
    std::string name;
    std::string where;
    std::vector<std::string>& seen;
    std::function<void()> then;
};

TEST(SubsystemOrder, PassesFollowThePlaceNotTheOrderOfJoining) {
    test::World world;
    std::vector<std::string> seen;
    Probe render("renderer", "renderer", seen), audio("audio", "audio", seen), canvas("canvas", "canvas", seen),
        late("late", "platform", seen), second("second audio", "audio", seen);
    Engine::addSubsystem(&render);
    Engine::addSubsystem(&audio);
    Engine::addSubsystem(&canvas);
    Engine::addSubsystem(&second);
    Engine::addSubsystem(&audio);  // joining twice changes nothing
    world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"audio", "second audio", "canvas", "renderer"}));

    // From inside a hook: one joining further on takes this pass, one that left does not.
    seen.clear();
    audio.then = [&] {
        Engine::addSubsystem(&late);
        Engine::removeSubsystem(&canvas);
        audio.then = nullptr;
    };
    world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"audio", "second audio", "renderer", "late"}));

    seen.clear();
    render.then = [&] {
        Engine::addSubsystem(&canvas);  // joins before the one running: its turn comes next frame
        render.then = nullptr;
    };
    world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"audio", "second audio", "renderer", "late"}));
    seen.clear();
    world.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"audio", "second audio", "canvas", "renderer", "late"}));
}

TEST(SubsystemOrder, ASubsystemOfAPlaceTheFrameOrderDoesNotNameCannotJoin) {
    test::World world;
    std::vector<std::string> seen;
    Probe stray("stray", "network", seen);
    try {
        Engine::addSubsystem(&stray);
        FAIL() << "joined a place the frame order does not name";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"network\""), std::string::npos) << e.what();
    }
    world.step();
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace skipper
