// Scene files made to hurt: each ends in exit status 2 and a message naming the file and the place,
// never a crash, a hang or a blow-up of memory.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "support/RunSkipper.h"

namespace fs = std::filesystem;
using skipper::test::runSkipper;

namespace {

std::string nested(const std::string& key, int depth) {
    return "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"Text\", \"fields\": {\n\"" + key +
           "\": " + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "}}]}]}";
}

std::string meshed(const std::string& mesh) {
    return "{\"objects\": [{\"id\": 1, \"name\": \"A\", \"components\": [{\"type\": \"MeshRenderer\", \"fields\": "
           "{\n\"mesh\": " +
           mesh + "}}]}]}";
}

// One case: `setup` fills an empty scratch folder, then `file` is loaded from it. Every string in
// `fragments` has to appear in the program's output and none in `absent` may.
struct Hostile {
    const char* name;
    std::string file;  // loaded with --scene-file, relative to the scratch folder unless absolute
    std::function<void(const fs::path&)> setup;
    std::vector<std::string> fragments;
    std::vector<std::string> absent = {};
};

// Creates the parent folders first, so a path such as sub/h.json works. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before the program is started.
void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(HostileSceneFile, EndsInStatus2WithTheFileAndThePlace) {
    const std::vector<Hostile> cases = {
        {"a number beyond a double",
         "h.json",
         [](const fs::path& d) {
             put(d / "h.json",
                 "{\"objects\": [\n{\"id\": 1, \"name\": \"A\", \"transform\": {\"position\": [1e400, 0, 0]}}]}");
         },
         {"h.json:2:", "invalid JSON", "1e400"}},
        {"nested 50,000 deep",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", nested("text", 50000)); },
         {"h.json:2:", "nested deeper than 1000 levels"}},
        {"nested 5,000 deep in a field",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", nested("text", 5000)); },
         {"h.json:2:", "nested deeper than 1000 levels"}},
        {"a ferry 1e9 long",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", meshed("{\"shape\": \"ferry\", \"length\": 1e9}")); },
         {"h.json:2:", "MeshRenderer.mesh", "length", "within"}},
        {"a quay of a billion fenders",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", meshed("{\"shape\": \"quay\", \"size\": [6e9, 3, 10]}")); },
         {"h.json:2:", "MeshRenderer.mesh", "size", "within"}},
        {"a quay wider than an int can count",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", meshed("{\"shape\": \"quay\", \"size\": [3e38, 3, 10]}")); },
         {"h.json:2:", "size", "within"}},
        {"includes that fan out",
         "h.json",
         [](const fs::path& d) {
             // Each of f0 to f10 includes the next file eight times, so 13 small files on disk
             // unfold to 8^11, about 8.6 billion, inclusions of f11. The load can only end quickly
             // if the count is checked while the includes are being followed.
             for (int k = 0; k < 11; ++k) {
                 std::string next = "\"f" + std::to_string(k + 1) + ".json\"";
                 std::string list = next;
                 for (int i = 1; i < 8; ++i) list += ", " + next;
                 put(d / ("f" + std::to_string(k) + ".json"), "{\"include\": [" + list + "], \"objects\": []}");
             }
             put(d / "f11.json", "{\"objects\": []}");
             put(d / "h.json", "{\"include\": [\"f0.json\"], \"objects\": []}");
         },
         {"f", ".json:1:", "more than 256 files"}},
        {"prefabs that fan out",
         "h.json",
         [](const fs::path& d) {
             // Each of p0 to p5 has a root and eight placements of the next prefab, ids 2 to 9,
             // all children of object 1. The leaf p6 would therefore appear 8^6 = 262,144 times,
             // far above the limit of 20000 objects.
             for (int k = 0; k < 6; ++k) {
                 std::string objects = "{\"id\": 1, \"name\": \"R\"}";
                 for (int i = 2; i < 10; ++i)
                     objects += ", {\"id\": " + std::to_string(i) + ", \"prefab\": \"p" + std::to_string(k + 1) +
                                ".json\", \"parent\": 1}";
                 put(d / ("p" + std::to_string(k) + ".json"), "{\"objects\": [" + objects + "]}");
             }
             put(d / "p6.json", "{\"objects\": [{\"id\": 1, \"name\": \"Leaf\"}]}");
             put(d / "h.json", "{\"objects\": [{\"id\": 1, \"prefab\": \"p0.json\"}]}");
         },
         {"p", ".json:1:", "more than 20000 objects"}},
        {"an include of a device",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", "{\"include\": [\n\"/dev/zero\"]}"); },
         {"h.json:2:", "\"/dev/zero\" is refused"}},
        {"an include through a link out of the folders",
         "h.json",
         [](const fs::path& d) {
             // The name itself looks harmless and lies in the scene's own folder; only resolving
             // the link shows the target outside, so the message must give both the name and the
             // target.
             fs::create_symlink("/dev/zero", d / "zero.json");
             put(d / "h.json", "{\"include\": [\n\"zero.json\"]}");
         },
         {"h.json:2:", "\"zero.json\" is refused", "/dev/zero", "outside the scene folders"}},
        {"an include that climbs out",
         "sub/h.json",
         [](const fs::path& d) {
             // The scene is in sub, so its parent folder is already outside. The included file
             // exists and is a valid scene, which leaves its location as the only ground for
             // refusal.
             put(d / "secret.json", "{\"objects\": []}");
             put(d / "sub/h.json", "{\"include\": [\n\"../secret.json\"]}");
         },
         {"h.json:2:", "\"../secret.json\" is refused", "secret.json lies outside the scene folders"}},
        {"an include of a folder",
         "h.json",
         [](const fs::path& d) {
             // The folder carries the .json extension, so the refusal has to come from what the
             // path is and not from its name.
             fs::create_directories(d / "adir.json");
             put(d / "h.json", "{\"include\": [\n\"adir.json\"]}");
         },
         {"h.json:2:", "adir.json is not a regular file"}},
        {"an include of a huge file",
         "h.json",
         [](const fs::path& d) {
             // resize_file needs an existing file, hence the empty one first. Growing it to 5 MiB
             // passes the 4 MiB limit without writing that much text.
             put(d / "big.json", "");
             fs::resize_file(d / "big.json", 5u << 20);
             put(d / "h.json", "{\"include\": [\n\"big.json\"]}");
         },
         {"h.json:2:", "big.json is larger than 4 MiB"}},
        {"includes that add up to too much",
         "h.json",
         [](const fs::path& d) {
             // The padding is whitespace that JSON allows, so each file is valid and, at just over
             // 3 MiB, below the limit for a single file. Six includes come to about 18 MiB against
             // a total of 16, so reading the same file again has to count again.
             std::string big = "{\"objects\": [], \"include\": []" + std::string(3u << 20, ' ') + "}";
             std::string list = "\"big.json\"";
             for (int i = 0; i < 5; ++i) list += ", \"big.json\"";
             put(d / "big.json", big);
             put(d / "h.json", "{\"include\": [\n" + list + "]}");
         },
         {"h.json:2:", "more than 16 MiB of files read"}},
        {"an include of a file that is not a scene",
         "h.json",
         [](const fs::path& d) {
             // The error may give the file and line, but it must not quote what the file holds:
             // both the text and its first character are listed as absent.
             put(d / "notes.json", "password=hunter2\n");
             put(d / "h.json", "{\"include\": [\"notes.json\"]}");
         },
         {"notes.json:1:", "invalid JSON"},
         {"hunter2", "'p'"}},
        {"a device as the scene", "/dev/zero", [](const fs::path&) {}, {"/dev/zero is not a regular file"}},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since nearly all of them write their own h.json and
        // leftovers could satisfy another case's include.
        skipper::test::ScratchDir dir;
        c.setup(dir.path());
        // An absolute name is passed on unchanged, which is how the device case reaches its path.
        const std::string file = fs::path(c.file).is_absolute() ? c.file : (dir.path() / c.file).string();
        auto r = runSkipper("--headless --frames 1 --prefs " + dir.prefs() + " --scene-file " + file);
        EXPECT_EQ(r.status, 2) << r.output;
        for (auto& f : c.fragments) EXPECT_NE(r.output.find(f), std::string::npos) << r.output << "\n  lacks: " << f;
        for (auto& f : c.absent) EXPECT_EQ(r.output.find(f), std::string::npos) << r.output << "\n  shows: " << f;
    }
}

