// The graphics setting: kept in the progress store, chosen from the frame time when absent.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/presentation/GraphicsQuality.h"
#include "game/presentation/GraphicsSwitch.h"
#include "game/presentation/RenderScale.h"
#include "game/presentation/RenderScaleSwitch.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/World.h"

namespace {

using skipper::PreferenceStore;
using skipper::Renderer;
using skipper::RenderQuality;

class GraphicsSetting : public ::testing::Test {
protected:
    void TearDown() override {
        Renderer::instance().setQuality(RenderQuality::Low);
        Renderer::instance().setRenderScale(1.0f);
        if (auto* null = Renderer::instance().nullDevice()) null->setFullScaleCopied(false);
    }
    skipper::test::World world;
};

TEST_F(GraphicsSetting, RoundTripsThroughTheStoreAndTakesEffect) {
    EXPECT_EQ(GraphicsQuality::stored(), std::nullopt) << "a new store has no setting";
    for (RenderQuality q : {RenderQuality::High, RenderQuality::Low, RenderQuality::High}) {
        GraphicsQuality::set(q);
        EXPECT_EQ(Renderer::instance().quality(), q);
        world.reopenStore();
        EXPECT_EQ(GraphicsQuality::stored(), q);
    }
    EXPECT_EQ(PreferenceStore::getInt(ProgressKeys::kGraphicsQuality), 1);
}

TEST_F(GraphicsSetting, ATamperedValueIsReportedAndMeasuredAgain) {
    PreferenceStore::setInt(ProgressKeys::kGraphicsQuality, 7);
    world.clearLog();
    EXPECT_EQ(GraphicsQuality::stored(), std::nullopt);
    EXPECT_TRUE(world.logged("\"graphicsQuality\" is 7")) << "the warning names the key and the value";
    for (int bad : {0, 60, 101, -50, 1000000}) {
        PreferenceStore::setInt(ProgressKeys::kRenderScale, bad);
        world.clearLog();
        EXPECT_EQ(RenderScale::stored(), std::nullopt) << bad;
        EXPECT_TRUE(world.logged("\"renderScale\" is " + std::to_string(bad))) << bad;
    }
    // The next start measures it again, at full scale, and writes a step over it.
    GraphicsQuality::install();
    EXPECT_EQ(Renderer::instance().renderScale(), 1.0f);
    world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds + GraphicsQuality::kSampleSeconds) + 1.0f, 1 / 60.0f);
    EXPECT_EQ(RenderScale::stored(), 100);
}

TEST_F(GraphicsSetting, TheRenderScaleRoundTripsThroughTheStoreAndTakesEffect) {
    EXPECT_EQ(RenderScale::stored(), std::nullopt) << "a new store has none";
    for (int percent : {50, 85, 100, 70}) {
        RenderScale::set(percent);
        EXPECT_FLOAT_EQ(Renderer::instance().renderScale(), float(percent) / 100.0f);
        world.reopenStore();
        EXPECT_EQ(RenderScale::stored(), percent);
        EXPECT_EQ(RenderScale::current(), percent);
    }
    EXPECT_THROW(RenderScale::set(60), std::invalid_argument) << "only the steps";
    EXPECT_EQ(RenderScale::stored(), 70);
}

