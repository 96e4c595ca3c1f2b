#include "src/data/ShaderPrograms.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/data/DataFiles.hpp"
#include "src/korin/shader/Shader.hpp"

namespace korin {
namespace {

std::string source(const std::string& file) {
    auto text = DataFiles::read("data/shaders/" + file);
    kzAssert(text.has_value(), "shader source missing: data/shaders/" + file);
    return *text;
}

}  // namespace

const std::vector<std::string>& ShaderPrograms::names() {
    static const std::vector<std::string> list = {"default",  "gray", "black", "white",
                                                  "maskGray", "mask", "blur"};
    return list;
}

void ShaderPrograms::load() {
    const std::string vertex = source("position_texture_color.vsh");
    for (const std::string& name : names()) Shader::load(name, vertex, source(name + ".fsh"));
}

}  // namespace korin