// Copies of the prefab Piece.json at one spot.
std::string pile(int copies) {
    std::string objects;
    // Ids run from 10 upwards, so no two placements share one: pile(3) gives 10, 11 and 12. The
    // comma goes before every entry but the first.
    for (int i = 0; i < copies; ++i)
        objects += std::string(i ? ",\n" : "") + "{\"id\": " + std::to_string(10 + i) +
                   ", \"prefab\": \"Piece.json\", \"name\": \"Piece\", \"transform\": {\"position\": [0, 1, 0]}}";
    return "{\"objects\": [\n" + objects + "]}";
}

// `components` is the whole JSON array, brackets included.
std::string piece(const std::string& components) {
    return "{\"objects\": [{\"id\": 1, \"name\": \"Piece\", \"components\": " + components + "}]}";
}

// With `alike` every plane is 100 wide and all can share one mesh; otherwise widths run 100, 101,
// 102 and so on, making each mesh different. Each plane has 1024 * 1024 = 1,048,576 cells, so two
// different ones fit under 2,500,000 and a third does not.
std::string planes(int count, bool alike) {
    std::string objects;
    for (int i = 0; i < count; ++i)
        objects += std::string(i ? ",\n" : "") + "{\"id\": " + std::to_string(10 + i) +
                   ", \"name\": \"Plane\", \"components\": [{\"type\": \"MeshRenderer\", \"fields\": {\"mesh\": "
                   "{\"shape\": \"plane\", \"size\": [" +
                   std::to_string(alike ? 100 : 100 + i) + ", 100], \"cells\": [1024, 1024]}}}]}";
    return "{\"objects\": [\n" + objects + "]}";
}

