/*
 * Makes the engine's plain and gradient colour layers and passes size, colour, opacity and blend
 * changes on to them. The methods of KzLayerColor go through layer(), a checked cast of the core:
 * when the core is no colour layer, setters do nothing and getters answer nothing. The gradient's
 * own setters cast to the gradient type in the same way.
 */
#include "src/legacy/Layer/KzLayerColor.hpp"

#include "platform/engine/nodes/ColorLayer.hpp"
#include "platform/engine/nodes/GradientLayer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

engine::Color3 color3(const LegacyColor& c) {
    return engine::Color3::fromPacked(packNodeColor(c));
}

// Uses the same conversion as set_opacity, so an alpha and an opacity of equal value give the same
// byte.
uint8_t alpha(const LegacyColor& c) {
    return c.a ? kz_opacity_byte(*c.a) : 255;
}

}  // namespace

KzLayerColor::KzLayerColor(std::optional<LegacyColor> color, std::optional<double> width,
                           std::optional<double> height) {
    const LegacyColor c = color.value_or(makeColor3(0, 0, 0));
    // Width 0 x 0 is the engine's default size: the window.
    const bool sized = color && width && height;
    // The size counts only when colour, width and height are all given: a colour with width 200
    // and no height still gets 0 x 0, the window.
    core_ = engine::ColorLayer::create(color3(c), alpha(c), sized ? *width : 0, sized ? *height : 0);
}

engine::ColorLayer* KzLayerColor::layer() const {
    return dynamic_cast<engine::ColorLayer*>(core_.get());
}

void KzLayerColor::change_width(double width) {
    // The engine sets both sides together, so the other one is read back and kept.
    if (auto* l = layer()) l->setContentSize(width, l->getContentSize().height);
}
void KzLayerColor::change_height(double height) {
    if (auto* l = layer()) l->setContentSize(l->getContentSize().width, height);
}
void KzLayerColor::change_width_and_height(double width, double height) {
    if (auto* l = layer()) l->setContentSize(width, height);
}
// The engine layer carries the pair to the renderer, which mixes the layer in by it.
void KzLayerColor::set_blend_func(int src, int dst) {
    if (auto* l = layer()) l->setBlendFunc({src, dst});
}
std::optional<KzBlendFunc> KzLayerColor::get_blend_func() const {
    auto* l = layer();
    if (!l) return std::nullopt;
    return KzBlendFunc{l->getBlendFunc().src, l->getBlendFunc().dst};
}
void KzLayerColor::set_color(const LegacyColor& color) {
    if (auto* l = layer()) l->setColor(color3(color));
}
std::optional<LegacyColor> KzLayerColor::get_color() const {
    // Tested first, so the base class is asked only when there is a colour layer to read.
    if (!layer()) return std::nullopt;
    return KzNode::get_color();
}
void KzLayerColor::set_opacity(double value) {
    if (auto* l = layer()) l->setOpacity(kz_opacity_byte(value));
}
std::optional<double> KzLayerColor::get_opacity() const {
    // Reads the layer's own value, which set_opacity has already turned into a byte.
    if (auto* l = layer()) return l->getOpacity();
    return std::nullopt;
}

KzLayerGradient::KzLayerGradient(const LegacyColor& start, const LegacyColor& end,
                                 std::optional<LegacyPoint> vector, std::optional<double> width,
                                 std::optional<double> height) {
    const LegacyPoint v = vector.value_or(LegacyPoint{0, -1});
    // The base constructor has already made a plain black layer; this replaces it as the core.
    core_ = engine::GradientLayer::create(color3(start), alpha(start), color3(end), alpha(end),
                                          engine::Vec2(v.x, v.y));
    // One side alone is ignored and the layer keeps the size it was created with.
    if (width && height) core_->setContentSize(*width, *height);
}

void KzLayerGradient::set_start_color(const LegacyColor& color) {
    if (auto* g = dynamic_cast<engine::GradientLayer*>(core_.get())) g->setStartColor(color3(color));
}
void KzLayerGradient::set_end_color(const LegacyColor& color) {
    if (auto* g = dynamic_cast<engine::GradientLayer*>(core_.get())) g->setEndColor(color3(color));
}
void KzLayerGradient::set_vector(const LegacyPoint& vector) {
    if (auto* g = dynamic_cast<engine::GradientLayer*>(core_.get()))
        g->setVector(engine::Vec2(vector.x, vector.y));
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerColor", [] { return std::any{}; });
