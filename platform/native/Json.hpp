#pragma once
// The JSON reader for web replies and patch lists. A text that is not JSON, nests
// deeper than the limit or is longer than the limit is an answer with an error text,
// never an exception reaching game code.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace korin {

struct JsonLimits {
    std::size_t maxDepth = 64;
    std::size_t maxBytes = 8 * 1024 * 1024;
};

struct JsonResult {
    std::optional<nlohmann::json> value;
    std::string error;  // "" when value holds the document

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

class Json {
public:
    static JsonResult parse(std::string_view text, const JsonLimits& limits = {});
};

}  // namespace korin
