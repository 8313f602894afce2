// The mark sensors, the bow/stern detector and the water trigger.
#include "CargoFixture.h"
#include "game/cargo/CheckFerryHelper.h"
#include "game/cargo/WaterFail.h"
#include "game/cargo/WincounPlus.h"

using namespace cargo_test;

namespace {
// The tables below fill these by position, so reordering the members would change what their rows
// mean.
struct Flags {
    bool left, right, centre, front, back;
};
}  // namespace

// The tests call the sensors' handlers directly, which fixes the order of contacts exactly. The
// world is stepped only where a start-up, a per-frame result or a physics step matters.
class Sensors : public Cargo {
protected:
    Handle<WincounPlus> sensor(Flags f) {
        auto s = make("Sensor", "Untagged", true, ferry)->addComponent<WincounPlus>();
        s->WC = wc;
        s->LeftMark = f.left;
        s->RightMark = f.right;
        s->CenterMark = f.centre;
        s->FrontMark = f.front;
        s->BackMark = f.back;
        return s;
    }
    // Each call makes a new object, so an enter and its exit may come from different ones; only
    // the tag can tie them together.
    Handle<BoxCollider> other(const std::string& tag) { return trigger(make("Other", tag)); }
};

TEST_F(Sensors, EachMarkAddsTwentyButTheCentreAndEveryExitTakesTwenty) {
    build(1);
    // The values are changes to WinCount. With all five marks, registering adds 4 x 20 = 80
    // because the centre adds nothing, while leaving takes 5 x 20 = 100.
    const struct {
        Flags flags;
        int onRegister, onExit;
    } cases[] = {
        {{true, false, false, false, false}, 20, -20}, {{false, true, false, false, false}, 20, -20},
        {{false, false, true, false, false}, 0, -20},  {{false, false, false, true, false}, 20, -20},
        {{false, false, false, false, true}, 20, -20}, {{true, true, true, true, true}, 80, -100},
    };
    auto berth = berthTriggers[0];
    for (auto c : cases) {
        wc->WinCount = 0;
        setMarks(false, false, false, false, false);
        auto s = sensor(c.flags);
        s->onTriggerStay(*berth);
        EXPECT_EQ(wc->WinCount, c.onRegister);
        EXPECT_TRUE(s->zashel);
        EXPECT_EQ(wc->LeftMark, c.flags.left);
        EXPECT_EQ(wc->CenterMark, c.flags.centre);
        EXPECT_EQ(wc->BackMark, c.flags.back);
        s->onTriggerStay(*berth);
        EXPECT_EQ(wc->WinCount, c.onRegister) << "registered once";
        s->onTriggerExit(*berth);
        // With no frame stepped, the raw sum is still there to check: 80 - 100 = -20. A step would
        // clamp it to 0.
        EXPECT_EQ(wc->WinCount, c.onRegister + c.onExit);
        EXPECT_FALSE(s->zashel);
        EXPECT_FALSE(wc->LeftMark || wc->RightMark || wc->CenterMark || wc->FrontMark || wc->BackMark);
    }
}

TEST_F(Sensors, FourEdgeSensorsGiveEightyShownAsAHundredAndFiveDock) {
    build(1);
    auto berth = berthTriggers[0];
    // Four separate sensors with one edge mark apiece give 4 x 20 = 80. The next frame shows that
    // as 100, although the centre is still missing.
    for (Flags f : {Flags{true, false, false, false, false}, Flags{false, true, false, false, false},
                    Flags{false, false, false, true, false}, Flags{false, false, false, false, true}})
        sensor(f)->onTriggerStay(*berth);
    EXPECT_EQ(wc->WinCount, 80);
    world.step();
    EXPECT_EQ(wc->Winpercent->text, "Accuracy: 100");
    wc->onTriggerStay(*berth);
    EXPECT_FALSE(wc->prichalil) << "four marks never dock";
    // The centre adds nothing to the count, so only its mark can make the difference between this
    // contact and the refused one above.
    sensor({false, false, true, false, false})->onTriggerStay(*berth);
    wc->onTriggerStay(*berth);
    EXPECT_TRUE(wc->prichalil);
}

TEST_F(Sensors, AForeignExitFlipsTheSensorSoTheBerthIsIgnoredUntilTheNextExit) {
    build(1);
    auto s = sensor({true, false, false, true, false});
    wc->WinCount = 50;
    s->onTriggerStay(*other("Cars"));
    EXPECT_FALSE(s->zashel) << "only berths register";
    // An exit toggles zashel whatever the tag, and takes 20 for each mark the sensor carries,
    // registered or not: 50 - 2 x 20 = 10.
    s->onTriggerExit(*other("Cars"));
    EXPECT_TRUE(s->zashel);
    EXPECT_EQ(wc->WinCount, 10);
    EXPECT_FALSE(wc->LeftMark);
    s->onTriggerStay(*berthTriggers[0]);
    EXPECT_FALSE(wc->LeftMark) << "ignored while flipped";
    // The second exit toggles zashel back to false, and only then can a berth register again.
    s->onTriggerExit(*berthTriggers[0]);
    s->onTriggerStay(*berthTriggers[0]);
    EXPECT_TRUE(wc->LeftMark && wc->FrontMark);
}

