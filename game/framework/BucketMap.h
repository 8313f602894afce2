#pragma once
// The time manager's map from a hash code to its bucket. The table holds only (key, index) pairs in
// a power-of-two array, so the lookup made before every call of a pass is a multiply, a shift and a
// probe or two in a small table; the buckets themselves lie in order of insertion, which is the
// order a pass walks them. Keys are never removed, which keeps it this simple.
// Inserting may move the buckets: hold no reference to one across anything that may register.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Packages::TimeManagement {

template <class Bucket>
class BucketMap {
public:
    Bucket* find(int32_t key) {
        if (!slots_) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.index < 0) return nullptr;
            if (s.key == key) return &buckets_[size_t(s.index)];
        }
    }
    // The key must not be present yet.
    Bucket& insert(int32_t key) {
        if ((buckets_.size() + 1) * 2 > capacity()) grow();
        place(key, int32_t(buckets_.size()));
        return buckets_.emplace_back();
    }

private:
    struct Slot {
        int32_t key = 0;
        int32_t index = -1;  // -1: empty
    };

    size_t capacity() const { return slots_ ? mask_ + 1 : 0; }
    size_t home(int32_t key) const { return size_t((uint32_t(key) * 2654435769u) >> shift_); }
    void place(int32_t key, int32_t index) {
        size_t i = home(key);
        while (slots_[i].index >= 0) i = (i + 1) & mask_;
        slots_[i] = {key, index};
    }
    void grow() {
        size_t oldCapacity = capacity();
        std::unique_ptr<Slot[]> old = std::move(slots_);
        unsigned bits = oldCapacity ? unsigned(__builtin_ctzll(oldCapacity)) + 1 : 4;
        slots_ = std::make_unique<Slot[]>(size_t(1) << bits);
        mask_ = (size_t(1) << bits) - 1;
        shift_ = 32 - bits;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].index >= 0) place(old[i].key, old[i].index);
    }

    std::unique_ptr<Slot[]> slots_;
    size_t mask_ = 0;
    unsigned shift_ = 0;
    std::vector<Bucket> buckets_;
};

}  // namespace Packages::TimeManagement
