// The engine telegraph: every order from every other, the lever shown on "pivot".
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/piloting/EngineControl.h"
#include "support/World.h"

using namespace skipper;

namespace {

// Presses the orders of an engine telegraph and checks its lever angle, its engine power and the
// rotation of the "pivot" object that shows it. The table pairs the operation names with the angle
// and power expected of them, and the Telegraph struct builds the needed scene in code. An order
// changes angle and power at once, while the pivot's rotation follows in the next step, so the
// tests step before reading it.
struct Order {
    const char* op;
    float angle, engine;
};
const Order kOrders[] = {{"FullA", 120, 0.6f},  {"HalfA", 90, 0.3f},   {"SlowA", 60, 0.1f},   {"STOP", 0, 0},
                         {"SlowR", -60, -0.1f}, {"HalfR", -90, -0.3f}, {"FullR", -120, -0.6f}};

// Lets a test put the lever where no button puts it.
struct LeverWriter : EngineControl {
    void setLever(float degrees) { z = degrees; }
};

struct Telegraph {
    test::World world;
    Handle<RectTransform> lever;
    Handle<LeverWriter> telegraph;

    Telegraph() {
        // Canvas, pivot and telegraph all exist before the first step, so the telegraph finds the
        // pivot by name when it starts.
        Engine::beginBatch();
        auto canvas = SceneObject::create("Canvas");
        canvas->addComponent<Canvas>();
        auto pivot = SceneObject::create("pivot", canvas);
        lever = pivot->addComponent<RectTransform>();
        lever->rotation = 33;  // whatever the scene drew it at
        telegraph = SceneObject::create("Telegraph", canvas)->addComponent<LeverWriter>();
        Engine::endBatch();
        world.step();
    }
    // As a bound button would call it.
    void press(const std::string& op) {
        const OperationInfo* info = TypeRegistry::find("EngineControl")->findOperation(op);
        // A failed assertion leaves only this function; the calling test goes on.
        ASSERT_NE(info, nullptr) << op;
        info->invoke(*telegraph, {});
    }
};

}  // namespace

TEST(EngineControl, StartsAtStopWithTheLeverUpright) {
    Telegraph t;
    EXPECT_EQ(t.telegraph->GetEngine(), 0);
    EXPECT_EQ(t.telegraph->arrow, t.lever);
    // The start has to replace the 33 degrees set in the scene.
    EXPECT_EQ(t.lever->rotation, 0);
}

TEST(EngineControl, EveryOrderFollowsEveryOtherExactly) {
    Telegraph t;
    // Seven orders give 49 pairs, including an order given twice in a row.
    for (const Order& from : kOrders)
        for (const Order& to : kOrders) {
            t.press(from.op);
            t.world.step();
            t.press(to.op);
            // Read without a step in between: the order counts at once. Exact comparison works
            // because the values are set, not reached gradually.
            EXPECT_EQ(t.telegraph->leverAngle(), to.angle) << from.op << " then " << to.op;
            EXPECT_EQ(t.telegraph->GetEngine(), to.engine) << from.op << " then " << to.op;
            t.world.step();
            EXPECT_EQ(t.lever->rotation, to.angle) << from.op << " then " << to.op;
        }
}

TEST(EngineControl, LeverAngleOfNoOrderGivesNoPower) {
    Telegraph t;
    // Power belongs to exact angles and is not rounded to the nearest order: 119.99 gives 0
    // although 120 gives 0.6.
    for (float z : {45.0f, 119.99f, -60.001f, 180.0f, 30.0f}) {
        t.telegraph->setLever(z);
        EXPECT_EQ(t.telegraph->GetEngine(), 0) << z;
    }
}

TEST(EngineControl, MissingPivotIsNamedInTheLog) {
    test::World world;
    SceneObject::create("Telegraph")->addComponent<EngineControl>();
    world.step();
    EXPECT_TRUE(world.logged("no object named \"pivot\"")) << (world.log().empty() ? "" : world.log()[0].text);
}
