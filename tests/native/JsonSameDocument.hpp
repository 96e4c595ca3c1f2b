#pragma once
// Whether two JSON documents are the same value for value, stricter than operator==: the
// same type at every node (an unsigned 1 is not a signed 1, a real 1.0 is not a whole 1),
// reals bit for bit (-0.0 is not 0.0), members in the same order. Answers the path of the
// first difference, "" when there is none. Also the nesting depth of a document.
#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

namespace kzjson {

inline std::string firstDifference(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "$") {
    if (a.type() != b.type()) return at + ": type " + a.type_name() + " against " + b.type_name();
    switch (a.type()) {
        case nlohmann::json::value_t::object: {
            if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " members against " +
                                                 std::to_string(b.size());
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key()) return at + ": key '" + i.key() + "' against '" + j.key() + "'";
                if (auto d = firstDifference(i.value(), j.value(), at + "." + i.key()); !d.empty()) return d;
            }
            return "";
        }
        case nlohmann::json::value_t::array: {
            if (a.size() != b.size()) return at + ": " + std::to_string(a.size()) + " entries against " +
                                                 std::to_string(b.size());
            for (std::size_t i = 0; i < a.size(); ++i)
                if (auto d = firstDifference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
            return "";
        }
        case nlohmann::json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0 ? "" : at + ": " + a.dump() + " against " + b.dump();
        }
        default:
            return a == b ? "" : at + ": " + a.dump() + " against " + b.dump();
    }
}

// Levels of objects and lists: 0 for a plain value, 1 for a flat list or object.
inline std::size_t depthOf(const nlohmann::json& value) {
    if (!value.is_structured()) return 0;
    std::size_t deepest = 0;
    for (const auto& item : value) deepest = std::max(deepest, depthOf(item));
    return deepest + 1;
}

}  // namespace kzjson
