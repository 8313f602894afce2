// What a first-time skipper is told on the way in: the accuracy panel's guidance from afar, the
// arrow and its distance, the map of the bay, and the first level's hints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HarbourFixture.h"
#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "game/cargo/BayMap.h"
#include "game/cargo/BerthPointer.h"
#include "game/cargo/DockingGuide.h"
#include "game/cargo/FirstHints.h"
#include "game/piloting/EngineControl.h"
#include "game/piloting/WheelControl.h"

using cargo_test::Harbour;
using skipper::Scene;

TEST(NewcomerGuideLine, SaysWhatToCorrect) {
    struct Case {
        DockingGuide::Approach a;
        const char* says;
    };
    const Case cases[] = {
        {{0.4f, 90, 0.5f, 1, 3}, "Heading good \u00b7 on the line"},
        {{4, 60, 8.2f, 1, 3}, "Turn 8\u00b0 right \u00b7 4.0 m right of the line"},
        {{-22, 140, -15, -1, 6}, "Turn 15\u00b0 left \u00b7 22 m left of the line"},
        // Against the quay beside the slot, stopped: move, do not stop again.
        {{6, 20, 0, 1, 0.1f}, "Beside the slot: back off and come 6.0 m left"},
        {{-9, 20, 3, -1, 0.1f}, "Beside the slot: back off and come 9.0 m right"},
        // Still closing in, it is told how to steer, not yet to move along.
        {{6, 20, 0, 1, 1.5f}, "Heading good \u00b7 6.0 m right of the line"},
        // Lying in the slot.
        {{1, 2, 0.5f, 1, 0.1f}, "Heading good \u00b7 on the line"},
    };
    for (const Case& c : cases) EXPECT_EQ(DockingGuide::Line(c.a), c.says);
}

class NewcomerApproach : public Harbour {
protected:
    std::string guide() const { return Scene::find("GuideText")->getComponent<skipper::Text>()->text; }
    bool panelShown() const { return bool(Scene::find(SceneNames::kAccuracyPanel)); }
    // The ferry at a point of berth n's axes (x along the quay, z out to sea), bow toward the quay
    // turned by `turn` degrees (positive to starboard).
    void lieAt(int n, float across, float along, float turn) {
        skipper::Transform& b = berth(n);
        wc->transform().setPosition(b.position() + b.right() * across + b.forward() * along);
        wc->transform().setEulerAngles({0, b.eulerAngles().y + 180 + turn, 0});
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        world.step(2);
    }
};

// From 150 m off the quay the panel shows and tells, in the ferry's own left and right, how the bow
// must turn and where the ferry lies off the slot's line; stopped against the quay beside the slot
// it says which way to move.
TEST_F(NewcomerApproach, ThePanelGuidesFrom150Metres) {
    start(2);
    lieAt(2, 0, 160 + halfLength, 0);
    EXPECT_FALSE(panelShown()) << "beyond 150 m";
    // Bow in, 10 m to the berth's +x: with the bow toward the quay that is the ferry's left.
    lieAt(2, 10, 120, 0);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(guide(), "Heading good \u00b7 10 m left of the line");
    lieAt(2, 0, 100, 12);
    EXPECT_EQ(guide(), "Turn 12\u00b0 left \u00b7 on the line") << "bow turned 12 to starboard must come back left";
    // Stern first the bow points out to sea: the quay end is the stern, and its left is the berth's -x.
    {
        skipper::Transform& b = berth(2);
        wc->transform().setPosition(b.position() + b.right() * 10.0f + b.forward() * 100.0f);
        wc->transform().setEulerAngles({0, b.eulerAngles().y, 0});
        world.step(2);
        EXPECT_EQ(guide(), "Heading good \u00b7 10 m right of the line");
    }
    // Pressed against the quay, 8 m beside the slot, stopped.
    lieAt(2, -8, halfLength + 0.5f, 0);
    EXPECT_EQ(guide(), "Beside the slot: back off and come 8.0 m left");
    EXPECT_FALSE(Scene::find(SceneNames::kRampHintText)) << "no \"stop to dock\" to a ferry stopped off the slot";
    lieAt(2, 0, 60, 0);
    EXPECT_TRUE(Scene::find(SceneNames::kRampHintText)) << "back on the line, the ramp's line returns";
}

