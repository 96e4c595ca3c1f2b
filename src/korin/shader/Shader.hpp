#pragma once
// The engine's shader programs by name. Programs the framework compiles are filed in the
// engine's program cache under their names; any program of that cache, whoever filed it,
// is reached through get().
#include <memory>
#include <set>
#include <string>

#include "platform/engine/shader/ShaderProgram.hpp"

namespace korin {

class Shader {
public:
    // Compiles a program from the two sources and files it under the name. A name this class
    // has loaded before, or sources that do not compile, are assertions; the first program
    // stays filed.
    static void load(const std::string& name, const std::string& vertexSource,
                     const std::string& fragmentSource);
    // The program filed under the name; a name the cache does not hold is an assertion.
    static std::shared_ptr<engine::ShaderProgram> get(const std::string& name);
    static bool isLoaded(const std::string& name) { return loaded().count(name) != 0; }
    // Forgets the names loaded here (tests reset the engine's cache alongside).
    static void reset() { loaded().clear(); }

private:
    static std::set<std::string>& loaded();
};

}  // namespace korin