// What a scene costs to build is bounded before anything is built: bodies, colliders and mesh
// cells past the limits are refused with the file and the place, in a moment, not after minutes
// and gigabytes. Many objects sharing one mesh cost one mesh.
TEST(HostileSceneFile, CostsPastTheLimitsAreRefusedBeforeAnythingIsBuilt) {
    // One collider for each body keeps 4,001 copies well under the collider limit, so only the
    // body limit can be the one reported.
    const std::string body = R"([{"type": "RigidBody"}, {"type": "BoxCollider"}])";
    // Three colliders and no body: 3,333 copies make 9,999 and the 3,334th brings 10,002. Counted
    // in order, the 10,001st is the second BoxCollider of the last copy, the type the message is
    // expected to name.
    const std::string walls = R"([{"type": "BoxCollider"}, {"type": "BoxCollider"}, {"type": "SphereCollider"}])";
    // The setups capture `body` and `walls` by reference, so both strings must be declared before
    // the cases and outlive them.
    const std::vector<Hostile> cases = {
        {"4,001 bodies from one prefab",
         "h.json",
         [&](const fs::path& d) {
             put(d / "Piece.json", piece(body));
             put(d / "h.json", pile(4001));
         },
         {"h.json:", "more than 4000 bodies in one scene", "RigidBody"}},
        {"10,002 colliders",
         "h.json",
         [&](const fs::path& d) {
             put(d / "Piece.json", piece(walls));
             put(d / "h.json", pile(3334));
         },
         {"h.json:", "more than 10000 colliders in one scene", "BoxCollider"}},
        {"five planes of 1024 by 1024 cells",
         "h.json",
         [](const fs::path& d) { put(d / "h.json", planes(5, false)); },
         {"h.json:", "MeshRenderer.mesh", "the scene's mesh cells come to more than 2500000"}},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        skipper::test::ScratchDir dir;
        c.setup(dir.path());
        auto r = runSkipper("--headless --frames 1 --prefs " + dir.prefs() + " --scene-file " +
                            (dir.path() / c.file).string());
        EXPECT_EQ(r.status, 2) << r.output;
        for (auto& f : c.fragments) EXPECT_NE(r.output.find(f), std::string::npos) << r.output << "\n  lacks: " << f;
    }
    skipper::test::ScratchDir dir;
    // The counterpart that must load: counted one by one, 400 planes would come to about 419
    // million cells, but as a single shared mesh they cost 1,048,576 and stay within the limit.
    put(dir.path() / "h.json", planes(400, true));
    auto r = runSkipper("--headless --frames 2 --prefs " + dir.prefs() + " --scene-file " +
                        (dir.path() / "h.json").string());
    EXPECT_EQ(r.status, 0) << "400 planes of one shape are one mesh: " << r.output;
}

}  // namespace