// The arrow points along the water toward the active berth, its face turned to the camera, so it
// never shows end-on, and the distance stands beside it on the screen.
TEST_F(NewcomerApproach, TheArrowLiesFlatTowardTheBerthWithItsDistance) {
    start(1);
    auto arrow = Scene::find(SceneNames::kArrow);
    auto label = Scene::find("BerthDistanceText")->getComponent<skipper::Text>();
    const float headings[] = {0, 90, 180, 270};
    for (float h : headings) {
        wc->transform().setEulerAngles({0, h, 0});
        world.step(2);
        const glm::vec3 ferry = wc->transform().position();
        glm::vec3 to = wc->forST - ferry;
        to.y = 0;
        const glm::vec3 pointing = arrow->transform().forward();
        EXPECT_NEAR(pointing.y, 0, 1e-3) << "flat, at heading " << h;
        EXPECT_GT(glm::dot(pointing, glm::normalize(to)), 0.999f) << "toward the berth, at heading " << h;
        // Its face turns to the camera at least as well as a flat arrow's would.
        const glm::vec3 toCamera = glm::normalize(Scene::find("Main Camera")->transform().position() -
                                                  arrow->transform().position());
        EXPECT_GE(glm::dot(arrow->transform().up(), toCamera), toCamera.y - 1e-3f) << "at heading " << h;
        EXPECT_GE(arrow->transform().up().y, 0) << "never upside down";
        EXPECT_EQ(label->text, BerthPointer::Distance(glm::length(to)));
    }
    EXPECT_EQ(label->text, "280 m") << "level 1 starts 280 m off berth 1";
    EXPECT_EQ(BerthPointer::Distance(7.24f), "7.2 m");
    EXPECT_EQ(BerthPointer::Distance(9.97f), "10 m") << "rounded before the choice of tenths";
}

// Wherever the arrow shows, its distance reads clear of the corner view and the controls along the
// bottom, and on the screen: at level 1's start the berth lies astern and the arrow sits between the
// ramp buttons.
TEST_F(NewcomerApproach, TheDistanceStandsClearOfTheControlsAndOnTheScreen) {
    start(1);
    auto pointer = Scene::find(SceneNames::kArrow)->getComponent<BerthPointer>();
    const float start = wc->transform().eulerAngles().y;
    for (float turn : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, 180.0f}) {
        wc->transform().setEulerAngles({0, start + turn, 0});
        world.step(2);
        if (!pointer->tag->owner().activeInHierarchy()) continue;  // behind the camera
        const skipper::Rect t = pointer->tag->screenRect();
        EXPECT_GE(t.y, 0) << "turned " << turn;
        EXPECT_LE(t.yMax(), float(skipper::Screen::height())) << "turned " << turn;
        for (const auto& clear : pointer->keepClearOf) {
            if (!clear->owner().activeInHierarchy()) continue;
            const skipper::Rect c = clear->screenRect();
            const bool overlaps = t.x < c.xMax() && c.x < t.xMax() && t.y < c.yMax() && c.y < t.yMax();
            EXPECT_FALSE(overlaps) << "over " << clear->owner().name() << ", turned " << turn;
        }
    }
}

