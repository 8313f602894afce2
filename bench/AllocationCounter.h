#pragma once
// Counts heap allocations made while an AllocationCounter lives (all benchmarks share one operator new).
#include <atomic>
#include <cstddef>

namespace bench {

extern std::atomic<long> allocations;
extern std::atomic<bool> counting;

class AllocationCounter {
public:
    AllocationCounter() : start_(allocations.load()) { counting = true; }
    ~AllocationCounter() { counting = false; }
    long count() const { return allocations.load() - start_; }

private:
    long start_;
};

}  // namespace bench
