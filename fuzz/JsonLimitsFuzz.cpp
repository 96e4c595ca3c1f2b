// The JSON reader with its limits. Input: one byte for the depth limit, one for the size
// limit (in steps of 64 bytes; 255 for none below the input), then the text.
//
// Checked: no exception leaves the reader; an answer is an error text or a document; a
// document keeps within both limits and reads back to itself from its own printed form.
#include <cstdint>
#include <limits>

#include "fuzz/FuzzInput.hpp"
#include "platform/native/Json.hpp"
#include "tests/native/JsonSameDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kzfuzz::Input input(data, size);
    korin::JsonLimits limits;
    limits.maxDepth = 1 + input.byte() % 72;
    const uint8_t bytes = input.byte();
    limits.maxBytes = bytes == 255 ? std::numeric_limits<std::size_t>::max() : std::size_t(bytes) * 64;
    const std::string text = input.restText();

    const korin::JsonResult result = korin::Json::parse(text, limits);
    kzfuzz::check(result.ok() == result.error.empty(), "an answer that is both or neither");
    if (!result.ok()) return 0;
    kzfuzz::check(text.size() <= limits.maxBytes, "a text over the size limit was read");
    kzfuzz::check(kzjson::depthOf(*result.value) <= limits.maxDepth, "a document nests deeper than the limit");
    const std::string printed = result.value->dump();
    const korin::JsonResult again = korin::Json::parse(printed);
    kzfuzz::check(again.ok(), "a document does not read back from its printed form");
    kzfuzz::check(*again.value == *result.value, "a document reads back as another");
    return 0;
}