// The measured frame time predicts the others: a share of it fixed, the rest with the pixels,
// high a fifth dearer than low. The fullest picture that keeps 60 a second is chosen, keeping
// whatever is already given.
TEST_F(GraphicsSetting, AMeasurementChoosesTheFullestPictureThatHoldsSixtyFramesASecond) {
    using C = GraphicsQuality::Choice;
    const C highFull{RenderQuality::High, 100};
    struct Case {
        double meanMs;
        C measured;
        std::optional<RenderQuality> quality;
        std::optional<int> scale;
        C chosen;
    } cases[] = {
        {16.7, highFull, {}, {}, highFull},  // vsync at 60 Hz
        {18.0, highFull, {}, {}, highFull},  // the setting measured holds a little over the budget
        {18.3, highFull, {}, {}, {RenderQuality::High, 70}},
        // High at 70 % predicts 17.7 ms, 57 a second: the budget is 60.
        {19.5, highFull, {}, {}, {RenderQuality::Low, 100}},
        {21.0, highFull, {}, {}, {RenderQuality::Low, 100}},
        {23.0, highFull, {}, {}, {RenderQuality::Low, 70}},
        {25.0, highFull, {}, {}, {RenderQuality::Low, 50}},
        {28.0, highFull, {}, {}, {RenderQuality::Low, 50}},
        {100.0, highFull, {}, {}, {RenderQuality::Low, 50}},  // nothing holds: the plainest
        {18.25, {RenderQuality::Low, 100}, RenderQuality::Low, {}, {RenderQuality::Low, 70}},
        {100.0, highFull, RenderQuality::High, {}, {RenderQuality::High, 50}},
        {15.0, {RenderQuality::High, 50}, {}, 50, {RenderQuality::High, 50}},
        {25.0, {RenderQuality::High, 50}, {}, 50, {RenderQuality::Low, 50}},
        {20.0, highFull, RenderQuality::High, 85, {RenderQuality::High, 85}},  // both given: kept
        {40.0, {RenderQuality::High, 85}, {}, 85, {RenderQuality::Low, 85}},
    };
    for (const Case& c : cases) {
        const C got = GraphicsQuality::choose(c.meanMs / 1000.0, c.measured, c.quality, c.scale);
        EXPECT_EQ(got, c.chosen) << c.meanMs << " ms: got " << (got.quality == RenderQuality::High ? "high" : "low")
                                 << " at " << got.scalePercent;
    }
    EXPECT_NEAR(GraphicsQuality::predict(0.030, highFull, {RenderQuality::Low, 50}),
                0.030 / GraphicsQuality::kHighOverLow *
                    (GraphicsQuality::kFixedShare + (1 - GraphicsQuality::kFixedShare) * 0.25 +
                     GraphicsQuality::kScaledOverhead),
                1e-9);
    EXPECT_GT(GraphicsQuality::predict(0.030, highFull, {RenderQuality::High, 85}), 0.030)
        << "on llvmpipe a small step down costs more than it saves";
}

// A store from before the render scale: its graphics setting stands, the scale alone is measured.
TEST_F(GraphicsSetting, AStoredSettingWithoutAScaleMeasuresTheScaleAlone) {
    PreferenceStore::setInt(ProgressKeys::kGraphicsQuality, 0);
    GraphicsQuality::install();
    EXPECT_EQ(Renderer::instance().quality(), RenderQuality::Low) << "measured as it is played";
    EXPECT_FALSE(GraphicsQuality::measuringNow());
    EXPECT_TRUE(GraphicsQuality::measuringScaleNow());
    world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds + GraphicsQuality::kSampleSeconds) + 1.0f, 0.0183f);
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::Low);
    EXPECT_EQ(RenderScale::stored(), 70);
    EXPECT_FLOAT_EQ(Renderer::instance().renderScale(), 0.7f);
    EXPECT_FALSE(GraphicsQuality::measuringScaleNow());
}

TEST_F(GraphicsSetting, AFirstRunMeasuresItsFramesAndKeepsWhatTheyAllow) {
    struct Case {
        float frameSeconds;
        RenderQuality chosen;
    };
    for (const Case c : {Case{1 / 60.0f, RenderQuality::High}, Case{1 / 30.0f, RenderQuality::Low}}) {
        PreferenceStore::deleteAll();
        GraphicsQuality::install();
        EXPECT_EQ(Renderer::instance().quality(), RenderQuality::High) << "measured on high";
        EXPECT_EQ(Renderer::instance().renderScale(), 1.0f) << "at full scale";
        world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds) + 1.0f, c.frameSeconds);
        EXPECT_FALSE(PreferenceStore::hasKey(ProgressKeys::kGraphicsQuality)) << "not before the sample is whole";
        world.stepSeconds(float(GraphicsQuality::kSampleSeconds), c.frameSeconds);
        EXPECT_EQ(GraphicsQuality::stored(), c.chosen) << c.frameSeconds;
        EXPECT_EQ(Renderer::instance().quality(), c.chosen);
        EXPECT_EQ(RenderScale::stored(), c.chosen == RenderQuality::High ? 100 : 50) << "chosen with it";
        EXPECT_EQ(RenderScale::current(), *RenderScale::stored());
    }
    // Once stored, the next start takes it without measuring.
    GraphicsQuality::set(RenderQuality::High);
    GraphicsQuality::install();
    world.stepSeconds(5.0f, 1 / 10.0f);
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::High);
}

