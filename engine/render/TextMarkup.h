#pragma once
// The rich-text markup of UI texts: <color=NAME> or <color=#rrggbb[aa]> ... </color> color what
// they hold (nested, the innermost wins); <b>, <i> and <size=...> are dropped; anything else that
// looks like a tag, an unknown color included, stays in the text as written.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace skipper {

// Text without its markup, and the color of every byte of it.
struct StyledText {
    std::string plain;
    std::vector<glm::vec4> colors;
};

// `base` colors what no tag does; a tag's color is as transparent again as base is.
StyledText parseMarkup(const std::string& text, const glm::vec4& base);

}  // namespace skipper
