#pragma once
// The old interface's shader object: class name "LegacyShader", its core is the class
// itself, and its operations do nothing. No game-layer code makes one.
#include <string>

class KzShader {
public:
    static constexpr const char* CLASS_NAME = "LegacyShader";
    template <class... A>
    explicit KzShader(const A&...) {}
    const KzShader* m_core() const { return this; }
    template <class... A>
    void addAttribute(const A&...) {}
    void link() {}
    void updateUniforms() {}
};
