// The permission request: its status at return, and the check off Android.
#include <gtest/gtest.h>

#include "engine/services/PermissionBridge.h"
#include "game/ads/AndroidPermissions.h"
#include "support/World.h"

using namespace skipper;
using Packages::Advertisements::AndroidPermissions;
using Status = AndroidPermissions::PermissionStatus;

namespace {

// Checks the two entry points of the permission code against the platform layer beneath it. One
// test lets the request's answer come after the call has returned; the other swaps in a backend
// that refuses everything, so that a true result can only come from the check itself.
class NothingGranted final : public PermissionBackend {
public:
    void request(const std::vector<std::string>& permissions, Reply reply) override {
        for (auto& p : permissions) reply(p, Answer::DeniedForever);
    }
    bool isGranted(const std::string&) override { return false; }
};

TEST(AndroidPermissions, ARequestReturnsDeniedWhenTheAnswerComesLaterEvenForAGrantedPermission) {
    test::World world;
    // The premise: the permission is already held, so Denied below cannot mean a refusal.
    ASSERT_TRUE(PermissionBridge::isGranted(AndroidPermissions::STORAGE_PERMISSION));
    EXPECT_EQ(AndroidPermissions::RequestPermission(AndroidPermissions::STORAGE_PERMISSION), Status::Denied);
    world.step(2);  // the later answer lands in the request's own state; nothing else changes
    EXPECT_EQ(world.countLevel(LogLevel::Error), 0);
}

TEST(AndroidPermissions, OffAndroidTheCheckIsTrueWithoutAskingThePlatform) {
    // Where the platform has permissions, the check could depend on the backend and prove nothing
    // here.
    ASSERT_FALSE(PermissionBridge::platformHasPermissions());
    PermissionBridge::setBackend(std::make_unique<NothingGranted>());
    EXPECT_TRUE(AndroidPermissions::CheckPermission(AndroidPermissions::STORAGE_PERMISSION));
    EXPECT_TRUE(AndroidPermissions::CheckPermission(AndroidPermissions::VIBRATE_PERMISSION));
    // The backend is shared state, so the refusing one is taken out before another test runs.
    PermissionBridge::setBackend(nullptr);
}

}  // namespace
