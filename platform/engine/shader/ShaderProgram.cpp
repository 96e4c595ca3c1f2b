/*
 * Stores the two shader sources after a simple text check and looks up uniforms by name.
 */
#include "platform/engine/shader/ShaderProgram.hpp"

namespace engine {

std::shared_ptr<ShaderProgram> ShaderProgram::createWithByteArrays(const std::string& vertexSource,
                                                           const std::string& fragmentSource,
                                                           std::string* error) {
    auto fail = [&](const std::string& text) -> std::shared_ptr<ShaderProgram> {
        if (error) *error = text;
        return nullptr;
    };
    // A plain text search, so an empty source fails and "main" counts wherever it stands. The
    // vertex stage is checked first, and only the first failure is reported.
    if (vertexSource.find("main") == std::string::npos) return fail("vertex stage has no main");
    if (fragmentSource.find("main") == std::string::npos) return fail("fragment stage has no main");
    // The constructor is private, which rules out make_shared.
    auto p = std::shared_ptr<ShaderProgram>(new ShaderProgram());
    p->vertex_ = vertexSource;
    p->fragment_ = fragmentSource;
    return p;
}

const UniformValue* ShaderProgram::getUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    // Points into the map: a later setUniform of the same name changes the value seen through it.
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine
