#pragma once
// Shader source texts of the game's data. Nothing compiles them: the display objects take
// their programs from the shader registry.
#include <string>

struct KzShaderSources {
    std::string POS_TEX_COL_VERT;  // position transform; colour and texture coordinate passed on
    std::string DEFAULT_FRAG;      // vertex colour times the texture
    std::string WHITE_FRAG;        // the texture's alpha as a white silhouette
    std::string BLACK_FRAG;        // black silhouette with the texture's alpha
    std::string SUPER_FRAG1;       // one of ten image filters chosen by an integer uniform
};

const KzShaderSources& prop_shader();
