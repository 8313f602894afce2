#pragma once
// The common base of the framework's objects (update interfaces, lifetime interfaces, timers).
// Interfaces derive from it virtually, so an object that implements several of them has one
// identity: one hash code, one address to compare, one shared owner.
#include <cstdint>
#include <memory>

namespace Packages {

class FrameworkObject : public std::enable_shared_from_this<FrameworkObject> {
public:
    virtual ~FrameworkObject() = default;

    // The key under which the time manager files the object. Identity-based unless overridden;
    // distinct objects may share a key (and then share a bucket).
    virtual int32_t GetHashCode() const;
};

}  // namespace Packages
