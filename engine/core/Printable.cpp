/*
 * Escapes control bytes one by one, so a newline becomes \x0a, while bytes from 0x80 up, as in
 * UTF-8, pass through.
 */
#include "engine/core/Printable.h"

#include <cstdio>

namespace skipper {

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace skipper
