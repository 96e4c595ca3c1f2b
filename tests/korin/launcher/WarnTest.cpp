#include <gtest/gtest.h>

#include "src/korin/warn/Warn.hpp"

namespace {

using korin::Warn;

struct Case {
    const char* words;  // the word list text
    const char* text;
    bool has;
    const char* starred;
};

class WarnTable : public ::testing::TestWithParam<Case> {};

TEST_P(WarnTable, HasWarningAndStars) {
    const Case& c = GetParam();
    Warn::loadWords(c.words);
    EXPECT_EQ(Warn::hasWarning(c.text), c.has) << c.text;
    EXPECT_EQ(Warn::createNoWarning(c.text), c.starred) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Words, WarnTable,
                         ::testing::Values(
                             // one word, case and blanks
                             Case{"ab", "xaby", true, "x**y"}, Case{"ab", "AB", true, "**"},
                             Case{"ab", "a b", true, "***"}, Case{"ab", "aab", true, "a**"},
                             Case{"ab", "ab ab", true, "*****"}, Case{"ab", "x ab", true, "x***"},
                             Case{"ab", "ab c", true, "***c"}, Case{"AB", "xaBy", true, "x**y"},
                             // the longest word of one attempt is starred
                             Case{"ab\nabcd", "abcx", true, "**cx"}, Case{"ab\r\nabcd", "abcd", true, "****"},
                             // an overlap is not found through the stars
                             Case{"abc\r\nbcd", "abcd", true, "***d"}, Case{"a\nbcd", "abcx", true, "*bcx"},
                             Case{"a\n\n\r\nbcd", "abcd", true, "****"},
                             // nothing listed occurs
                             Case{"ab", "xyz", false, "xyz"}, Case{"ab", "", false, ""},
                             Case{"ab", "ba", false, "ba"}, Case{"", "anything", false, "anything"},
                             // several-byte characters: one star each, never case-folded
                             Case{"外挂", "用外挂了", true, "用**了"}, Case{"外挂", "外 挂", true, "***"},
                             Case{"Ä", "ä", false, "ä"}, Case{"😀x", "a😀xb", true, "a**b"}));

// Invalid and truncated UTF-8: each byte that does not form a character is one character
// of its own, matched only by itself and returned unchanged unless starred.
INSTANTIATE_TEST_SUITE_P(InvalidUtf8, WarnTable,
                         ::testing::Values(Case{"ab",
                                                "\xff"
                                                "ab\xfe",
                                                true, "\xff**\xfe"},
                                           // a lead byte cut off before its continuation bytes
                                           Case{"ab", "ab\xe5\xa4", true, "**\xe5\xa4"},
                                           Case{"ab", "\xe5\xa4", false, "\xe5\xa4"},
                                           // a stray continuation byte between the letters breaks the word
                                           Case{"ab",
                                                "a\x80"
                                                "b",
                                                false,
                                                "a\x80"
                                                "b"},
                                           // overlong form of '/' and a surrogate are not characters
                                           Case{"/", "\xc0\xaf", false, "\xc0\xaf"},
                                           Case{"ab",
                                                "\xed\xa0\x80"
                                                "ab",
                                                true, "\xed\xa0\x80**"},
                                           // a listed word holding a broken byte matches that byte exactly
                                           Case{"x\xff", "ax\xff", true, "a**"},
                                           Case{"x\xff", "ax\xfe", false, "ax\xfe"}));

TEST(Warn, SplitsCharactersOfOneToFourBytes) {
    EXPECT_EQ(Warn::splitCharacters("a外😀"), (std::vector<std::string>{"a", "外", "😀"}));
    EXPECT_EQ(Warn::splitCharacters("\xe5\xa4"
                                    "a"),
              (std::vector<std::string>{"\xe5", "\xa4", "a"}));
    EXPECT_TRUE(Warn::splitCharacters("").empty());
}

TEST(Warn, PackagedListLoadsAndMembersCanBeReplaced) {
    Warn::load();
    EXPECT_TRUE(Warn::hasWarning("不要用外挂"));
    EXPECT_EQ(Warn::createNoWarning("不要用外挂"), "不要用**");
    Warn::hasWarning = [](const std::string&) { return false; };
    EXPECT_FALSE(Warn::hasWarning("外挂"));
    EXPECT_TRUE(Warn::treeHasWarning("外挂"));
    Warn::load();  // puts the tree's searches back
    EXPECT_TRUE(Warn::hasWarning("外挂"));
}

}  // namespace
