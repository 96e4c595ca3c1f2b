#include "src/legacy/Shader/KzShaderMng.hpp"

#include <string>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/shader/ShaderCache.hpp"

namespace KzShaderMng {
namespace {

std::shared_ptr<engine::ShaderProgram> program(const char* name) {
    auto found = engine::ShaderCache::instance().getGLProgram(name);
    korin::kzAssert(found != nullptr, std::string("shader program \"") + name + "\" is not loaded");
    return found;
}

}  // namespace

std::shared_ptr<engine::ShaderProgram> get_gray_shader() {
    return program("gray");
}
std::shared_ptr<engine::ShaderProgram> get_default_shader() {
    return program("default");
}
std::shared_ptr<engine::ShaderProgram> get_white_shader() {
    return program("white");
}
std::shared_ptr<engine::ShaderProgram> get_black_shader() {
    return program("black");
}

}  // namespace KzShaderMng
