// The quick readers (the document reader and the tree reader) must build exactly the
// library's document or nothing at all: every data file the game ships reads quickly and
// alike, and each tricky text either reads alike by both or is left to the library by both.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/native/Json.hpp"
#include "platform/native/JsonQuickReader.hpp"
#include "platform/native/JsonTree.hpp"
#include "tests/native/JsonSameDocument.hpp"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr std::size_t kDepth = 64;

// The tree of a text as a library document; nothing when the tree reader leaves the text.
std::optional<nlohmann::json> treeDocument(std::string text, std::size_t maxDepth) {
    const std::string kept = text;
    auto tree = korin::JsonTree::read(std::move(text), maxDepth);
    if (!tree) {
        EXPECT_EQ(text, kept) << "a text left to the library is left with the caller";
        return std::nullopt;
    }
    return tree->to_json(korin::JsonTree::root());
}

TEST(JsonQuickReader, ReadsEveryShippedJsonFileAsTheLibraryDoes) {
    const std::filesystem::path root(KZ_SOURCE_DIR);
    std::size_t files = 0;
    for (const char* folder : {"src", "tools", "tests/fixtures"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string text = readFile(entry.path());
            const nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
            if (expected.is_discarded()) continue;  // a deliberately broken fixture
            ++files;
            const auto quick = korin::JsonQuickReader::read(text, kDepth);
            ASSERT_TRUE(quick.has_value()) << entry.path() << " was left to the slow parse";
            EXPECT_EQ(kzjson::firstDifference(*quick, expected), "") << entry.path();
            const auto tree = treeDocument(text, kDepth);
            ASSERT_TRUE(tree.has_value()) << entry.path() << " was left to the slow parse by the tree";
            EXPECT_EQ(kzjson::firstDifference(*tree, expected), "") << entry.path();
        }
    }
    EXPECT_GT(files, 300u);  // the game's data folders were found
}

// {"k<n-1>": .., .., "k0": .., then the same keys again}: every key out of order and written twice.
std::string backwardsRecord(int keys) {
    std::string text = "{";
    for (int round = 0; round < 2; ++round)
        for (int k = keys - 1; k >= 0; --k)
            text += (text.size() > 1 ? ", \"k" : "\"k") + std::to_string(k) +
                    "\": " + std::to_string(round * 100 + k);
    return text + "}";
}

struct Case {
    const char* name;
    std::string text;
    bool quick;  // read by the quick reader; otherwise left to the library
};

TEST(JsonQuickReader, TrickyTextsReadAsTheLibraryReadsThemOrAreLeftToIt) {
    const std::vector<Case> cases = {
        // numbers: the library's types and roundings
        {"zero is unsigned", "0", true},
        {"minus zero is a signed whole number", "-0", true},
        {"largest unsigned", "18446744073709551615", true},
        {"one past the largest signed is unsigned", "9223372036854775808", true},
        {"smallest signed", "-9223372036854775808", true},
        {"past 64 bits becomes a real", "18446744073709551616", false},
        {"below the smallest signed becomes a real", "-9223372036854775809", false},
        {"whole real", "[1.0, -0.0, 2e0, 1E2, 1e+2, 25E-1]", true},
        {"roundings", "[0.1, 0.30000000000000004, 1.7976931348623157e308, 2.2250738585072014e-308]", true},
        {"subnormal", "4.9e-324", true},
        {"many digits", "3.14159265358979323846264338327950288419716939937510582097494459", true},
        {"overflowing real", "1e400", false},
        {"underflowing real", "1e-400", false},
        {"leading zero", "[01]", false},
        {"bare point", "[1.]", false},
        {"point first", "[.5]", false},
        {"plus sign", "[+1]", false},
        {"empty exponent", "[1e]", false},
        {"lone minus", "[-]", false},
        // strings: escapes and UTF-8
        {"every escape", R"(["\"\\\/\b\f\n\r\t"])", true},
        {"unicode escapes", R"(["\u00e9\u4E2D\u0041", "\u0000"])", true},
        {"surrogate pair", R"("\ud83d\ude00")", true},
        {"raw UTF-8 of every length", "[\"\xc3\xa9\", \"\xe4\xb8\xad\xe6\x96\x87\", \"\xf0\x9f\x98\x80\", \"\x7f\"]", true},
        {"lone high surrogate", R"("\ud83d")", false},
        {"high surrogate then a letter", R"("\ud83dx")", false},
        {"lone low surrogate", R"("\ude00")", false},
        {"short hex", R"("\u12")", false},
        {"bad hex", R"("\u12g4")", false},
        {"unknown escape", R"("\x")", false},
        {"raw control character", "\"a\tb\"", false},
        {"overlong NUL", "\"\xc0\x80\"", false},
        {"overlong three bytes", "\"\xe0\x80\xaf\"", false},
        {"UTF-8 surrogate", "\"\xed\xa0\x80\"", false},
        {"past U+10FFFF", "\"\xf4\x90\x80\x80\"", false},
        {"cut sequence", "\"\xe4\xb8\"", false},
        {"stray continuation byte", "\"\x80\"", false},
        {"unterminated", "\"abc", false},
        // structure
        {"later duplicate wins", R"({"b": 1, "a": {"x": 1}, "b": [2], "a": 3})", true},
        {"keys out of order", R"({"z": 1, "m": 2, "a": 3, "10": 4, "9": 5})", true},
        // past the size the tree sorts in place, and at it
        {"a large record backwards, each key twice", backwardsRecord(40), true},
        {"a record of 32 backwards, each key twice", backwardsRecord(16), true},
        {"empty containers", R"({"a": {}, "b": [], "c": [[], {}]})", true},
        {"every whitespace", " \t\r\n{ \"a\" \t:\r\n[ 1 ,\n2 ] } \n", true},
        {"literals", "[true, false, null]", true},
        {"trailing comma in a list", "[1, 2,]", false},
        {"trailing comma in a record", R"({"a": 1,})", false},
        {"missing colon", R"({"a" 1})", false},
        {"key not a string", "{a: 1}", false},
        {"two values", "1 2", false},
        {"trailing garbage", "{} x", false},
        {"cut literal", "[tru]", false},
        {"byte-order mark", "\xef\xbb\xbf{}", false},
        {"empty text", "", false},
        {"only whitespace", "  ", false},
        {"comment", "/* c */ 1", false},
        {"NUL after the value", std::string("1\0", 2), false},
        {"unclosed list", "[1, [2]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quick = korin::JsonQuickReader::read(c.text, kDepth);
        EXPECT_EQ(quick.has_value(), c.quick);
        const auto tree = treeDocument(c.text, kDepth);
        EXPECT_EQ(tree.has_value(), c.quick);
        if (!quick || !tree) continue;
        const nlohmann::json expected = nlohmann::json::parse(c.text, nullptr, false);
        ASSERT_FALSE(expected.is_discarded());
        EXPECT_EQ(kzjson::firstDifference(*quick, expected), "");
        EXPECT_EQ(kzjson::firstDifference(*tree, expected), "");
        // Copied from the library's document, the tree is the same document again.
        EXPECT_EQ(kzjson::firstDifference(korin::JsonTree::from(expected).to_json(korin::JsonTree::root()),
                                          expected),
                  "");
    }
}

