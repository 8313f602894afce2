#pragma once
// The time manager's map from a hash code to its bucket. The table holds only (key, index) pairs in
// a power-of-two array, so the lookup made before every call of a pass is a multiply, a shift and a
// probe or two in a table that stays in cache; the buckets themselves lie in order of insertion,
// which is the order a pass walks them. Keys are never removed, which keeps it this simple.
// Inserting may move the buckets: hold no reference to one across anything that may register.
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
            const Slot& s = slots_[i];
            if (s.index < 0) return nullptr;
            if (s.key == key) return &buckets_[size_t(s.index)];
        }
    }
    // The key must not be present yet.
    Bucket& insert(int32_t key) {
        if ((buckets_.size() + 1) * 2 > slots_.size()) grow();
        place(key, int32_t(buckets_.size()));
        return buckets_.emplace_back();
    }

private:
    struct Slot {
        int32_t key = 0;
        int32_t index = -1;  // -1: empty
    };

    size_t mask() const { return slots_.size() - 1; }
    size_t home(int32_t key) const { return size_t((uint32_t(key) * 2654435769u) >> (32 - bits_)); }
    void place(int32_t key, int32_t index) {
        size_t i = home(key);
        while (slots_[i].index >= 0) i = (i + 1) & mask();
        slots_[i] = {key, index};
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        bits_ = old.empty() ? 4 : bits_ + 1;
        slots_.assign(size_t(1) << bits_, Slot{});
        for (const Slot& s : old)
            if (s.index >= 0) place(s.key, s.index);
    }

    std::vector<Slot> slots_;
    std::vector<Bucket> buckets_;
    unsigned bits_ = 0;
};

}  // namespace Packages::TimeManagement
