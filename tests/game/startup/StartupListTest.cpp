// The start-up lists: every type described next to its class is registered by its layer's or
// folder's line, under its own name and module, and running the lists again changes nothing.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/EngineStartup.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/startup/RegisterGame.h"

namespace {

namespace fs = std::filesystem;
using skipper::TypeInfo;
using skipper::TypeRegistry;

// `module` holds the top folder the scan found the line in, "engine" or "game", and is compared
// with the registry's own module; `file` serves only to label a failure.
struct Described {
    std::string name, module, file;
};

// Every SKIPPER_TYPE(T, "Name") of engine/ and game/.
std::vector<Described> describedTypes() {
    std::vector<Described> found;
    for (const char* side : {"engine", "game"}) {
        // The source tree is read while the test runs, so it must be present at
        // SKIPPER_SOURCE_DIR; only .cpp files count.
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SKIPPER_SOURCE_DIR) / side)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            for (std::string text; std::getline(in, text);) {
                // SKIPPER_TYPE(T, "Name") {
                if (!text.starts_with("SKIPPER_TYPE(")) continue;
                // With no comma the inner find gives npos, so this one does too; `open + 1` then
                // wraps to 0 and may still find a quote, which is why both ends are checked.
                const size_t open = text.find('"', text.find(','));
                const size_t close = text.find('"', open + 1);
                if (open == std::string::npos || close == std::string::npos) continue;
                // For `SKIPPER_TYPE(Cars, "Cars") {` the quotes sit at 19 and 24, so four
                // characters from 20 are taken.
                found.push_back({text.substr(open + 1, close - open - 1), side,
                                 fs::relative(entry.path(), SKIPPER_SOURCE_DIR).string()});
            }
        }
    }
    return found;
}

TEST(StartupList, EveryDescribedTypeIsRegisteredUnderItsNameAndModule) {
    const auto described = describedTypes();
    ASSERT_GT(described.size(), 80u) << "the scan found too few descriptions to mean anything";
    for (const Described& d : described) {
        SCOPED_TRACE(d.file);
        const TypeInfo* t = TypeRegistry::find(d.name);
        // A non-fatal failure and `continue` let one run report every missing type, and keep the
        // null pointer from being read below.
        if (!t) {
            ADD_FAILURE() << d.name << " is described but on no start-up list";
            continue;
        }
        EXPECT_TRUE(t->defined) << d.name << " is known only from its use, not from its description";
        EXPECT_EQ(t->module, d.module) << d.name;
    }
}

TEST(StartupList, RunningTheListsAgainChangesNothing) {
    // Rows are copied strings, so later registry changes cannot alter `before`; a duplicate type,
    // an extra field or a changed order makes them differ.
    const auto snapshot = [] {
        std::vector<std::string> rows;
        for (const TypeInfo* t : TypeRegistry::all())
            rows.push_back(t->name + " " + t->module + " " + std::to_string(t->fields.size()) + " " +
                           std::to_string(t->operations.size()) + " " + std::to_string(t->declaredInterfaces.size()));
        return rows;
    };
    // The lists must have run already, or the calls below would add rows.
    const auto before = snapshot();
    skipper::registerEngine();
    registerGame();
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
