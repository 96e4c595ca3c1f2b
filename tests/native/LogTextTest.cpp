// Log lines that carry a peer's text: nothing in it can end the line, forge the next one or
// reach a terminal as a control.
#include <gtest/gtest.h>

#include <string>

#include "platform/native/LogText.hpp"

namespace {

TEST(LogText, ControlsAndBytesThatAreNotUtf8AreEscaped) {
    struct Case {
        const char* what;
        std::string text, logged;
    } const cases[] = {
        {"plain text", "link 3: 你好 ok", "link 3: 你好 ok"},
        {"a forged line", "hello\n[GameWorld] role 999 created", "hello\\x0a[GameWorld] role 999 created"},
        {"carriage return and tab", "a\rb\tc", "a\\x0db\\x09c"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"DEL and escape", "\x7f\x1b[2J", "\\x7f\\x1b[2J"},
        {"C1 control",
         "a\xC2\x9B"
         "b",
         "a\\u009bb"},
        {"not UTF-8", "\xFF\xFE", "\\xff\\xfe"},
        {"overlong", "\xC0\x8A", "\\xc0\\x8a"},
        {"cut character", "ok\xE4\xB8", "ok\\xe4\\xb8"},
        {"four-byte character", "\xF0\x9F\x90\x92", "\xF0\x9F\x90\x92"},
    };
    for (const Case& c : cases) EXPECT_EQ(korin::escapeForLog(c.text), c.logged) << c.what;
}

}  // namespace
