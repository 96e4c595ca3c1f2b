#pragma once
// A single-pass reader of well-formed JSON into the same nlohmann::json document that
// nlohmann::json::parse builds from the text: the same value types (non-negative whole
// numbers unsigned, negative ones signed, other numbers doubles rounded as the library
// rounds them), the same strings (escapes decoded, UTF-8 checked alike) and, for a key
// written twice, the later value.
//
// It answers nothing for any text it does not accept as it stands: a syntax fault, a number
// out of range, a byte-order mark, a nesting deeper than `maxDepth` (or than 512 levels,
// past which it would recurse too deep). The caller then parses the text the ordinary way,
// which gives the error (or the document) as before; so the reader needs no error texts.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace korin {

class JsonQuickReader {
public:
    static std::optional<nlohmann::json> read(std::string_view text, std::size_t maxDepth);
};

}  // namespace korin
