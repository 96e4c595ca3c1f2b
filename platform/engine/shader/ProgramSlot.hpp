#pragma once
// The shader program a drawable node kind draws with. Nodes start with the engine's plain
// textured program; a named program (the framework files "gray", "mask" ...) replaces it.
#include <memory>
#include <string>

#include "platform/engine/shader/ShaderCache.hpp"

namespace engine {

class ProgramSlot {
public:
    virtual ~ProgramSlot() = default;
    void setGLProgram(std::shared_ptr<ShaderProgram> program) { program_ = std::move(program); }
    // Takes the program filed under the name; false (program unchanged) when none is.
    bool setGLProgramName(const std::string& name) {
        auto p = ShaderCache::instance().getGLProgram(name);
        if (!p) return false;
        program_ = std::move(p);
        return true;
    }
    const std::shared_ptr<ShaderProgram>& getGLProgram() const { return program_; }

protected:
    std::shared_ptr<ShaderProgram> program_ = ShaderCache::instance().getGLProgram(ShaderCache::kDefault);
};

}  // namespace engine
