#pragma once
// The time manager's map from a hash code to its bucket: open addressing over a power-of-two table,
// so that the lookup made before every call of a pass is a multiply, a shift and a probe or two.
// Keys are never removed, which is what keeps it this simple. Growing moves the buckets, so hold
// no reference to one across anything that may register.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Packages::TimeManagement {

template <class Bucket>
class BucketMap {
public:
    Bucket* find(int32_t key) {
        if (slots_.empty()) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.bucket;
        }
    }
    // The key must not be present yet.
    Bucket& insert(int32_t key) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        ++size_;
        return place(key, Bucket{});
    }

private:
    struct Slot {
        int32_t key = 0;
        bool used = false;
        Bucket bucket;
    };

    size_t mask() const { return slots_.size() - 1; }
    size_t home(int32_t key) const { return size_t((uint32_t(key) * 2654435769u) >> (32 - bits_)); }
    Bucket& place(int32_t key, Bucket&& bucket) {
        size_t i = home(key);
        while (slots_[i].used) i = (i + 1) & mask();
        slots_[i].key = key;
        slots_[i].used = true;
        slots_[i].bucket = std::move(bucket);
        return slots_[i].bucket;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        bits_ = old.empty() ? 4 : bits_ + 1;
        slots_ = std::vector<Slot>(size_t(1) << bits_);
        for (Slot& s : old)
            if (s.used) place(s.key, std::move(s.bucket));
    }

    std::vector<Slot> slots_;
    size_t size_ = 0;
    unsigned bits_ = 0;
};

}  // namespace Packages::TimeManagement
