// The quick JSON readers (the document reader and the tree reader) beside the library's
// parse. Input: one byte for the depth limit, then the text.
//
// Checked: the two readers answer for the same texts; whenever they answer, the library
// parses the same text to the same document, type for type and bit for bit, within the depth
// limit. (Declining a text the library reads is allowed: the caller then parses it the
// ordinary way.)
#include <algorithm>

#include "fuzz/FuzzInput.hpp"
#include "platform/native/JsonQuickReader.hpp"
#include "platform/native/JsonTree.hpp"
#include "tests/native/JsonSameDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    kzfuzz::Input input(data, size);
    const std::size_t maxDepth = 1 + input.byte() % 72;
    const std::string text = input.restText();

    const auto quick = korin::JsonQuickReader::read(text, maxDepth);
    std::string kept = text;
    const auto tree = korin::JsonTree::read(std::move(kept), maxDepth);
    kzfuzz::check(quick.has_value() == tree.has_value(), "one quick reader read a text the other left");
    kzfuzz::check(tree.has_value() || kept == text, "the tree reader kept a text it left");
    if (!quick || !tree) return 0;
    const nlohmann::json expected = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    kzfuzz::check(!expected.is_discarded(), "the quick reader read a text the library refuses");
    kzfuzz::check(kzjson::firstDifference(*quick, expected).empty(), "the quick reader read another document");
    kzfuzz::check(kzjson::firstDifference(tree->to_json(korin::JsonTree::root()), expected).empty(),
                  "the tree reader read another document");
    kzfuzz::check(kzjson::depthOf(*quick) <= maxDepth, "a document nests deeper than the limit");
    return 0;
}
