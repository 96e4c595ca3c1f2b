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

[[noreturn]] inline void assertFail(const std::string& text) {
    throw AssertionError(text);
}

inline void kzAssert(bool condition, const std::string& text) {
    if (!condition) assertFail(text);
}

// A literal text becomes a string only when the assertion fails: checks that run on every
// frame or AI tick build nothing when they pass.
inline void kzAssert(bool condition, const char* text) {
    if (!condition) assertFail(text);
}

}  // namespace korin
