#pragma once
// A named integer value. Two of them are equal when their values are; names are only
// for display.
#include <string>

namespace korin {

struct Type {
    int value = 0;
    std::string name;

    static Type make(int value, std::string name) { return Type{value, std::move(name)}; }
    bool operator==(const Type& other) const { return value == other.value; }
    // "(value=%i, name=%s)"
    std::string toString() const;
};

}  // namespace korin
