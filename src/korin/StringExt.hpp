#pragma once
#include <string>
#include <string_view>

namespace korin::string_ext {

// The byte at a 1-based position as a one-byte text; "" outside the text.
std::string charat(std::string_view str, long index);

}  // namespace korin::string_ext
