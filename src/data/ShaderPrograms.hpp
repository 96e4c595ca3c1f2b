#pragma once
// The framework's seven shader programs, compiled from the source files in data/shaders/ and
// filed through Shader in this order: default, gray, black, white, maskGray, mask, blur.
#include <string>
#include <vector>

namespace korin {

class ShaderPrograms {
public:
    static const std::vector<std::string>& names();
    // A missing source file is an assertion naming it: nothing can draw without them.
    static void load();
};

}  // namespace korin
