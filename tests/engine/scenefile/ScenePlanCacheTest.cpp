// A scene file loaded again uses the plan checked the first time, unless a file it came from
// changed: then it is read and checked again, its faults reported as on a first load.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/ui/Text.h"
#include "support/World.h"

using namespace skipper;
namespace fs = std::filesystem;

namespace {

struct ScenePlanCacheTest : ::testing::Test {
    test::World world;
    fs::path dir = world.dir();

    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << text;
    }
    // The texts of the objects named "Sign", as the file gives them now.
    std::vector<std::string> signs() {
        for (SceneObject* o : Scene::objects()) SceneObject::destroy(Handle<SceneObject>(o));
        Engine::flushDestroyed();
        SceneFile::addFile(dir / "level.json");
        std::vector<std::string> out;
        for (SceneObject* o : Scene::objects())
            if (o->name() == "Sign") out.push_back(o->getComponent<Text>()->text);
        std::sort(out.begin(), out.end());
        return out;
    }
};

std::string sign(const std::string& text, int id = 1, const std::string& extra = "") {
    return R"({"objects": [{"id": )" + std::to_string(id) +
           R"(, "name": "Sign", "components": [{"type": "Text", "fields": {"text": ")" + text + R"("}}]})" + extra +
           "]}";
}

// Each file of a scene, edited in place (same size, so a stamp of size alone would miss it).
TEST_F(ScenePlanCacheTest, AnEditedFileIsReadAgainAndAnUnchangedOneIsNot) {
    const fs::path level = dir / "level.json", part = dir / "parts" / "part.json", prop = dir / "props" / "Sign.json";
    auto writeAll = [&](const std::string& a, const std::string& b, const std::string& c) {
        write(level, R"({"include": ["parts/part.json"], "objects": [
          {"id": 1, "name": "Sign", "components": [{"type": "Text", "fields": {"text": ")" +
                         a + R"("}}]},
          {"id": 2, "prefab": "props/Sign.json"}]})");
        write(part, sign(b, 10));
        write(prop, sign(c));
    };
    writeAll("A1", "B1", "C1");
    EXPECT_EQ(signs(), (std::vector<std::string>{"A1", "B1", "C1"}));
    const auto first = SceneReader::parseFile(level);
    EXPECT_EQ(SceneReader::parseFile(level), first) << "nothing changed: the plan is kept";
    struct Edit {
        const char* what;
        std::vector<std::string> texts;
    };
    for (const Edit& e : {Edit{"the scene's own file", {"A2", "B1", "C1"}},
                          Edit{"an included file", {"A2", "B2", "C1"}}, Edit{"a prefab", {"A2", "B2", "C2"}}}) {
        SCOPED_TRACE(e.what);
        writeAll(e.texts[0], e.texts[1], e.texts[2]);
        EXPECT_EQ(signs(), e.texts);
    }
    EXPECT_NE(SceneReader::parseFile(level), first);
}

// A prefab is the first scene folder's that has it: one that appears in an earlier folder takes over.
TEST_F(ScenePlanCacheTest, APrefabThatAppearsInAnEarlierFolderTakesOver) {
    const fs::path other = dir / "other";
    setenv("SKIPPER_SCENES_DIR", other.c_str(), 1);
    write(other / "props" / "Sign.json", sign("from the scenes folder"));
    write(dir / "level.json", R"({"objects": [{"id": 2, "prefab": "props/Sign.json"}]})");
    EXPECT_EQ(signs(), std::vector<std::string>{"from the scenes folder"});
    write(dir / "props" / "Sign.json", sign("beside the level"));
    EXPECT_EQ(signs(), std::vector<std::string>{"beside the level"});
    unsetenv("SKIPPER_SCENES_DIR");
}

// A kept plan never stands in for a file that broke or went.
TEST_F(ScenePlanCacheTest, AFileBrokenOrGoneAfterALoadFailsAsOnAFirstLoad) {
    write(dir / "level.json", sign("fine"));
    EXPECT_EQ(signs(), std::vector<std::string>{"fine"});
    write(dir / "level.json", sign("fine", 1, R"(, {"id": 1, "name": "Twin"})"));
    EXPECT_THROW(
        {
            try {
                SceneFile::addFile(dir / "level.json");
            } catch (const SceneLoadError& e) {
                EXPECT_NE(std::string(e.what()).find("duplicate id 1"), std::string::npos) << e.what();
                throw;
            }
        },
        SceneLoadError);
    fs::remove(dir / "level.json");
    EXPECT_THROW(SceneFile::addFile(dir / "level.json"), SceneLoadError);
}

}  // namespace
