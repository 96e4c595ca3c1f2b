/*
 * Computes single fragment colours as plain functions of their arguments, with no shared state.
 * The two mask variants put the mask's red in place of the alpha and hand over to defaultColor or
 * gray; blur alone reads several texels, through the sampler it is given.
 */
#include "platform/engine/shader/ShaderReference.hpp"

#include <cmath>

namespace engine::shader_ref {

Rgba defaultColor(Rgba t, Rgba v) { return {t.r * v.r, t.g * v.g, t.b * v.b, t.a * v.a}; }

Rgba gray(Rgba t, Rgba v) {
    double a = t.a * v.a;
    double g = 0.299 * t.r + 0.587 * t.g + 0.114 * t.b;
    return {g * a, g * a, g * a, a};
}

Rgba black(Rgba t) { return {0, 0, 0, t.a}; }

Rgba white(Rgba t) { return {t.a, t.a, t.a, t.a}; }

Rgba mask(Rgba t, Rgba m, Rgba v) { return defaultColor({t.r, t.g, t.b, m.r}, v); }

Rgba maskGray(Rgba t, Rgba m, Rgba v) { return gray({t.r, t.g, t.b, m.r}, v); }

Rgba blur(const Sampler& sample, double u, double v, double width, double height, double blurRadius,
          double sampleNum, Rgba vertex) {
    Rgba sum;
    if (blurRadius > 0 && sampleNum > 1 && width > 0 && height > 0) {
        double r = blurRadius;
        double step = r / sampleNum;
        double total = 0;
        // Both axes start at -r, where the weight is 0, and stop short of r. With r = 2 and
        // sampleNum = 2 the step is 1, the weights along one axis are 0, 1, 2, 1, and total ends
        // at 4 * 4 = 16.
        for (double x = -r; x < r; x += step) {
            for (double y = -r; y < r; y += step) {
                double w = (r - std::fabs(x)) * (r - std::fabs(y));
                Rgba c = sample(u + x / width, v + y / height);
                sum.r += c.r * w;
                sum.g += c.g * w;
                sum.b += c.b * w;
                total += w;
            }
        }
        if (total > 0) {
            sum.r /= total;
            sum.g /= total;
            sum.b /= total;
        }
    } else {
        Rgba c = sample(u, v);
        sum = {c.r, c.g, c.b, 0};
    }
    return {sum.r * vertex.r, sum.g * vertex.g, sum.b * vertex.b, vertex.a};
}

}  // namespace engine::shader_ref