TEST_F(Sensors, ABerthSwitchedOffUnderARegisteredSensorCountsAsLeft) {
    build(1);
    wc->prichal[0]->setActive(true);
    auto s = sensor({false, false, false, true, false});
    auto keep = sensor({true, false, false, false, false});
    auto water = other("Sea");
    s->onTriggerStay(*berthTriggers[0]);
    keep->onTriggerStay(*berthTriggers[0]);
    world.step();
    ASSERT_TRUE(wc->FrontMark && wc->LeftMark);
    // Both sensors have registered, for 40. This exit takes 20 and clears keep's flag, which
    // leaves 20 for the switched-off berth to take through s.
    keep->onTriggerExit(*water);  // an exit while registered clears it once, not again below
    wc->prichal[0]->setActive(false);
    world.step(3);  // at least one physics step
    EXPECT_FALSE(wc->FrontMark);
    EXPECT_FALSE(s->zashel);
    // A second exit on keep would toggle its flag back to true. The count could not reveal that,
    // because the per-frame clamp raises a negative value to 0.
    EXPECT_FALSE(keep->zashel);
    EXPECT_EQ(wc->WinCount, 0);
    wc->prichal[1]->setActive(true);
    s->onTriggerStay(*berthTriggers[1]);
    EXPECT_TRUE(wc->FrontMark) << "the next berth registers afresh";
}

TEST_F(Sensors, TheFirstEndToArriveDecidesTheMarkerSet) {
    build(1);
    auto helper = make("Detector")->addComponent<CheckFerryHelper>();
    // The detector is given no WinColl here; it finds the scene's own during this first step.
    world.step();
    EXPECT_EQ(helper->winColl.get(), wc.get());
    auto bow = other(SceneNames::kTagFrontMark), stern = other(SceneNames::kTagBackMark);
    const struct {
        Handle<BoxCollider> first, second;
        bool bowFirst;
        const char* line;
    } cases[] = {{bow, stern, true, "WinColl.FrontFeryy = true;"}, {stern, bow, false, "WinColl.FrontFeryy = false;"}};
    // Both cases share one detector, so the second works only if the first has released
    // firstArrival. It also shows the flag being overwritten from true to false.
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        world.clearLog();
        helper->onTriggerEnter(*other("Port"));
        EXPECT_FALSE(helper->firstArrival) << "other tags decide nothing";
        helper->onTriggerEnter(*c.first);
        // The other end arrives while firstArrival is set, so it changes neither the flag nor the
        // log.
        helper->onTriggerEnter(*c.second);
        EXPECT_EQ(WinColl::FrontFeryy, c.bowFirst);
        EXPECT_EQ(world.countLogged("WinColl.FrontFeryy"), 1);
        EXPECT_TRUE(world.logged(c.line));
        // The flag alone moves no markers; WinColl picks the set at its next staying contact, and
        // a trigger that is no berth will do.
        wc->onTriggerStay(*other("Sea"));
        EXPECT_EQ(wc->FerrysDots[0].get(), (c.bowFirst ? wc->FrontFerryDots : wc->BackFerryDots)[0].get());
        helper->onTriggerExit(*other("Port"));
        EXPECT_TRUE(helper->firstArrival);
        // The end that leaves need not be the one that arrived first: either mark's exit readies
        // the detector for a new arrival.
        helper->onTriggerExit(*c.second);
        EXPECT_FALSE(helper->firstArrival);
        EXPECT_TRUE(world.logged("EXIT FERRY"));
        EXPECT_EQ(WinColl::FrontFeryy, c.bowFirst) << "the flag keeps its value";
    }
}

TEST_F(Sensors, TheFlagIsClassWideAndOutlivesTheScene) {
    build(1);
    WinColl::FrontFeryy = true;
    // The reset discards the scene but not the static flag, so a test that depends on the flag's
    // value can't rely on a fresh build to clear it.
    skipper::Engine::reset();
    build(2);
    EXPECT_TRUE(WinColl::FrontFeryy);
    wc->onTriggerStay(*other("Sea"));
    EXPECT_EQ(wc->FerrysDots[2].get(), wc->FrontFerryDots[2].get());
}

TEST_F(Sensors, OnlyACarEnteringTheWaterTriggerLoses) {
    build(1);
    auto water = make("Sea", SceneNames::kTagWater)->addComponent<WaterFail>();
    water->GM = gm;
    for (const char* tag : {"Untagged", "Port", "FrontMark"}) {
        water->onTriggerEnter(*other(tag));
        EXPECT_FALSE(gm->popupLose->activeSelf()) << tag;
    }
    // The car comes last because losing stops time and leaves the popup open, which would spoil
    // the checks on the other tags.
    water->onTriggerEnter(*other(SceneNames::kTagCars));
    EXPECT_TRUE(gm->popupLose->activeSelf());
    EXPECT_EQ(skipper::Time::timeScale(), 0);
}
