#pragma once
// The objects filed under one hash code. Almost every key holds a single object, so the first lives
// inline and the rare others behind one pointer: a bucket of the time manager is one cache line, and
// a pass reaches the object straight from the bucket table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Packages::TimeManagement {

template <class T>
class Bucket {
public:
    size_t size() const { return size_; }
    T& operator[](size_t i) { return i == 0 ? first_ : (*rest_)[i - 1]; }

    void push_back(T value) {
        if (size_ == 0) {
            first_ = std::move(value);
        } else {
            if (!rest_) rest_ = std::make_unique<std::vector<T>>();
            rest_->push_back(std::move(value));
        }
        ++size_;
    }
    // Later entries move up one place, as in a list.
    void erase(size_t i) {
        bool others = size_ > 1;
        if (i == 0) first_ = others ? std::move(rest_->front()) : T{};
        if (others) rest_->erase(rest_->begin() + long(i == 0 ? 0 : i - 1));
        --size_;
    }

private:
    T first_{};
    std::unique_ptr<std::vector<T>> rest_;
    uint32_t size_ = 0;
};

}  // namespace Packages::TimeManagement