// The map is the corner's first view: it draws the ferry, the active berth and every solid; M and
// its button swap it for the camera view, which rests under it.
TEST_F(NewcomerApproach, TheMapShowsTheBayAndSwapsWithTheCameraView) {
    start(1);
    auto map = Scene::findObjectOfType<BayMap>();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->shown) << "the first view a newcomer sees";
    auto overview = Scene::find("OverviewCamera")->getComponent<skipper::Camera>();
    EXPECT_FALSE(overview->enabled());
    // Every quay and hazard with a solid collider is on it, none of the ferry's own parts or the cars.
    int quays = 0;
    for (const auto& c : Scene::findObjectsOfType<skipper::Collider>()) {
        if (c->isTrigger || c->owner().compareTag(SceneNames::kTagCars)) continue;
        bool ferrys = false;
        for (auto o = c->owner().parent(); o && !ferrys; o = o->parent()) ferrys = o.get() == &wc->owner();
        if (ferrys || &c->owner() == &wc->owner()) continue;
        const glm::vec3 p = c->owner().transform().transformPoint(c->center);
        if (p.y < -8) continue;  // the sea bed's
        bool listed = false;
        for (const auto& f : map->solids()) listed = listed || glm::length(f.centre - glm::vec2(p.x, p.z)) < 2;
        EXPECT_TRUE(listed) << c->owner().name() << " at " << p.x << ", " << p.z;
        quays += c->owner().name() == SceneNames::kNamePort;
    }
    EXPECT_GE(quays, 5);
    // It is drawn inside the corner: the active berth's slot in its colour, the ferry on top.
    const skipper::Rect corner = Scene::find("OverviewView")->getComponent<skipper::RectTransform>()->screenRect();
    int fills = 0;
    for (const auto& cmd : skipper::Gui::commands())
        if (cmd.kind == skipper::GuiDrawCommand::Kind::Fill) ++fills;
    EXPECT_GT(fills, quays + 5);
    const glm::vec2 ferryAt = map->toGui({wc->transform().position().x, wc->transform().position().z});
    EXPECT_GT(ferryAt.x, corner.x);
    EXPECT_LT(ferryAt.x, corner.x + corner.width);

    world.input().keyDown(skipper::Key::M);
    world.step();
    world.input().keyUp(skipper::Key::M);
    world.step();
    EXPECT_FALSE(map->shown);
    EXPECT_TRUE(overview->enabled()) << "the camera view is back";
    tap("BtnMap");
    EXPECT_TRUE(map->shown);
    tap("BtnCamera");
    EXPECT_FALSE(map->shown) << "VIEW goes to the camera views";
}

// The hints: one at a time, gone when done or dismissed, never back, and stored with the progress.
TEST_F(NewcomerApproach, TheFirstLevelsHintsComeOneAtATimeAndNeverAgain) {
    start(1);
    auto hint = [&] {
        auto t = Scene::find("HintText");
        return t ? t->getComponent<skipper::Text>()->text : std::string();
    };
    EXPECT_EQ(hint(), FirstHints::Words(FirstHints::Telegraph));
    tap("BtnSlowR");
    world.step();
    EXPECT_EQ(hint(), FirstHints::Words(FirstHints::Wheel)) << "doing what it says ends a hint";
    tap("BtnHintOk");
    EXPECT_EQ(hint(), FirstHints::Words(FirstHints::ArrowAndMap));
    EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kHintsDone), 2);
    // In the start berth's range the ramp's hint comes; lowering the ramp ends it.
    placeOff(1, 60, false);
    world.step(2);
    EXPECT_EQ(hint(), FirstHints::Words(FirstHints::Ramp));
    tap("BtnRampBack");
    world.step();
    EXPECT_EQ(hint(), "") << "the car's hint waits for the docking";
    EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kHintsDone), 4);

    // Docked, the car's hint; left standing, it goes after a while and the crossing's comes later.
    ASSERT_TRUE(creepIn(1, false));
    EXPECT_EQ(hint(), FirstHints::Words(FirstHints::Car));
    world.stepSeconds(FirstHints::kLinger + 1);
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(skipper::PreferenceStore::getInt(ProgressKeys::kHintsDone), 5);

    // The next level's start shows none of the first five again; dismissed all, none ever.
    start(2);
    EXPECT_EQ(hint(), "");
    skipper::PreferenceStore::setInt(ProgressKeys::kHintsDone, 99);  // tampered: reads as all done
    start(3);
    EXPECT_EQ(FirstHints::Done(), int(FirstHints::Count));
    EXPECT_EQ(hint(), "");
}

// A ferry brought in on the keys alone docks with the approach's hints still waiting: they are past,
// and the car's hint comes.
TEST_F(NewcomerApproach, DockedOnTheKeysTheApproachsHintsMakeWayForTheCars) {
    start(1);
    tap("BtnRampBack");
    placeOff(1, 4, false);
    ASSERT_TRUE(creepIn(1, false));
    world.step(2);
    ASSERT_TRUE(Scene::find("HintText"));
    EXPECT_EQ(Scene::find("HintText")->getComponent<skipper::Text>()->text, FirstHints::Words(FirstHints::Car));
}

// A player who won levels before the hints existed is not taught level 1 again.
TEST_F(NewcomerApproach, AWinnerBeforeTheHintsSeesNone) {
    skipper::PreferenceStore::setInt(ProgressKeys::levelStars(1), 2);
    start(1);
    EXPECT_FALSE(Scene::find("HintPanel"));
    EXPECT_EQ(FirstHints::Done(), int(FirstHints::Count));
}
