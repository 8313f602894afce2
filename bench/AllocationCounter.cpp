/*
 * Replaces the global operator new and delete with malloc and free, adding to the tally while the
 * flag is up.
 */
#include "bench/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace bench {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
}  // namespace bench

void* operator new(std::size_t n) {
    if (bench::counting.load(std::memory_order_relaxed)) bench::allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would throw here, so zero bytes become one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
