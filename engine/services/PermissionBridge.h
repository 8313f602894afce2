#pragma once
// Runtime permissions of the platform: ask for a list of them (the answers come later, on the main
// thread, one per name: granted, denied, or denied for ever) and test one.
//
// The desktop has no runtime permissions: its backend grants every request on the next frame and
// reports every permission as granted. A phone build installs its own backend (see
// DesktopPermissions for the shape); answers it gets on another thread go through `post`.
//
// On Android, SDL2's SDL_AndroidRequestPermission(name) blocks until the player answers, so the
// backend runs it on a worker thread per request and replies from there (the service hands the
// answer to the main thread). SDL2 does not tell "never ask again" apart: after a refusal the
// backend asks the activity's shouldShowRequestPermissionRationale(name) through JNI
// (SDL_AndroidGetJNIEnv, SDL_AndroidGetActivity); false means denied for ever. isGranted is the
// activity's checkSelfPermission(name) == PERMISSION_GRANTED, also through JNI.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skipper {

struct PermissionCallbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedForever;  // and the system will not ask again
};

class PermissionBackend {
public:
    enum class Answer { Granted, Denied, DeniedForever };
    using Reply = std::function<void(const std::string& permission, Answer)>;

    virtual ~PermissionBackend() = default;
    // Must call `reply` once per name, from any thread, at any later time.
    virtual void request(const std::vector<std::string>& permissions, Reply reply) = 0;
    virtual bool isGranted(const std::string& permission) = 0;
    // Called once a frame on the main thread.
    virtual void frame() {}
};

class PermissionBridge {
public:
    // The callbacks run on the main thread, in a later frame, guarded like every call into game code.
    static void requestPermissions(const std::vector<std::string>& permissions, PermissionCallbacks callbacks);
    static bool isGranted(const std::string& permission);
    // Whether the running platform has runtime permissions at all.
    static constexpr bool platformHasPermissions() {
#ifdef __ANDROID__
        return true;
#else
        return false;
#endif
    }

    // Null: the desktop backend. Answers still owed by the old one are dropped.
    static void setBackend(std::unique_ptr<PermissionBackend> backend);
    // Hands an answer to the main thread; safe from any thread.
    static void post(std::function<void()> onMainThread);
};

// Grants each request on the frame after it was made; every permission counts as granted.
class DesktopPermissions final : public PermissionBackend {
public:
    void request(const std::vector<std::string>& permissions, Reply reply) override;
    bool isGranted(const std::string&) override { return true; }
    void frame() override;

private:
    std::vector<std::function<void()>> owed_;
};

}  // namespace skipper