TEST(JsonQuickReader, NestingPastTheLimitIsLeftToTheChecks) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    EXPECT_TRUE(korin::JsonQuickReader::read(nested(8), 8).has_value());
    EXPECT_FALSE(korin::JsonQuickReader::read(nested(9), 8).has_value());
    EXPECT_FALSE(korin::JsonQuickReader::read(R"({"a": {"b": [1]}})", 2).has_value());
    // However high the limit, a very deep text is left to the library, which does not recurse.
    EXPECT_FALSE(korin::JsonQuickReader::read(nested(100000), SIZE_MAX).has_value());
    // The tree reader stops where the document reader stops.
    EXPECT_TRUE(treeDocument(nested(8), 8).has_value());
    EXPECT_FALSE(treeDocument(nested(9), 8).has_value());
    EXPECT_FALSE(treeDocument(R"({"a": {"b": [1]}})", 2).has_value());
    EXPECT_TRUE(treeDocument(nested(512), SIZE_MAX).has_value());
    EXPECT_FALSE(treeDocument(nested(513), SIZE_MAX).has_value());
    EXPECT_FALSE(treeDocument(nested(100000), SIZE_MAX).has_value());

    // Through the reader the game uses, the limit's error stands as before.
    korin::JsonLimits limits;
    limits.maxDepth = 8;
    EXPECT_TRUE(korin::Json::parse(nested(8), limits).ok());
    const auto deep = korin::Json::parse(nested(9), limits);
    EXPECT_FALSE(deep.ok());
    EXPECT_EQ(deep.error, "JSON nests deeper than 8");
    limits.maxDepth = SIZE_MAX;
    EXPECT_TRUE(korin::Json::parse(nested(100000), limits).ok());
}

TEST(JsonTree, FindsMembersByKeyTextAndKeepsItsTextsWhereverItMoves) {
    // Short enough for the text to live inside a string object, so a tree that copied the
    // text with itself would point into the old place.
    auto read = korin::JsonTree::read(R"({"b":"v","a\u0062":[7],"a":1})", kDepth);
    ASSERT_TRUE(read.has_value());
    const korin::JsonTree tree = std::move(*read);
    read.reset();
    const auto doc = korin::JsonTree::root();
    ASSERT_EQ(tree.size(doc), 3u);
    EXPECT_EQ(tree.key(doc, 0), "a");
    EXPECT_EQ(tree.key(doc, 1), "ab");
    EXPECT_EQ(tree.key(doc, 2), "b");
    EXPECT_EQ(tree.find(doc, "b"), 2u);
    EXPECT_EQ(tree.text(tree.member(doc, tree.find(doc, "b"))), "v");
    EXPECT_EQ(tree.whole_unsigned(tree.entry(tree.member(doc, tree.find(doc, "ab")), 0)), 7u);
    for (const char* absent : {"", "A", "aa", "ba", "c"})
        EXPECT_EQ(tree.find(doc, absent), korin::JsonTree::npos) << absent;
}

TEST(JsonQuickReader, FaultsStillGetTheLibrarysErrorText) {
    const std::string text = "{\n  \"a\": [1, 2,]\n}";
    std::string expected;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        (void)doc;
    } catch (const nlohmann::json::exception& e) {
        expected = e.what();
    }
    ASSERT_FALSE(expected.empty());
    const auto result = korin::Json::parse(text);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, expected);
}

}  // namespace
