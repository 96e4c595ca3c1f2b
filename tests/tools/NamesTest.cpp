// The texts a client names things with: well-formed UTF-8 only, no control character, and a
// role name that shows something.
#include <gtest/gtest.h>

#include <string>

#include "tools/gameserver/world/Names.hpp"

namespace {

using tools::world::names::isCleanText;
using tools::world::names::isShownName;

// The rows sit on both sides of each limit: F4 8F BF BF decodes to U+10FFFF, the last code point,
// and F4 90 80 80 to 0x110000, one past it. ED A0 80 would be U+D800, a surrogate half.
TEST(Names, OnlyWellFormedTextWithoutControlsIsClean) {
    struct Case {
        const char* what;
        // A std::string can carry a zero byte: "a\0b" needs its length of 3, or it would end after
        // the "a" and pass as clean.
        std::string text;
        bool clean;
    } const cases[] = {
        {"Chinese", "孙悟空", true},
        {"ASCII with a space", "Sun Wukong", true},
        {"four-byte character", "\xF0\x9F\x90\x92", true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"empty", "", true},
        {"overlong NUL",
         std::string("a\xC0\x80"
                     "b"),
         false},
        {"overlong slash", "\xC0\xAF\xC0\xAF", false},
        {"overlong three-byte", "\xE0\x80\xAF", false},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F7 lead", "\xF7\xBF\xBF\xBF", false},
        {"FF FE", "\xFF\xFE", false},
        {"lone continuation", "\x80", false},
        {"cut character", "\xE4\xB8", false},
        {"NUL", std::string("a\0b", 3), false},
        {"newline", "a\nb", false},
        {"DEL", "a\x7F", false},
        {"C1 control", "a\xC2\x85", false},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the label names the row, as its
    // bytes may not print.
    for (const Case& c : cases) EXPECT_EQ(isCleanText(c.text), c.clean) << c.what;
}

// Stricter than clean text: the empty string is clean yet no name, and one zero-width joiner
// between two visible letters is enough to refuse.
TEST(Names, ARoleNameMustShowSomethingAndHideNothing) {
    struct Case {
        const char* what;
        // Some literals are split because a hex escape takes every hex digit after it: "\x8D"
        // followed directly by "b" would read as one escape.
        std::string name;
        bool shown;
    } const cases[] = {
        {"Chinese", "猪八戒", true},
        {"inner space", "a b", true},
        {"blank", " ", false},
        {"ideographic space", "\xE3\x80\x80", false},
        {"no-break spaces", "\xC2\xA0\xC2\xA0", false},
        {"zero-width spaces", "\xE2\x80\x8B\xE2\x80\x8B", false},
        {"zero-width joiner inside",
         "a\xE2\x80\x8D"
         "b",
         false},
        {"right-to-left override",
         "\xE2\x80\xAE"
         "abc",
         false},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "x",
         false},
        {"Hangul filler", "\xE3\x85\xA4", false},
        {"empty", "", false},
        {"broken UTF-8", "a\xC0\x80", false},
        {"control", "a\tb", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isShownName(c.name), c.shown) << c.what;
}

}  // namespace
