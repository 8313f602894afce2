/*
 * Splits marked-up text into plain bytes and a color for each byte. The parser walks the text once
 * with a stack of colors: an opening color tag pushes, a closing one pops, and each byte copied
 * takes the top. Color values go through the hex reader first and the name table second.
 */
#include "engine/render/TextMarkup.h"

#include <cstdlib>
#include <utility>

namespace skipper {

namespace {

// Two digits a channel, with alpha 255 when left out: "#ff8000" gives 1, 0.502, 0, 1. `out` is
// written only on success.
bool parseHex(const std::string& s, glm::vec4& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        char* end = nullptr;
        std::string byte = s.substr(1 + i * 2, 2);
        v[i] = unsigned(std::strtoul(byte.c_str(), &end, 16));
        // The number must end at the end of the pair, so "g0" or "1z" fails the whole color.
        if (*end) return false;
    }
    out = glm::vec4(float(v[0]), float(v[1]), float(v[2]), float(v[3])) / 255.0f;
    return true;
}

// Names match exactly, in lower case, and come out opaque as their hex values carry no alpha.
bool namedColor(const std::string& name, glm::vec4& out) {
    static const std::pair<const char*, const char*> names[] = {
        {"red", "#ff0000"},     {"green", "#008000"},    {"lime", "#00ff00"},      {"blue", "#0000ff"},
        {"yellow", "#ffff00"},  {"orange", "#ffa500"},   {"white", "#ffffff"},     {"black", "#000000"},
        {"grey", "#808080"},    {"gray", "#808080"},     {"cyan", "#00ffff"},      {"aqua", "#00ffff"},
        {"magenta", "#ff00ff"}, {"fuchsia", "#ff00ff"},  {"brown", "#a52a2a"},     {"purple", "#800080"},
        {"navy", "#000080"},    {"teal", "#008080"},     {"olive", "#808000"},     {"maroon", "#800000"},
        {"silver", "#c0c0c0"},  {"darkblue", "#0000a0"}, {"lightblue", "#add8e6"},
    };
    for (auto& [n, hex] : names)
        if (name == n) return parseHex(hex, out);
    return false;
}

}  // namespace

// `plain` and `colors` grow together, so a byte offset into one is valid in the other; a
// multi-byte character has its color repeated.
StyledText parseMarkup(const std::string& text, const glm::vec4& base) {
    StyledText out;
    std::vector<glm::vec4> stack{base};
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                glm::vec4 c;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    // Quotes are optional: "red" in quotes loses its first and last character.
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    // Alphas multiply: 80 in hex is 0.502, and over a base alpha of 0.5 it gives
                    // 0.251.
                    if (parseHex(v, c) || namedColor(v, c))
                        stack.push_back({c.r, c.g, c.b, c.a * base.a});
                    else
                        known = false;
                } else if (tag == "/color") {
                    // The base color stays at the bottom, so a stray closing tag is dropped
                    // without emptying the stack.
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                           tag.rfind("size=", 0) == 0) {
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown tag just the '<' is copied and the scan goes on right behind it, so in
        // "<foo <b>" the inner tag is still found and dropped, leaving "<foo ".
        out.plain += text[i];
        out.colors.push_back(stack.back());
        ++i;
    }
    return out;
}

}  // namespace skipper
