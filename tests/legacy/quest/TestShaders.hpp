#pragma once
// The grey and default shader programs that disabled buttons and locked stages switch to.
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/shader/ShaderProgram.hpp"

inline void install_test_shaders() {
    for (const char* name : {"gray", "default"})
        engine::ShaderCache::instance().addGLProgram(
            engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
}
