// The distance switcher: its cursor order, the switching rule at and around the distance, the log
// line, objects it never manages and destroyed ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/Optimizer.h"
#include "support/World.h"

using namespace skipper;

namespace {

struct Decorations {
    test::World world;
    Handle<Optimizer> optimizer;
    std::vector<Handle<SceneObject>> objects;

    // `count` objects tagged "Lod", each at the given squared distance from the optimiser.
    Decorations(int count, float sqrDistance, int steps = 3, bool on = true) {
        Engine::beginBatch();
        auto self = SceneObject::create("Optimizer");
        self->transform().setPosition({0, 0, 0});
        optimizer = self->addComponent<Optimizer>();
        optimizer->on = on;
        optimizer->sqrDist = 100;
        optimizer->steps = steps;
        optimizer->gtag = "Lod";
        for (int i = 0; i < count; ++i) {
            auto o = SceneObject::create("Tree" + std::to_string(i));
            o->setTag("Lod");
            o->transform().setPosition({std::sqrt(sqrDistance), 0, 0});
            objects.push_back(o);
        }
        Engine::endBatch();
    }
    // "1" for each object switched on.
    std::string pattern() const {
        std::string s;
        for (auto& o : objects) s += o->activeSelf() ? '1' : '0';
        return s;
    }
};

}  // namespace

TEST(Optimizer, VisitsStepsObjectsPerFrameInCursorOrder) {
    // At exactly the distance every visit flips the object, so each frame shows what it visited.
    Decorations d(10, 100);
    const char* afterFrame[] = {"1000111111", "1000000111", "1000000000", "0110000000"};
    for (const char* expected : afterFrame) {
        d.world.step();
        EXPECT_EQ(d.pattern(), expected);
    }
}

TEST(Optimizer, SwitchesOffFarAndOnNearAroundTheDistance) {
    struct Case {
        float sqrDistance;
        bool startsOn, endsOn;
    };
    for (Case c : {Case{150, true, false}, Case{50, true, true}, Case{150, false, false}, Case{50, false, true}}) {
        Decorations d(4, c.sqrDistance, 4);
        d.world.step();  // collected while switched on
        for (auto& o : d.objects) o->setActive(c.startsOn);
        d.world.step();
        EXPECT_EQ(d.pattern(), c.endsOn ? "1111" : "0000") << c.sqrDistance << " " << c.startsOn;
    }
}

TEST(Optimizer, LogsHowManyItManagesAndLeavesOutWhatWasOffAtStart) {
    Decorations d(5, 1, 5);
    d.objects[3]->setActive(false);
    d.world.step();
    EXPECT_TRUE(d.world.logged("<color=red>LOD OBJS = 4</color>"));
    d.world.step(3);
    EXPECT_EQ(d.pattern(), "11101");  // near, but not managed
}

TEST(Optimizer, DoesNothingWhenOffOrWithNothingTagged) {
    {
        Decorations d(6, 1000, 6, false);
        d.world.step(3);
        EXPECT_EQ(d.pattern(), "111111");
    }
    {
        Decorations d(0, 1000);
        d.world.step(3);
        EXPECT_TRUE(d.world.logged("<color=red>LOD OBJS = 0</color>"));
        EXPECT_EQ(d.world.countLevel(LogLevel::Error), 0);
    }
}

TEST(Optimizer, DestroyedObjectsAreSkipped) {
    Decorations d(4, 1000, 4);
    d.world.step();
    ASSERT_EQ(d.pattern(), "0000");
    for (auto& o : d.objects) o->transform().setPosition({1, 0, 0});
    SceneObject::destroy(d.objects[2]);
    d.objects.erase(d.objects.begin() + 2);
    d.world.step(2);
    EXPECT_EQ(d.pattern(), "111");
    EXPECT_EQ(d.world.countLevel(LogLevel::Error), 0);
}
