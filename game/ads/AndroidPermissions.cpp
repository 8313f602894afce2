/*
 * Wraps the permission bridge in two static calls. A request hands over three callbacks that write
 * to one shared status, then returns what that status holds at that moment.
 */
#include "game/ads/AndroidPermissions.h"

#include <memory>

#include "engine/services/PermissionBridge.h"

namespace Packages::Advertisements {

AndroidPermissions::PermissionStatus AndroidPermissions::RequestPermission(const std::string& permission) {
    // Shared ownership keeps the status alive for a callback that runs after this function has
    // returned; a reference to a local would dangle.
    auto status = std::make_shared<PermissionStatus>(PermissionStatus::Denied);
    skipper::PermissionCallbacks callbacks;
    callbacks.granted = [status](const std::string&) { *status = PermissionStatus::Granted; };
    callbacks.denied = [status](const std::string&) { *status = PermissionStatus::Denied; };
    callbacks.deniedForever = [status](const std::string&) { *status = PermissionStatus::DeniedForever; };
    skipper::PermissionBridge::requestPermissions({permission}, callbacks);
    return *status;
}

bool AndroidPermissions::CheckPermission(const std::string& permission) {
    if constexpr (!skipper::PermissionBridge::platformHasPermissions()) return true;
    return skipper::PermissionBridge::isGranted(permission);
}

}  // namespace Packages::Advertisements
