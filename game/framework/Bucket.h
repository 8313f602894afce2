#pragma once
// The objects filed under one hash code. Almost every key holds a single object, so the first lives
// inline: a pass reaches it straight from the bucket table, without a further hop through the heap.
#include <cstddef>
#include <utility>
#include <vector>

namespace Packages::TimeManagement {

template <class T>
class Bucket {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_t i) { return i == 0 ? first_ : rest_[i - 1]; }
    const T& operator[](size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }

    void push_back(T value) {
        if (size_ == 0) first_ = std::move(value);
        else rest_.push_back(std::move(value));
        ++size_;
    }
    // Later entries move up one place, as in a list.
    void erase(size_t i) {
        if (i == 0) {
            first_ = rest_.empty() ? T{} : std::move(rest_.front());
            if (!rest_.empty()) rest_.erase(rest_.begin());
        } else {
            rest_.erase(rest_.begin() + long(i - 1));
        }
        --size_;
    }

private:
    T first_{};
    std::vector<T> rest_;
    size_t size_ = 0;
};

}  // namespace Packages::TimeManagement
