// The log's own sinks hold lines back until the end of the frame; an error goes out at once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/World.h"

using namespace skipper;

namespace {
// Opens the file afresh on each call, so it sees only what has reached the file by then. A file
// that does not exist reads as empty.
std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(Log, FileLinesWaitForTheFramesEndAndAnErrorTakesThemOutAtOnce) {
    test::World world;
    const auto path = world.dir() / "run.log";
    const int sink = Log::addFileSink(path.string());
    Log::info("SET FerrysDots 1");
    // The markup tags are stripped on the way to the file, which gets only "slow frame".
    Log::warning("<b>slow</b> frame");
    EXPECT_EQ(contents(path), "") << "held back within the frame";
    world.step(1);
    EXPECT_EQ(contents(path), "info: SET FerrysDots 1\nwarning: slow frame\n");
    Log::info("SET FerrysDots 2");
    Log::error("the ramp is stuck");
    EXPECT_EQ(contents(path),
              "info: SET FerrysDots 1\nwarning: slow frame\ninfo: SET FerrysDots 2\nerror: the ramp is stuck\n")
        << "an error takes what came before it along";
    // No frame follows this line, so only the removal of the sink can bring it into the file.
    Log::info("last words");
    Log::removeSink(sink);
    EXPECT_NE(contents(path).find("info: last words\n"), std::string::npos) << "a sink that goes writes what it held";
}
