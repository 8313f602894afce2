// The graphics setting: kept in the progress store, chosen from the frame time when absent.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/presentation/GraphicsQuality.h"
#include "game/presentation/GraphicsSwitch.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/World.h"

namespace {

using skipper::PreferenceStore;
using skipper::Renderer;
using skipper::RenderQuality;

class GraphicsSetting : public ::testing::Test {
protected:
    void TearDown() override { Renderer::instance().setQuality(RenderQuality::Low); }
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
        world.stepSeconds(float(GraphicsQuality::kWarmUpSeconds) + 1.0f, c.frameSeconds);
        EXPECT_FALSE(PreferenceStore::hasKey(ProgressKeys::kGraphicsQuality)) << "not before the sample is whole";
        world.stepSeconds(float(GraphicsQuality::kSampleSeconds), c.frameSeconds);
        EXPECT_EQ(GraphicsQuality::stored(), c.chosen) << c.frameSeconds;
        EXPECT_EQ(Renderer::instance().quality(), c.chosen);
    }
    // Once stored, the next start takes it without measuring.
    GraphicsQuality::set(RenderQuality::High);
    GraphicsQuality::install();
    world.stepSeconds(5.0f, 1 / 10.0f);
    EXPECT_EQ(GraphicsQuality::stored(), RenderQuality::High);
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

}  // namespace
