/*
 * Pairs a fixed-size image object with device buffers that come and go. Each object takes a serial
 * and enters a table of weak pointers, through which a texture's serial or a name leads back to
 * it; the destructor takes the entry out again. Buffers are made on demand, and the generation
 * stored beside their id tells whether that id still belongs to the current device.
 */
#include "engine/render/RenderTarget.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace skipper {

namespace {
std::unordered_map<uint32_t, std::weak_ptr<RenderTarget>>& live() {
    // Never destroyed: a target kept in a static may go at exit after this table would.
    static auto* m = new std::unordered_map<uint32_t, std::weak_ptr<RenderTarget>>();
    return *m;
}
uint32_t nextSerial = 1;
}  // namespace

std::shared_ptr<RenderTarget> RenderTarget::create(int width, int height, std::string name) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("RenderTarget: size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is not positive");
    std::shared_ptr<RenderTarget> t(new RenderTarget(width, height, std::move(name)));
    live()[t->serial_] = t;
    return t;
}

RenderTarget::RenderTarget(int width, int height, std::string name)
    : width_(width), height_(height), name_(std::move(name)), serial_(nextSerial++) {}

RenderTarget::~RenderTarget() {
    try {
        release();
    } catch (const std::exception&) {
        // Only while a view draws into it, which no destructor can meet; the device frees it at the end.
    }
    live().erase(serial_);
}

std::shared_ptr<RenderTarget> RenderTarget::find(uint32_t serial) {
    auto it = live().find(serial);
    return it == live().end() ? nullptr : it->second.lock();
}

std::shared_ptr<RenderTarget> RenderTarget::findNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    std::shared_ptr<RenderTarget> newest;
    // The table has no order, so the highest serial decides between targets of the same name.
    for (auto& [serial, weak] : live())
        if (auto t = weak.lock(); t && t->name_ == name && (!newest || t->serial_ > newest->serial_)) newest = t;
    return newest;
}

bool RenderTarget::isCreated() const {
    // After a device swap the generations differ, so a nonzero id from the old device counts as
    // not created.
    return deviceTarget_ != 0 && deviceGeneration_ == Renderer::instance().deviceGeneration();
}

void RenderTarget::create() {
    if (isCreated()) return;
    Renderer& r = Renderer::instance();
    // If this throws, both fields keep their values and isCreated() stays false, so the next use
    // tries again.
    deviceTarget_ = r.device().createRenderTarget(width_, height_);
    deviceGeneration_ = r.deviceGeneration();
}

void RenderTarget::release() {
    // An id from a replaced device is only forgotten: on the current device the same number could
    // belong to another target.
    if (isCreated()) Renderer::instance().device().releaseRenderTarget(deviceTarget_);
    deviceTarget_ = 0;
    deviceGeneration_ = 0;
}

uint32_t RenderTarget::deviceTarget() {
    create();
    return deviceTarget_;
}

RenderTargetInfo RenderTarget::info() { return Renderer::instance().device().renderTargetInfo(deviceTarget()); }

}  // namespace skipper
