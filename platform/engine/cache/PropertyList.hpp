#pragma once
// Reader of the XML property-list format of sprite-sheet files: <plist> holding one value,
// values being <dict> (key/value pairs), <array>, <string>, <integer>, <real>, <true/>,
// <false/>. Also the brace texts that sheets use for geometry: "{x,y}" and "{{x,y},{w,h}}".
// Every number is checked: only finite decimal numbers are accepted.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Geometry.hpp"

namespace engine::plist {

struct Value {
    struct Entry;  // a key and its value
    enum class Kind { String, Integer, Real, Bool, Dict, Array };
    Kind kind = Kind::String;
    std::string text;  // String, and the literal text of Integer and Real
    double number = 0;
    bool flag = false;
    // Sorted by key, each key once (the document's last value for it).
    std::vector<Entry> dict;
    std::vector<Value> array;

    const Value* find(std::string_view key) const;
};

struct Value::Entry {
    std::string first;
    Value second;
};

// Parses a whole document in one pass; nothing (and *error) for malformed XML (reported
// over any other fault), an unknown element, a bad number, or nesting deeper than 32 levels.
std::optional<Value> parse(const std::string& xml, std::string* error);

// "{1.5,-2}" -> (1.5, -2); nothing for any other shape or a non-finite number.
std::optional<Vec2> parsePoint(const std::string& text);
std::optional<Size> parseSize(const std::string& text);
// "{{x,y},{w,h}}"
std::optional<Rect> parseRect(const std::string& text);
// A strict decimal number with nothing after it.
std::optional<double> parseNumber(const std::string& text);

}  // namespace engine::plist
