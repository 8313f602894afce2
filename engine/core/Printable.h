#pragma once
// Text from outside the game (a script's bytes, a file name) shown on a terminal or in the log:
// control characters come out as \xNN, so escape codes in it cannot move the cursor, recolour or
// retitle the terminal. Text without control characters passes unchanged.
#include <string>
#include <string_view>

namespace skipper {

std::string printable(std::string_view text);

}  // namespace skipper
