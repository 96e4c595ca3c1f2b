#pragma once
// CPU reference of the framework's fragment stages: what one fragment comes out as, given
// the texel(s) and the vertex colour, all channels in [0, 1]. The window backend uses the
// same functions to recolour pictures, and tests use them to check the formulas.
#include <functional>

namespace engine::shader_ref {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// texture x vertex colour
Rgba defaultColor(Rgba texel, Rgba vertex);
// weighted grey 0.299 R + 0.587 G + 0.114 B, premultiplied by texel alpha x vertex alpha;
// the vertex colour's r, g, b are not used
Rgba gray(Rgba texel, Rgba vertex);
// (0, 0, 0, texel alpha)
Rgba black(Rgba texel);
// (a, a, a, a) with a = texel alpha: premultiplied white
Rgba white(Rgba texel);
// texel with its alpha replaced by the mask texel's red, times the vertex colour
Rgba mask(Rgba texel, Rgba maskTexel, Rgba vertex);
// texel with its alpha replaced by the mask texel's red, then as gray()
Rgba maskGray(Rgba texel, Rgba maskTexel, Rgba vertex);

// Sampler of the blurred texture at a texture coordinate (u, v).
using Sampler = std::function<Rgba(double u, double v)>;
// Weighted box blur over [-radius, radius) in steps of radius / sampleNum, weight
// (r - |x|)(r - |y|); opaque output times the vertex colour. Without a radius above 0 and
// more than one sample it is the plain texel, opaque.
Rgba blur(const Sampler& sample, double u, double v, double width, double height, double blurRadius,
          double sampleNum, Rgba vertex);

}  // namespace engine::shader_ref
