/*
 * Keeps shader programs in one shared table by name, created on first use with the default program
 * already in it. Lookups hand out shared pointers, so a program still held by a node outlives its
 * replacement or a reset.
 */
#include "platform/engine/shader/ShaderCache.hpp"

namespace engine {

namespace {

const char* kDefaultVertex =
    "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;\n"
    "varying vec4 v_fragmentColor; varying vec2 v_texCoord;\n"
    "void main() { gl_Position = u_pMatrix * a_position; v_fragmentColor = a_color; v_texCoord = a_texCoord; "
    "}\n";
const char* kDefaultFragment =
    "varying vec4 v_fragmentColor; varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture0, v_texCoord); }\n";

}  // namespace

ShaderCache& ShaderCache::instance() {
    static ShaderCache cache;
    return cache;
}

ShaderCache::ShaderCache() {
    reset();
}

void ShaderCache::reset() {
    // Drops the programs added by others too; they have to be filed again after a reset.
    programs_.clear();
    programs_[kDefault] = ShaderProgram::createWithByteArrays(kDefaultVertex, kDefaultFragment);
}

void ShaderCache::addGLProgram(std::shared_ptr<ShaderProgram> program, const std::string& key) {
    // A null program is ignored and leaves an existing entry in place.
    if (program) programs_[key] = std::move(program);
}

std::shared_ptr<ShaderProgram> ShaderCache::getGLProgram(std::string_view key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

const std::string& ShaderCache::nameOf(const ShaderProgram* program) const {
    // The result is a reference, so the empty answer needs an object that outlives the call. A
    // returned key lasts only until its entry is removed, as reset() does.
    static const std::string none;
    if (!program) return none;
    for (const auto& [key, p] : programs_)
        if (p.get() == program) return key;
    return none;
}

}  // namespace engine
