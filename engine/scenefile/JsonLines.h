#pragma once
// Line numbers of the values of a JSON text, by JSON pointer ("/objects/2/components/0/fields/x"),
// so errors found after parsing can still say where. The text must already have parsed.
#include <string>
#include <string_view>
#include <unordered_map>

namespace skipper {

class JsonLines {
public:
    explicit JsonLines(std::string_view text);
    JsonLines() = default;

    // The line of the value at the pointer, or of the nearest enclosing value; 0 when unknown.
    int lineOf(std::string pointer) const;
    // A key as a JSON pointer writes it ("a/b" is "a~1b").
    static std::string pointerKey(const std::string& key);
    // The line of a byte offset.
    static int lineAtOffset(std::string_view text, size_t offset);

private:
    std::unordered_map<std::string, int> lines_;
};

}  // namespace skipper
