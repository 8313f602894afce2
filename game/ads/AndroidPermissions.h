#pragma once
// Asks the platform for a runtime permission and tests one. The answer to a request comes later
// and only lands in that request's own state, so a request returns Denied unless the platform
// answered during the call. Off Android every permission counts as granted.
#include <string>

namespace Packages::Advertisements {

class AndroidPermissions {
public:
    static constexpr const char* STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* NETWORK_STATE_PERMISSION = "android.permission.ACCESS_NETWORK_STATE";
    static constexpr const char* WIFI_STATE_PERMISSION = "android.permission.ACCESS_WIFI_STATE";
    static constexpr const char* VIBRATE_PERMISSION = "android.permission.VIBRATE";
    static constexpr const char* READ_PHONE_STATE_PERMISSION = "android.permission.READ_PHONE_STATE";
    static constexpr const char* WRITE_EXTERNAL_STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";

    enum class PermissionStatus { Granted = 0, Denied = 1, DeniedForever = 2 };

    static PermissionStatus RequestPermission(const std::string& permission);
    static bool CheckPermission(const std::string& permission);
};

}  // namespace Packages::Advertisements
