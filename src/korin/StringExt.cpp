#include "src/korin/StringExt.hpp"

namespace korin::string_ext {

std::string charat(std::string_view str, long index) {
    if (index < 1 || static_cast<size_t>(index) > str.size()) return std::string();
    return std::string(1, str[static_cast<size_t>(index - 1)]);
}

}  // namespace korin::string_ext
