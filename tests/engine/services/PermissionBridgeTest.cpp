// The permission bridge: answers come on a later frame through the callback of their kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/PermissionBridge.h"
#include "support/World.h"

using namespace skipper;
using skipper::test::World;

namespace {

// A platform that refuses: the first name for good, the others once.
class RefusingPermissions final : public PermissionBackend {
public:
    // Answers before it returns, the hardest case for the bridge, which must still hold the
    // answers back until a frame. For a.READ and a.WRITE it gives DeniedForever, then Denied.
    void request(const std::vector<std::string>& permissions, Reply reply) override {
        for (size_t i = 0; i < permissions.size(); ++i)
            reply(permissions[i], i == 0 ? Answer::DeniedForever : Answer::Denied);
    }
    bool isGranted(const std::string&) override { return false; }
};

struct Heard {
    std::vector<std::string> lines;
    PermissionCallbacks callbacks() {
        // The order of the initialisers decides which answer each callback hears: granted, denied,
        // denied forever. The callbacks hold this object's address, so it must outlive the last
        // answer.
        return {[this](const std::string& p) { lines.push_back("granted " + p); },
                [this](const std::string& p) { lines.push_back("denied " + p); },
                [this](const std::string& p) { lines.push_back("denied forever " + p); }};
    }
};

class PermissionBridgeTest : public ::testing::Test {
protected:
    // The backend is static and would outlive the test; removing it keeps the refusals out of the
    // next one.
    void TearDown() override { PermissionBridge::setBackend(nullptr); }
    World world;
    Heard heard;
};

TEST_F(PermissionBridgeTest, TheDesktopGrantsEveryNameOnTheNextFrame) {
    PermissionBridge::requestPermissions({"a.READ", "a.WRITE"}, heard.callbacks());
    EXPECT_TRUE(heard.lines.empty()) << "the answer never comes inside the request";
    world.step(1);
    // One call per name, in the order the names were asked for.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"granted a.READ", "granted a.WRITE"}));
    world.step(3);
    EXPECT_EQ(heard.lines.size(), 2u) << "each name is answered once";
    EXPECT_TRUE(PermissionBridge::isGranted("a.READ"));
}

TEST_F(PermissionBridgeTest, AnswersOfAnyKindReachTheirOwnCallbackOnTheMainThreadInAFrame) {
    PermissionBridge::setBackend(std::make_unique<RefusingPermissions>());
    PermissionBridge::requestPermissions({"a.READ", "a.WRITE"}, heard.callbacks());
    EXPECT_TRUE(heard.lines.empty()) << "even an answer given at once waits for a frame";
    world.step(1);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"denied forever a.READ", "denied a.WRITE"}));
    // The query goes to the backend too, which is why the name the desktop granted is refused
    // here.
    EXPECT_FALSE(PermissionBridge::isGranted("a.READ"));
}

}  // namespace
