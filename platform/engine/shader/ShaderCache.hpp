#pragma once
// The engine's program cache: programs filed by name, shared by the engine, the framework
// and the native layer. The engine files its own plain textured program under kDefault
// ("ShaderPositionTextureColor") at start, so nodes always have one to draw with.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/shader/ShaderProgram.hpp"

namespace engine {

class ShaderCache {
public:
    static constexpr const char* kDefault = "ShaderPositionTextureColor";

    static ShaderCache& instance();

    // Files (or replaces) a program under the key.
    void addGLProgram(std::shared_ptr<ShaderProgram> program, const std::string& key);
    // nullptr when no program is filed under the key. The key is looked up as it stands
    // (no string is made of it).
    std::shared_ptr<ShaderProgram> getGLProgram(std::string_view key) const;
    // The key a program is filed under ("" when it is not filed); a renderer tells the
    // looks apart by it. Linear in the number of programs (a handful).
    const std::string& nameOf(const ShaderProgram* program) const;
    bool has(const std::string& key) const { return programs_.count(key) != 0; }
    size_t size() const { return programs_.size(); }
    // Back to the engine's own programs only; tests.
    void reset();

private:
    ShaderCache();
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, std::shared_ptr<ShaderProgram>, KeyHash, std::equal_to<>> programs_;
};

}  // namespace engine
