#include "src/korin/Type.hpp"

namespace korin {

std::string Type::toString() const {
    return "(value=" + std::to_string(value) + ", name=" + name + ")";
}

}  // namespace korin
