#include "src/legacy/Shader/KzShaderMng.hpp"

#include "src/korin/shader/Shader.hpp"
#include "src/legacy/ModuleRegistry.hpp"

// The framework's shader names: a program nobody filed is the framework's assertion.
namespace KzShaderMng {

std::shared_ptr<engine::ShaderProgram> get_gray_shader() {
    return korin::Shader::get("gray");
}
std::shared_ptr<engine::ShaderProgram> get_default_shader() {
    return korin::Shader::get("default");
}
std::shared_ptr<engine::ShaderProgram> get_white_shader() {
    return korin::Shader::get("white");
}
std::shared_ptr<engine::ShaderProgram> get_black_shader() {
    return korin::Shader::get("black");
}

}  // namespace KzShaderMng

static KzModuleRegistrar registrar("legacy.Shader.KzShaderMng", [] { return std::any{}; });