// Where full scale goes through a window-sized copy, the first run measures at 70 % (no more memory
// than it will likely keep) and chooses from what was measured there: frames that just hold 60 a
// second at 70 % keep high at 70 %, not at the full scale they would make of a measurement at 100.
TEST_F(GraphicsSetting, AFirstRunInALargeWindowMeasuresAtSeventyPercentAndChoosesFromThere) {
    PreferenceStore::deleteAll();
    GraphicsQuality::install(std::nullopt, std::nullopt, true, true);
    EXPECT_EQ(RenderScale::current(), GraphicsQuality::kCopiedMeasureScale) << "before the window, from its size";
    // The window comes after the start-up that installs the setting; its first frame shows what it is.
    Renderer::instance().nullDevice()->setFullScaleCopied(true);
    world.step(1);
    EXPECT_EQ(Renderer::instance().quality(), RenderQuality::High);
    EXPECT_EQ(RenderScale::current(), GraphicsQuality::kCopiedMeasureScale) << "from the first frame";
    world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds + GraphicsQuality::kSampleSeconds) + 1.0f, 1 / 60.0f);
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::High);
    EXPECT_EQ(RenderScale::stored(), 70);
    // A window guessed large that has its depth after all measures at full scale from its first frame.
    PreferenceStore::deleteAll();
    Renderer::instance().nullDevice()->setFullScaleCopied(false);
    GraphicsQuality::install(std::nullopt, std::nullopt, true, true);
    world.step(1);
    EXPECT_EQ(RenderScale::current(), 100);
}

// The menu's entry: a click switches, stores and relabels; a click while a first run is still
// measuring is the player's choice and stands.
TEST_F(GraphicsSetting, TheMenuEntrySwitchesStoresAndShowsTheSetting) {
    auto o = skipper::SceneObject::create("BtnGraphics");
    auto text = o->addComponent<skipper::Text>();
    auto entry = o->addComponent<GraphicsSwitch>();
    entry->label = text;
    GraphicsQuality::install();  // nothing stored: measuring, on high
    world.step();
    EXPECT_EQ(text->text, "Graphics: measuring\u2026") << "not High, which a slow machine would then flip to Low";
    entry->Toggle();
    EXPECT_EQ(text->text, "Graphics: Low");
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::Low);
    world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds + GraphicsQuality::kSampleSeconds) + 1.0f, 1 / 60.0f);
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::Low) << "a fast machine's measurement does not undo it";
    entry->Toggle();
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::High);
    EXPECT_EQ(text->text, "Graphics: High");
}

// A first run on a slow machine: the entry says it is measuring until the choice is made, then
// shows the choice.
TEST_F(GraphicsSetting, NewcomerTheMenuEntrySaysItIsMeasuringUntilTheChoiceIsMade) {
    auto o = skipper::SceneObject::create("BtnGraphics");
    auto text = o->addComponent<skipper::Text>();
    o->addComponent<GraphicsSwitch>()->label = text;
    GraphicsQuality::install();
    world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds) + 1.0f, 1 / 30.0f);
    EXPECT_EQ(text->text, "Graphics: measuring\u2026");
    world.stepSeconds(float(GraphicsQuality::kSampleSeconds), 1 / 30.0f);
    EXPECT_EQ(text->text, "Graphics: Low");
}

// The resolution entry beside it: each click steps down a scale and round again, stores it and
// relabels; while a first run measures it says so; the player's step stands against the
// measurement, which goes on choosing the graphics setting.
TEST_F(GraphicsSetting, TheResolutionEntryStepsStoresAndShowsTheScale) {
    auto o = skipper::SceneObject::create("BtnRenderScale");
    auto text = o->addComponent<skipper::Text>();
    auto entry = o->addComponent<RenderScaleSwitch>();
    entry->label = text;
    GraphicsQuality::install();
    world.step();
    EXPECT_EQ(text->text, "Resolution: measuring\u2026");
    const char* labels[] = {"Resolution: 85 %", "Resolution: 70 %", "Resolution: 50 %", "Resolution: 100 %",
                            "Resolution: 85 %"};
    for (const char* label : labels) {
        entry->Step();
        EXPECT_EQ(text->text, label);
    }
    EXPECT_EQ(RenderScale::stored(), 85);
    EXPECT_FLOAT_EQ(Renderer::instance().renderScale(), 0.85f);
    EXPECT_TRUE(GraphicsQuality::measuringNow()) << "the graphics setting is still to be chosen";
    world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds + GraphicsQuality::kSampleSeconds) + 1.0f, 1 / 30.0f);
    EXPECT_EQ(RenderScale::stored(), 85) << "a slow machine's measurement does not undo the player's step";
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::Low);
    EXPECT_EQ(text->text, "Resolution: 85 %");
}

}  // namespace
