/*
 * Fixes the conventions of Transform: angles in degrees, an unturned object facing +z, and world
 * poses composed through the chain of parents. The tests set local or world values on a few
 * objects and compare the results within a small tolerance. Rotations are compared as quaternions,
 * because several sets of angles can describe the same turn. The last test reads a world pose
 * before it changes anything above it, since only a pose already read could have gone stale.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "support/World.h"

using namespace skipper;

namespace {
// Compares each axis with a tolerance, as sines, cosines and quaternion products leave small
// rounding errors.
void expectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(TransformConventions, PositiveAnglesTurnClockwiseLookingAlongTheAxis) {
    skipper::test::World world;
    auto o = SceneObject::create("o");
    o->transform().setEulerAngles({0, 90, 0});
    expectVec(o->transform().forward(), {1, 0, 0});  // heading 90 faces +x
    o->transform().setEulerAngles({30, 0, 0});
    EXPECT_LT(o->transform().forward().y, 0) << "positive pitch looks down";
}

TEST(TransformConventions, EulerRoundTripInZXYOrder) {
    skipper::test::World world;
    auto o = SceneObject::create("o");
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 350, 0}, {80, 45, 10}, {0, 0, 270}, {350, 180, 5}};
    for (glm::vec3 e : cases) {
        o->transform().setLocalEulerAngles(e);
        glm::vec3 back = o->transform().localEulerAngles();
        glm::quat q1 = Transform::quatFromEuler(e), q2 = Transform::quatFromEuler(back);
        // The absolute value is needed because q and -q are the same rotation, for which the dot
        // product is -1.
        EXPECT_GT(std::abs(glm::dot(q1, q2)), 0.9999f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // z applies first, then x, then y.
    glm::quat q = Transform::quatFromEuler({90, 90, 0});
    // The pitch of 90 takes +z to -y, and the heading about y then leaves it there. With the
    // heading first, +z would go to +x and the pitch about x would leave it at +x.
    expectVec(q * glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
}

TEST(TransformConventions, ReparentingKeepsWorldOrLocalPose) {
    skipper::test::World world;
    auto ferry = SceneObject::create("ferry");
    ferry->transform().setPosition({10, 0, 0});
    ferry->transform().setEulerAngles({0, 90, 0});
    auto car = SceneObject::create("car");
    car->transform().setPosition({10, 0, 5});
    // Keeping the world pose means a new local one: under a parent turned by 90, the offset (0, 0,
    // 5) becomes (-5, 0, 0).
    car->setParent(ferry, true);
    expectVec(car->transform().position(), {10, 0, 5});
    ferry->transform().setPosition({20, 0, 0});
    expectVec(car->transform().position(), {20, 0, 5});
    auto box = SceneObject::create("box");
    box->transform().setLocalPosition({0, 0, 1});
    // The local offset (0, 0, 1) is kept and now read in the ferry's frame, whose +z points along
    // world +x.
    box->setParent(ferry, false);
    expectVec(box->transform().position(), glm::vec3(20, 0, 0) + glm::vec3(1, 0, 0));
}

TEST(TransformConventions, DeltaAngleIsTheShorterSignedTurn) {
    struct Case {
        float from, to, turn;
    };
    // A half turn comes out as +180, not -180. Whole turns drop out: from 720 to 45 is -675, and
    // adding 720 gives 45.
    for (Case c : {Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{90, 90, 0}, Case{-170, 170, -20},
                   Case{720, 45, 45}, Case{45, -315, 0}}) {
        EXPECT_NEAR(Transform::deltaAngle(c.from, c.to), c.turn, 1e-4f) << c.from << " to " << c.to;
    }
}

TEST(TransformConventions, KeptWorldPoseFollowsEveryChangeAbove) {
    skipper::test::World world;
    auto ferry = SceneObject::create("ferry");
    auto deck = SceneObject::create("deck", ferry);
    auto car = SceneObject::create("car", deck);
    car->transform().setLocalPosition({0, 0, 2});
    deck->transform().setLocalPosition({0, 1, 0});
    expectVec(car->transform().position(), {0, 1, 2});  // read once: kept from here
    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec3 carAt;
    };
    auto other = SceneObject::create("other");
    other->transform().setPosition({100, 0, 0});
    // The steps build on one another, so their order matters. After the turn the car is at 10 + 2
    // = 12 on x; doubling the deck's scale makes that 10 + 4 = 14; halving the car's own offset
    // brings it back to 12.
    const Step steps[] = {
        {"the root moves",
         [&] {
             ferry->transform().setPosition({10, 0, 0});
         },
         {10, 1, 2}},
        {"the root turns",
         [&] {
             ferry->transform().setEulerAngles({0, 90, 0});
         },
         {12, 1, 0}},
        {"the middle scales",
         [&] {
             deck->transform().setLocalScale({2, 2, 2});
         },
         {14, 1, 0}},
        {"the car itself moves",
         [&] {
             car->transform().setLocalPosition({0, 0, 1});
         },
         {12, 1, 0}},
        {"the middle changes parent, keeping its local pose", [&] { deck->setParent(other, false); }, {100, 1, 2}},
        {"the middle leaves its parent", [&] { deck->setParent({}, false); }, {0, 1, 2}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        expectVec(car->transform().position(), s.carAt);
        // The matrix's translation column must agree with position().
        expectVec(glm::vec3(car->transform().localToWorld()[3]), s.carAt);
        // Read twice, the same: nothing stale was kept.
        expectVec(car->transform().position(), s.carAt);
    }
    // Undoes the turn and scale left by the steps, so that the rotation set next is the only one
    // in the chain.
    ferry->transform().setEulerAngles({0, 0, 0});
    deck->setParent(ferry, false);
    deck->transform().setLocalScale({1, 1, 1});
    const glm::quat turn = Transform::quatFromEuler({0, 90, 0});
    ferry->transform().setRotation(turn);
    EXPECT_GT(std::abs(glm::dot(car->transform().rotation(), turn)), 0.9999f);
    expectVec(car->transform().forward(), {1, 0, 0});
}
