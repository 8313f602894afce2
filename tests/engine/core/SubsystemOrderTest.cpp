// Subsystems take every pass of the frame in their fixed place order, whatever order they join in,
// including one that joins or leaves from inside another's hook.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/World.h"

namespace skipper {
namespace {

struct Probe final : Subsystem {
    Probe(std::string n, Place p, std::vector<std::string>& seen) : name(std::move(n)), where(p), seen(seen) {}
    ~Probe() override { Engine::removeSubsystem(this); }
    Place place() const override { return where; }
    void pointerEvents() override {
        seen.push_back(name);
        if (then) then();
    }
    std::string name;
    Place where;
    std::vector<std::string>& seen;
    std::function<void()> then;
};

TEST(SubsystemOrder, PassesFollowThePlaceNotTheOrderOfJoining) {
    test::World world;
    std::vector<std::string> seen;
    Probe render("renderer", Subsystem::Place::Renderer, seen), audio("audio", Subsystem::Place::Audio, seen),
        canvas("canvas", Subsystem::Place::Canvas, seen), late("late", Subsystem::Place::Platform, seen),
        second("second audio", Subsystem::Place::Audio, seen);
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

}  // namespace
}  // namespace skipper
