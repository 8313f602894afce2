/*
 * Passes permission requests to a replaceable backend and brings its answers back to the main
 * thread. Replies, which may come from another thread, go into posted under a lock; serviceFrame
 * takes them out and calls the game through Engine::guarded. Each entry carries the generation it
 * belongs to, and setBackend raises that number so that old answers are skipped.
 */
#include "engine/services/PermissionBridge.h"

#include <mutex>

#include "engine/core/Engine.h"

namespace skipper {

namespace {
struct PermissionService final : Subsystem {
    std::string_view place() const override { return "services"; }
    std::unique_ptr<PermissionBackend> backend = std::make_unique<DesktopPermissions>();
    unsigned generation = 0;
    std::mutex lock;  // guards `posted` only: backends may answer from their own threads
    std::vector<std::pair<unsigned, std::function<void()>>> posted;

    void serviceFrame(float) override {
        // Runs before the queue is taken, so what the desktop backend answers now is delivered in
        // this same frame.
        backend->frame();
        std::vector<std::pair<unsigned, std::function<void()>>> now;
        {
            std::lock_guard<std::mutex> g(lock);
            now.swap(posted);
        }
        // Runs with the lock released: a callback may call post or setBackend, which take it
        // again, and one thread must not lock a std::mutex twice.
        for (auto& [gen, call] : now)
            if (gen == generation) Engine::guarded(nullptr, "a permission answer", call);
    }
};

PermissionService& service() { return Engine::joined<PermissionService>(); }
}  // namespace

void PermissionBridge::requestPermissions(const std::vector<std::string>& permissions, PermissionCallbacks callbacks) {
    PermissionService& s = service();
    const unsigned gen = s.generation;
    s.backend->request(permissions,
                       [&s, gen, callbacks](const std::string& permission, PermissionBackend::Answer answer) {
                           const auto& cb = answer == PermissionBackend::Answer::Granted  ? callbacks.granted
                                            : answer == PermissionBackend::Answer::Denied ? callbacks.denied
                                                                                          : callbacks.deniedForever;
                           if (!cb) return;
                           std::lock_guard<std::mutex> g(s.lock);
                           s.posted.emplace_back(gen, [cb, permission] { cb(permission); });
                       });
}

bool PermissionBridge::isGranted(const std::string& permission) { return service().backend->isGranted(permission); }

void PermissionBridge::setBackend(std::unique_ptr<PermissionBackend> backend) {
    PermissionService& s = service();
    // Replaced before the lock is taken, so a backend whose destructor waits for a worker thread
    // that is still replying does not block that thread.
    s.backend = backend ? std::move(backend) : std::make_unique<DesktopPermissions>();
    std::lock_guard<std::mutex> g(s.lock);
    ++s.generation;
    s.posted.clear();
}

void PermissionBridge::post(std::function<void()> onMainThread) {
    PermissionService& s = service();
    std::lock_guard<std::mutex> g(s.lock);
    s.posted.emplace_back(s.generation, std::move(onMainThread));
}

void DesktopPermissions::request(const std::vector<std::string>& permissions, Reply reply) {
    for (const std::string& p : permissions) owed_.push_back([reply, p] { reply(p, Answer::Granted); });
}

void DesktopPermissions::frame() {
    // A reply that leads to a further request adds to owed_, not to the list being walked.
    auto now = std::move(owed_);
    owed_.clear();
    for (auto& answer : now) answer();
}

}  // namespace skipper
