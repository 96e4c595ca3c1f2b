#pragma once
// Programming errors are assertions with a text: they throw korin::AssertionError
// carrying exactly that text, so callers and tests can check it.
#include <stdexcept>
#include <string>

namespace korin {

class AssertionError : public std::logic_error {
public:
    explicit AssertionError(const std::string& text) : std::logic_error(text) {}
};

[[noreturn]] inline void assertFail(const std::string& text) { throw AssertionError(text); }

inline void kzAssert(bool condition, const std::string& text) {
    if (!condition) assertFail(text);
}

}  // namespace korin
