#include "game/framework/FrameworkObject.h"

namespace Packages {

int32_t FrameworkObject::GetHashCode() const {
    // Fold the address to 32 bits; the low bits of aligned addresses carry nothing.
    auto p = reinterpret_cast<uintptr_t>(this) >> 3;
    return int32_t(uint32_t(p ^ (p >> 32)));
}

}  // namespace Packages
