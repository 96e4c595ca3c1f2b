/*
 * Compiles shader programs and files them in the engine's cache, while a separate set of names
 * guards against loading one twice. Lookups go to the cache and not to that set.
 */
#include "src/korin/shader/Shader.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/shader/ShaderCache.hpp"

namespace korin {

std::set<std::string>& Shader::loaded() {
    static std::set<std::string> names;
    return names;
}

void Shader::load(const std::string& name, const std::string& vertexSource,
                  const std::string& fragmentSource) {
    kzAssert(!isLoaded(name), "shader program already loaded: " + name);
    std::string error;
    auto program = engine::ShaderProgram::createWithByteArrays(vertexSource, fragmentSource, &error);
    kzAssert(program != nullptr, "shader program does not compile: " + name + ": " + error);
    engine::ShaderCache::instance().addGLProgram(std::move(program), name);
    // Recorded last, after both assertions, so the set names only programs that were compiled and
    // handed to the cache.
    loaded().insert(name);
}

std::shared_ptr<engine::ShaderProgram> Shader::get(const std::string& name) {
    auto program = engine::ShaderCache::instance().getGLProgram(name);
    kzAssert(program != nullptr, "no shader program named " + name);
    return program;
}

}  // namespace korin
