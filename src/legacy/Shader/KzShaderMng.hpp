#pragma once
// The four shader programs the game layer's display code uses, filed by the framework
// in the engine's program cache at start: grey for disabled pictures, default to undo
// it, white and black for the freeze at the end of a battle. Asking before the
// framework filed one is an assertion.
#include <memory>

namespace engine {
class ShaderProgram;
}

namespace KzShaderMng {

std::shared_ptr<engine::ShaderProgram> get_gray_shader();
std::shared_ptr<engine::ShaderProgram> get_default_shader();
std::shared_ptr<engine::ShaderProgram> get_white_shader();
std::shared_ptr<engine::ShaderProgram> get_black_shader();

}  // namespace KzShaderMng
