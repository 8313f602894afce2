// The level's look chosen from "levelCurrent": levels 1 to 5 as the scene is, 6 to 10 one look each.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SeaSurface.h"
#include "engine/render/Sky.h"
#include "game/presentation/Atmosphere.h"
#include "game/presentation/AtmosphereLook.h"
#include "game/vocabulary/ProgressKeys.h"
#include "support/World.h"

using namespace skipper;

namespace {

// The order carries meaning: the entry at index i belongs to level 6 + i, and the same index sets
// the colours each look is given below.
const char* kLooks[] = {"Dusk", "Fog", "RainFront", "Night", "Squall"};

struct Harbour {
    test::World world;
    Handle<Sky> sky;
    Handle<Light> sun;
    Handle<SeaSurface> sea;
    std::vector<Handle<SceneObject>> looks;

    explicit Harbour(int level) {
        // The level is stored before the Atmosphere exists, because the look is chosen from it.
        PreferenceStore::setInt(ProgressKeys::kLevelCurrent, level);
        // Glass by day, as the palette defines it at every load.
        auto panes = Material::named("testPanes");
        panes->color = {0.5f, 0.6f, 0.7f, 1};
        panes->lit = true;
        Engine::beginBatch();
        auto env = SceneObject::create("Environment");
        sky = env->addComponent<Sky>();
        sun = env->addComponent<Light>();
        sea = env->addComponent<SeaSurface>();
        auto atmosphere = SceneObject::create("Atmosphere")->addComponent<Atmosphere>();
        for (int i = 0; i < 5; ++i) {
            // Each look gets values that identify it by index. "Night" is index 3, so its sky has
            // red 0.3, its sea green 0.3 and its sun 0.5 + 0.3 = 0.8.
            auto look = SceneObject::create(kLooks[i], atmosphere->object());
            auto l = look->addComponent<AtmosphereLook>();
            l->skyTop = {0.1f * float(i), 0, 0, 1};
            l->seaDeep = {0, 0.1f * float(i), 0, 1};
            l->sunIntensity = 0.5f + 0.1f * float(i);
            if (std::string(kLooks[i]) == "Night") l->windows = {Material::named("testPanes")};
            // The looks start switched off, so an active one was switched on by the Atmosphere.
            look->setActive(false);
            looks.push_back(look);
        }
        atmosphere->looks = looks;
        Engine::endBatch();
        world.step();
    }
    // Joins the names of the active looks, so two at once would give a string like "DuskFog" and
    // fail the comparison, and none gives an empty one.
    std::string shown() const {
        std::string s;
        for (auto& l : looks)
            if (l->activeSelf()) s += l->name();
        return s;
    }
};

}  // namespace

TEST(Atmosphere, LevelsSixToTenEachShowTheirOwnLook) {
    struct Case {
        int level;
        const char* look;
    };
    // Level 11 wraps round to the first look, and levels up to 5 show none.
    for (Case c : {Case{0, ""}, Case{1, ""}, Case{5, ""}, Case{6, "Dusk"}, Case{8, "RainFront"}, Case{10, "Squall"},
                   Case{11, "Dusk"}}) {
        Harbour h(c.level);
        EXPECT_EQ(h.shown(), c.look) << "level " << c.level;
    }
}

TEST(Atmosphere, ALookRecolorsSkySunAndSea) {
    {
        // A level without a look comes first: it shows that the sky's own green is above 0, so the
        // 0 expected at level 9 can come only from the look.
        Harbour h(3);
        EXPECT_GT(h.sky->top.g, 0);  // every look has none
        EXPECT_FLOAT_EQ(h.sun->intensity, 1);
    }
    Harbour h(9);  // "Night", the fourth look
    EXPECT_FLOAT_EQ(h.sky->top.r, 0.3f);
    EXPECT_FLOAT_EQ(h.sky->top.g, 0);
    EXPECT_FLOAT_EQ(h.sea->deepColor.g, 0.3f);
    EXPECT_FLOAT_EQ(h.sun->intensity, 0.8f);
}

TEST(Atmosphere, AtNightTheWindowsItNamesGlowUnlit) {
    struct Case {
        int level;
        bool glowing;
    };
    // Level 6 has a look that names no windows, so its panes must stay as they are by day. At
    // level 9 the colour is compared with a default look's windowLight, which the fixture leaves
    // unchanged.
    for (Case c : {Case{3, false}, Case{6, false}, Case{9, true}}) {
        Harbour h(c.level);
        auto panes = Material::find("testPanes");
        EXPECT_EQ(!panes->lit, c.glowing) << "level " << c.level;
        EXPECT_EQ(panes->color == AtmosphereLook{}.windowLight, c.glowing) << "level " << c.level;
    }
}
