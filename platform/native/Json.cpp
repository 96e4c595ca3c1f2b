#include "platform/native/Json.hpp"

#include "platform/native/JsonQuickReader.hpp"

namespace korin {
namespace {

// Deepest nesting of arrays and objects, skipping brackets inside strings. Checked before
// parsing so that a hostile text cannot make the parser build (and later free) a deep tree.
std::size_t nestingDepth(std::string_view text, std::size_t stopAbove) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            // A string: straight on to its closing quote, escapes skipped.
            while (p < end && *p != '"') p += *p == '\\' && p + 1 < end ? 2 : 1;
            if (p < end) ++p;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > stopAbove) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

JsonResult Json::parse(std::string_view text, const JsonLimits& limits) {
    JsonResult result;
    if (text.size() > limits.maxBytes) {
        result.error = "JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                       std::to_string(limits.maxBytes);
        return result;
    }
    // Well-formed text within the depth limit reads in one quick pass; anything else takes
    // the checks and the library's parse below, which give the error texts.
    if (auto doc = JsonQuickReader::read(text, limits.maxDepth)) {
        result.value = std::move(*doc);
        return result;
    }
    if (nestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        result.error = "JSON nests deeper than " + std::to_string(limits.maxDepth);
        return result;
    }
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        // Re-run with exceptions only to get the parser's own message (position and cause).
        try {
            nlohmann::json again = nlohmann::json::parse(text.begin(), text.end());
            (void)again;
            result.error = "not JSON";
        } catch (const nlohmann::json::exception& e) {
            result.error = e.what();
        }
        return result;
    }
    result.value = std::move(doc);
    return result;
}

}  // namespace korin
