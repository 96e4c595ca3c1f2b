#pragma once
// A shader program made from a vertex and a fragment source text. The headless engine
// cannot compile GLSL; it keeps the sources, checks that each stage has an entry point,
// and keeps the uniforms that users set, so a renderer (or a test) can read them back.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Texture;

using UniformValue = std::variant<double, std::vector<double>, std::shared_ptr<Texture>>;

class ShaderProgram {
public:
    // nullptr (and *error set) when a source is empty or lacks "main".
    static std::shared_ptr<ShaderProgram> createWithByteArrays(const std::string& vertexSource,
                                                           const std::string& fragmentSource,
                                                           std::string* error = nullptr);

    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }

    void setUniform(const std::string& name, UniformValue value) { uniforms_[name] = std::move(value); }
    const UniformValue* getUniform(const std::string& name) const;
    const std::map<std::string, UniformValue>& uniforms() const { return uniforms_; }

private:
    ShaderProgram() = default;
    std::string vertex_;
    std::string fragment_;
    std::map<std::string, UniformValue> uniforms_;
};

}  // namespace engine
