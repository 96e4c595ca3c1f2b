#include "platform/backend/SceneRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/View.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/nodes/ClippingNode.hpp"
#include "platform/engine/nodes/ColorLayer.hpp"
#include "platform/engine/nodes/DrawNode.hpp"
#include "platform/engine/nodes/GradientLayer.hpp"
#include "platform/engine/nodes/Layout.hpp"
#include "platform/engine/nodes/LoadingBar.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/shader/ShaderCache.hpp"

namespace backend {

using engine::AffineTransform;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The SDL mode of a blend function.
SDL_BlendMode sdlMode(const engine::BlendFunc& func) {
    switch (engine::blend::modeOf(func)) {
        case engine::blend::Mode::Add:
            return SDL_BLENDMODE_ADD;
        case engine::blend::Mode::Multiply:
            return SDL_BLENDMODE_MOD;
        case engine::blend::Mode::Replace:
            return SDL_BLENDMODE_NONE;
        case engine::blend::Mode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Draws of one node in its blend function's mode; the usual mode again afterwards.
class BlendScope {
public:
    BlendScope(SDL_BlendMode& current, const engine::BlendFunc& func) : current_(current) {
        current_ = sdlMode(func);
    }
    ~BlendScope() { current_ = SDL_BLENDMODE_BLEND; }
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;

private:
    SDL_BlendMode& current_;
};

constexpr const char* kUiFont = "res/font/default.ttf";
constexpr double kPi = 3.14159265358979323846;

uint8_t mul8(int a, int b) {
    return uint8_t((a * b + 127) / 255);
}

SDL_Color tint(const engine::Color3& c, uint8_t alpha) {
    return SDL_Color{c.r, c.g, c.b, alpha};
}

SDL_Color fromColor4f(const engine::Color4f& c, uint8_t opacity) {
    auto b = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return SDL_Color{b(c.r), b(c.g), b(c.b), mul8(b(c.a), opacity)};
}

// The four corners of a rectangle, counter-clockwise from the lower left.
using Quad = std::array<Vec2, 4>;

Quad rectPoints(const Rect& r) {
    return {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()), Vec2(r.getMaxX(), r.getMaxY()),
            Vec2(r.getMinX(), r.getMaxY())};
}

// Texels of a glyph picture of w x h pixels at the corners of its rectangle.
Quad glyphTexels(int w, int h) {
    return {Vec2(0, double(h)), Vec2(double(w), double(h)), Vec2(double(w), 0), Vec2(0, 0)};
}

std::span<const SDL_Color> one(const SDL_Color& c) {
    return {&c, 1};
}

// Sutherland-Hodgman against an axis-aligned rectangle: the part of a convex polygon inside.
std::vector<Vec2> clipToRect(std::span<const Vec2> shape, const Rect& r) {
    std::vector<Vec2> poly(shape.begin(), shape.end());
    auto clipEdge = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2& a = poly[i];
            const Vec2& b = poly[(i + 1) % poly.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto atX = [](const Vec2& a, const Vec2& b, double x) {
        double t = (x - a.x) / (b.x - a.x);
        return Vec2(x, a.y + (b.y - a.y) * t);
    };
    auto atY = [](const Vec2& a, const Vec2& b, double y) {
        double t = (y - a.y) / (b.y - a.y);
        return Vec2(a.x + (b.x - a.x) * t, y);
    };
    const double x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    clipEdge([&](const Vec2& p) { return p.x >= x0; },
             [&](const Vec2& a, const Vec2& b) { return atX(a, b, x0); });
    if (!poly.empty())
        clipEdge([&](const Vec2& p) { return p.x <= x1; },
                 [&](const Vec2& a, const Vec2& b) { return atX(a, b, x1); });
    if (!poly.empty())
        clipEdge([&](const Vec2& p) { return p.y >= y0; },
                 [&](const Vec2& a, const Vec2& b) { return atY(a, b, y0); });
    if (!poly.empty())
        clipEdge([&](const Vec2& p) { return p.y <= y1; },
                 [&](const Vec2& a, const Vec2& b) { return atY(a, b, y1); });
    return poly.size() >= 3 ? poly : std::vector<Vec2>{};
}

// Asks for the memory of the node drawn next while this one is drawn: in a large scene the
// blitter has pushed the nodes out of the caches, and each would otherwise be waited for.
void prefetch(const engine::Node& node) {
    const char* p = reinterpret_cast<const char*>(&node);
    for (size_t at = 0; at < 512; at += 64) __builtin_prefetch(p + at);
}

// Whole numbers in int range, told without a call into the maths library.
bool isWhole(double v) {
    return std::abs(v) < 2e9 && double(int(v)) == v;
}

// The nearest whole number (halves away from zero); whole values, the usual case, directly.
int toInt(double v) {
    return isWhole(v) ? int(v) : int(std::lround(v));
}

// The length of a vector; exact along the axes, where most pictures lie.
double length(const Vec2& v) {
    if (v.y == 0) return std::abs(v.x);
    if (v.x == 0) return std::abs(v.y);
    return std::hypot(v.x, v.y);
}

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect* out) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    *out = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return out->w > 0 && out->h > 0;
}

// Texture coordinates of a batched copy's corners. SDL's software renderer turns a quad
// of two triangles over its top-left to bottom-right diagonal back into a copy, reading the
// source rectangle off those two corners' coordinates in float: x = (int)(u0 * size) and
// w = (int)(u1 * size - x), a negative width meaning a flip. The nearest float to a texel
// edge can land a hair below it and lose the texel to the truncation; these answer a float
// that SDL's reading takes back to the texel exactly. `texel` is the copy's first column
// (row) on screen, `size` the texture's width (height).
float uvOfFirst(int texel, int size) {
    const float n = float(size);
    float u = float(texel) / n;
    for (int i = 0; i < 8 && int(u * n) < texel; ++i) u = std::nextafter(u, 1.0f);
    for (int i = 0; i < 8 && int(u * n) > texel; ++i) u = std::nextafter(u, 0.0f);
    return u;
}

// The coordinate of the copy's last edge on screen, `texel`, seen from its first, `first`:
// the width SDL reads, (int)(u * size - first), is texel - first exactly.
float uvOfLast(int texel, int first, int size) {
    const float n = float(size);
    const int want = texel - first;
    auto read = [&](float u) { return int(u * n - float(first)); };
    float u = float(texel) / n;
    for (int i = 0; i < 8 && read(u) < want; ++i) u = std::nextafter(u, 1.0f);
    for (int i = 0; i < 8 && read(u) > want; ++i) u = std::nextafter(u, 0.0f);
    return u;
}

// A pixel rectangle holding the box x0..x1, y0..y1 and `margin` pixels around it; coordinates
// far off the output are held at a distance that still lies off it.
SDL_Rect boundsOf(double x0, double y0, double x1, double y1, int margin) {
    auto held = [](double v) { return std::clamp(v, -1e6, 1e6); };
    const int ix0 = int(std::floor(held(x0))) - margin, iy0 = int(std::floor(held(y0))) - margin;
    const int ix1 = int(std::ceil(held(x1))) + margin, iy1 = int(std::ceil(held(y1))) + margin;
    return SDL_Rect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// The pixel rectangle of the points' box, with `margin` pixels around it.
SDL_Rect boundsOf(std::span<const Vec2> pts, int margin) {
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    if (pts.empty()) return SDL_Rect{0, 0, 0, 0};
    return boundsOf(x0, y0, x1, y1, margin);
}

// Where a sprite frame's picture lies in its node and how node points find their texels.
struct FrameGeometry {
    Rect quad;  // the trimmed picture in node space
    Rect rect;  // frame rect in the texture (unrotated size)
    bool rotated = false;
    bool flipX = false, flipY = false;

    FrameGeometry(const engine::SpriteFrame& f, const Size& contentSize, bool fx, bool fy)
        : rect(f.getRect()), rotated(f.isRotated()), flipX(fx), flipY(fy) {
        const double w = rect.size.width, h = rect.size.height;
        double left = (contentSize.width - w) / 2 + f.getOffset().x;
        double bottom = (contentSize.height - h) / 2 + f.getOffset().y;
        // A flip mirrors the whole untrimmed picture, trim offset included.
        if (flipX) left = contentSize.width - left - w;
        if (flipY) bottom = contentSize.height - bottom - h;
        quad = Rect(left, bottom, w, h);
    }
    // A point of the (unrotated) picture, pixels from its top-left, to texture pixels. A
    // rotated picture is stored turned 90 degrees clockwise.
    Vec2 pictureToTexel(double px, double py) const {
        if (rotated) return {rect.origin.x + rect.size.height - py, rect.origin.y + px};
        return {rect.origin.x + px, rect.origin.y + py};
    }
    Vec2 nodeToTexel(const Vec2& n) const {
        double px = n.x - quad.origin.x;
        double py = quad.getMaxY() - n.y;
        if (flipX) px = rect.size.width - px;
        if (flipY) py = rect.size.height - py;
        return pictureToTexel(px, py);
    }
};

// The sprite's picture size in its own frame's terms (content size unless none was set).
Size frameContent(const engine::Sprite& s) {
    Size cs = s.getContentSize();
    const auto& f = s.getSpriteFrame();
    if ((cs.width <= 0 || cs.height <= 0) && f) cs = f->getOriginalSize();
    if ((cs.width <= 0 || cs.height <= 0) && f) cs = f->getRect().size;
    return cs;
}

// Sector of a radial progress, clockwise (or counter-clockwise when reversed) from twelve
// o'clock around `c`, as triangles (c, a, b) covering the box.
std::vector<std::array<Vec2, 3>> sectorTriangles(const Size& box, const Vec2& c, double sweep, bool reverse) {
    const double big = 4 * (box.width + box.height + std::abs(c.x) + std::abs(c.y)) + 1;
    auto dir = [&](double deg) {
        const double r = deg * kPi / 180;
        return Vec2(c.x + (reverse ? -std::sin(r) : std::sin(r)) * big, c.y + std::cos(r) * big);
    };
    // Steps of at most 45 degrees keep every triangle small enough that clipping it to the
    // box loses nothing of the sector.
    std::vector<std::array<Vec2, 3>> tris;
    const int steps = std::max(1, int(std::ceil(sweep / 45.0)));
    for (int i = 0; i < steps; ++i) {
        double a0 = sweep * i / steps, a1 = sweep * (i + 1) / steps;
        if (reverse)
            tris.push_back({c, dir(a1), dir(a0)});
        else
            tris.push_back({c, dir(a0), dir(a1)});
    }
    return tris;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), glyphs_(renderer), draws_(renderer) {
    softwareOutput_ = drawsInMemory(renderer_);
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint8_t px[4] = {255, 255, 255, 255};
    if (white_) {
        SDL_UpdateTexture(white_, nullptr, px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

SceneRenderer::~SceneRenderer() {
    for (SDL_Texture* t : layers_)
        if (t) SDL_DestroyTexture(t);
    if (white_) SDL_DestroyTexture(white_);
}

void SceneRenderer::logOnce(const std::string& line) {
    if (logged_.insert(line).second) engine::log(line);
}

SDL_Rect SceneRenderer::outputRect() const {
    return SDL_Rect{0, 0, layerW_, layerH_};
}

void SceneRenderer::renderDirector(engine::Director& director) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    draws_.resetCount();
    turnAt_ = 0;
    if (director.getRunningScene()) drawTree(*director.getRunningScene(), director.getView());
    if (director.getNotificationNode()) drawTree(*director.getNotificationNode(), director.getView());
    if (!overlay_.empty()) {
        // Pixels from the lower-left corner of the output, y up.
        AffineTransform m;
        m.d = -1;
        m.ty = layerH_;
        drawText(overlay_, 14, 4, 4, SDL_Color{255, 255, 0, 255}, m);
        flush();
    }
}

void SceneRenderer::endFrame() {
    renderDirector(engine::Director::instance());
}

void SceneRenderer::render(engine::Node& root, const engine::View& view) {
    turnAt_ = 0;
    drawTree(root, view);
}

void SceneRenderer::drawTree(engine::Node& root, const engine::View& view) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    layerW_ = w;
    layerH_ = h;
    view_ = &view;
    looks_.clear();  // programs may have been filed anew since the last render
    const Size& fs = view.getFrameSize();
    const double kx = fs.width > 0 ? w / fs.width : 1, ky = fs.height > 0 ? h / fs.height : 1;
    const Rect& vp = view.getViewPortRect();
    AffineTransform toScreen;
    toScreen.a = view.getScaleX() * kx;
    toScreen.d = -view.getScaleY() * ky;
    toScreen.tx = vp.origin.x * kx;
    toScreen.ty = h - vp.origin.y * ky;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    quadCopies_ = batchCopies_ && softwareOutput_ && scaleX == 1 && scaleY == 1;
    // The 3D projection sees the design height at 60 degrees.
    eyeDistance_ = engine::Director::instance().getProjection() == engine::Projection::_3D
                       ? view.getDesignResolutionSize().height / 2 / std::tan(kPi / 6) * std::abs(toScreen.d)
                       : 0;
    turn_.reset();
    draws_.begin(w, h);
    clips_.assign(1, outputRect());
    applyClip();
    walk(root, toScreen, nullptr);
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    textures_.collect();
    draws_.end();
}

// ---- tree ----

void SceneRenderer::walk(engine::Node& node, const AffineTransform& parentToScreen,
                         const engine::FontLabel* label) {
    if (!node.isVisible()) return;
    const AffineTransform m = node.getNodeToParentTransform().then(parentToScreen);
    if (std::remainder(node.getRotationY(), 360.0) == 0) {  // facing the viewer: the flat draw
        walkAt(node, m, label);
        return;
    }
    const std::optional<Homography> outer = turn_;
    turn_ = outer ? turnMap(node, m).then(*outer) : turnMap(node, m);
    walkAt(node, m, label);
    turn_ = outer;
}

void SceneRenderer::walkAt(engine::Node& node, const AffineTransform& m, const engine::FontLabel* label) {
    const engine::NodeKind kind = node.kind();
    if (kind == engine::NodeKind::ClippingNode) {
        drawClipped(static_cast<engine::ClippingNode&>(node), m);
        return;
    }
    bool clipped = false;
    if (kind == engine::NodeKind::Layout) {
        auto& layout = static_cast<engine::Layout&>(node);
        if (layout.isClippingEnabled()) {
            const Size& s = layout.getContentSize();
            Quad corners = rectPoints(Rect(0, 0, s.width, s.height));
            for (Vec2& p : corners) p = onScreen(m, p);
            pushClip(boundsOf(corners, 0));
            clipped = true;
        }
        drawLayout(layout, m);
    }
    if (node.getChildrenCount() == 0) {  // most sprites: nothing to sort or walk
        drawNode(node, kind, m, label);
        if (clipped) popClip();
        return;
    }
    const auto* asLabel =
        kind == engine::NodeKind::FontLabel ? static_cast<const engine::FontLabel*>(&node) : nullptr;
    const auto& children = node.getChildren();  // sorted first when the order changed
    size_t i = 0;
    auto next = [&children](size_t at) {
        if (at + 1 < children.size()) prefetch(*children[at + 1]);
    };
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        next(i);
        walk(*children[i], m, asLabel);
    }
    drawNode(node, kind, m, label);
    for (; i < children.size(); ++i) {
        next(i);
        walk(*children[i], m, asLabel);
    }
    if (clipped) popClip();
}

void SceneRenderer::drawNode(engine::Node& node, engine::NodeKind kind, const AffineTransform& m,
                             const engine::FontLabel* label) {
    using engine::NodeKind;
    if (kind == NodeKind::FontLabel) return;  // its glyph children draw the text
    if (kind == NodeKind::Sprite || kind == NodeKind::NineSliceSprite || kind == NodeKind::LoadingBar) {
        auto* sprite = static_cast<engine::Sprite*>(&node);
        if (sprite->isPlaceholder()) {
            drawPlaceholder(*sprite, sprite->getMissingPicture(), m);
            return;
        }
        if (!sprite->getSpriteFrame()) {
            // A label's glyph child: a frameless sprite tagged with its place in the text.
            if (label) {
                const int tag = node.getTag();
                const auto& g = label->glyphs();
                if (tag >= 1 && size_t(tag) <= g.size() && g[size_t(tag) - 1].text == node.getName())
                    drawGlyph(*label, node, m);
            }
            return;
        }
        drawSprite(*sprite, kind, m);
        return;
    }
    if (kind == NodeKind::ProgressTimer) {
        auto* timer = static_cast<engine::ProgressTimer*>(&node);
        // Drawn by drawSprite through the timer's sprite, shaped by the timer.
        if (timer->getSprite() && timer->getSprite()->getSpriteFrame())
            drawSprite(*timer->getSprite(), timer->getSprite()->kind(), m, timer);
        return;
    }
    if (kind == NodeKind::GradientLayer) {
        auto* gradient = static_cast<engine::GradientLayer*>(&node);
        const BlendScope blending(blend_, gradient->getBlendFunc());
        const Size& s = gradient->getContentSize();
        const uint8_t op = gradient->getDisplayedOpacity();
        Vec2 v = gradient->getVector();
        const double len = std::hypot(v.x, v.y);
        if (len > 0) v = Vec2(v.x / len, v.y / len);
        const auto pts = rectPoints(Rect(0, 0, s.width, s.height));
        // Each corner's place along the vector, 0 at the start colour, 1 at the end.
        double reach = 0;
        for (const auto& p : pts)
            reach = std::max(reach, std::abs((p.x - s.width / 2) * v.x + (p.y - s.height / 2) * v.y));
        std::array<SDL_Color, 4> colors;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Vec2& p = pts[i];
            double t =
                reach > 0 ? 0.5 + 0.5 * ((p.x - s.width / 2) * v.x + (p.y - s.height / 2) * v.y) / reach : 0;
            auto lerp = [t](double a, double b) { return uint8_t(std::lround(a + (b - a) * t)); };
            const auto &c0 = gradient->getStartColor(), &c1 = gradient->getEndColor();
            colors[i] = SDL_Color{lerp(c0.r, c1.r), lerp(c0.g, c1.g), lerp(c0.b, c1.b),
                                  mul8(lerp(gradient->getStartOpacity(), gradient->getEndOpacity()), op)};
        }
        const Quad centres{Vec2(0.5, 0.5), Vec2(0.5, 0.5), Vec2(0.5, 0.5), Vec2(0.5, 0.5)};
        fan(white_, pts, centres, 1, 1, colors, m);
        return;
    }
    if (kind == NodeKind::ColorLayer) {
        auto* layer = static_cast<engine::ColorLayer*>(&node);
        const BlendScope blending(blend_, layer->getBlendFunc());
        const Size& s = layer->getContentSize();
        solid(rectPoints(Rect(0, 0, s.width, s.height)),
              tint(layer->getDisplayedColor(), layer->getDisplayedOpacity()), m);
        return;
    }
    if (kind == NodeKind::DrawNode) {
        auto* draw = static_cast<engine::DrawNode*>(&node);
        const uint8_t op = draw->getDisplayedOpacity();
        for (const auto& poly : draw->polygons()) {
            const auto& vs = poly.vertices;
            if (vs.size() >= 3 && poly.fill.a > 0) solid(vs, fromColor4f(poly.fill, op), m);
            if (poly.borderWidth > 0 && poly.border.a > 0 && vs.size() >= 2) {
                const double hw = poly.borderWidth / 2;
                for (size_t i = 0; i < vs.size(); ++i) {
                    const Vec2 a = vs[i], b = vs[(i + 1) % vs.size()];
                    const double len = std::hypot(b.x - a.x, b.y - a.y);
                    if (len <= 0) continue;
                    const Vec2 n((a.y - b.y) / len * hw, (b.x - a.x) / len * hw);
                    const Quad edge{a - n, b - n, b + n, a + n};
                    solid(edge, fromColor4f(poly.border, op), m);
                }
            }
        }
        return;
    }
}

void SceneRenderer::drawLayout(engine::Layout& layout, const AffineTransform& m) {
    using Type = engine::Layout::BackGroundColorType;
    const Size& s = layout.getContentSize();
    const uint8_t alpha = mul8(layout.getBackGroundColorOpacity(), layout.getDisplayedOpacity());
    const auto pts = rectPoints(Rect(0, 0, s.width, s.height));
    if (layout.getBackGroundColorType() == Type::SOLID) {
        solid(pts, tint(layout.getBackGroundColor(), alpha), m);
    } else if (layout.getBackGroundColorType() == Type::GRADIENT) {
        // Start colour at the top, end colour at the bottom.
        const SDL_Color top = tint(layout.getBackGroundColor(), alpha);
        const SDL_Color bottom = tint(layout.getBackGroundEndColor(), alpha);
        const Quad centres{Vec2(0.5, 0.5), Vec2(0.5, 0.5), Vec2(0.5, 0.5), Vec2(0.5, 0.5)};
        const std::array<SDL_Color, 4> colors{bottom, bottom, top, top};
        fan(white_, pts, centres, 1, 1, colors, m);
    }
    if (layout.getBackGroundNode()) walk(*layout.getBackGroundNode(), m, nullptr);
}

// ---- sprites ----

// The look follows the program the node draws with (whoever set it: the sprite's grey
// switch or a shader set on the node), and the grey wish when the framework has not filed
// its "gray" program.
Look SceneRenderer::lookOf(const engine::Sprite& sprite) {
    if (sprite.isGray()) return Look::Gray;
    const engine::ShaderProgram* program = sprite.getGLProgram().get();
    for (const auto& [known, look] : looks_)
        if (known == program) return look;
    const std::string& name = engine::ShaderCache::instance().nameOf(program);
    Look look = Look::Plain;
    if (name == "gray" || name == "maskGray")
        look = Look::Gray;
    else if (name == "white")
        look = Look::White;
    else if (name == "black")
        look = Look::Black;
    looks_.emplace_back(program, look);
    return look;
}

void SceneRenderer::drawSprite(engine::Sprite& sprite, engine::NodeKind kind, const AffineTransform& m,
                               const engine::ProgressTimer* timer) {
    const auto& frame = sprite.getSpriteFrame();
    const Look shade = lookOf(sprite);
    SDL_Texture* tex = textures_.get(frame->getTexture(), shade, sprite.getAlphaMask());
    if (!tex) {
        std::string name = frame->getName();
        if (name.empty() && frame->getTexture()) name = frame->getTexture()->getPath();
        if (name.empty()) name = sprite.getName();
        logOnce("[ERR] [Renderer] picture \"" + name + "\" cannot be drawn: drawn as a placeholder");
        drawPlaceholder(sprite, name, m);
        return;
    }
    const int tw = frame->getTexture()->getPixelsWide(), th = frame->getTexture()->getPixelsHigh();
    // A progress timer's sprite is not in the tree: it draws in the timer's space and colours.
    const engine::Node& look = timer ? static_cast<const engine::Node&>(*timer) : sprite;
    // The grey and silhouette programs do not use the vertex colour's red, green and blue.
    const SDL_Color color = shade != Look::Plain ? SDL_Color{255, 255, 255, look.getDisplayedOpacity()}
                                                 : tint(look.getDisplayedColor(), look.getDisplayedOpacity());
    const FrameGeometry geo(*frame, frameContent(sprite), sprite.isFlippedX(), sprite.isFlippedY());

    auto texelsOf = [&](const std::vector<Vec2>& pts) {
        std::vector<Vec2> t;
        t.reserve(pts.size());
        for (const auto& p : pts) t.push_back(geo.nodeToTexel(p));
        return t;
    };
    auto quadTexels = [&](const Quad& pts) {
        Quad t;
        for (size_t i = 0; i < 4; ++i) t[i] = geo.nodeToTexel(pts[i]);
        return t;
    };

    if (kind == engine::NodeKind::NineSliceSprite) {
        auto* s9 = static_cast<engine::NineSliceSprite*>(&sprite);
        // Slice sources are texture pixels; pictureToTexel takes the picture's own pixels.
        const Vec2 origin = frame->getRect().origin;
        for (const auto& slice : s9->slices()) {
            const Rect& d = slice.destination;
            const Rect& src = slice.source;
            if (d.size.width <= 0 || d.size.height <= 0 || src.size.width <= 0 || src.size.height <= 0)
                continue;
            const Quad pts = rectPoints(d);
            Quad texels;
            for (size_t i = 0; i < 4; ++i) {
                const Vec2& p = pts[i];
                const double px =
                    src.origin.x - origin.x + (p.x - d.origin.x) / d.size.width * src.size.width;
                const double py =
                    src.origin.y - origin.y + (d.getMaxY() - p.y) / d.size.height * src.size.height;
                texels[i] = geo.pictureToTexel(px, py);
            }
            fan(tex, pts, texels, tw, th, one(color), m);
        }
        return;
    }
    if (timer) {
        const Size box = timer->getContentSize();
        if (timer->getType() == engine::ProgressTimer::Type::BAR) {
            const auto pts = clipToRect(rectPoints(timer->getBarRect()), geo.quad);
            if (!pts.empty()) fan(tex, pts, texelsOf(pts), tw, th, one(color), m);
            return;
        }
        const double sweep = timer->getSweepDegrees();
        if (sweep <= 0) return;
        if (sweep >= 360) {
            const Quad pts = rectPoints(geo.quad);
            fan(tex, pts, quadTexels(pts), tw, th, one(color), m);
            return;
        }
        const Vec2 c(timer->getMidpoint().x * box.width, timer->getMidpoint().y * box.height);
        for (const auto& tri : sectorTriangles(box, c, sweep, timer->isReverseDirection())) {
            const auto pts = clipToRect(tri, geo.quad);
            if (!pts.empty()) fan(tex, pts, texelsOf(pts), tw, th, one(color), m);
        }
        return;
    }
    if (kind == engine::NodeKind::LoadingBar) {
        auto* bar = static_cast<engine::LoadingBar*>(&sprite);
        const auto pts = clipToRect(rectPoints(bar->getShownRect()), geo.quad);
        if (!pts.empty()) fan(tex, pts, texelsOf(pts), tw, th, one(color), m);
        return;
    }
    const Quad pts = rectPoints(geo.quad);
    if (!geo.rotated) {
        // The whole picture of an unrotated frame: a texel rectangle from two of its corners.
        if (clips_.back().w <= 0 || clips_.back().h <= 0) return;
        const Vec2 s[4] = {m.apply(pts[0]), m.apply(pts[1]), m.apply(pts[2]), m.apply(pts[3])};
        if (copyTexels(tex, tw, th, geo.nodeToTexel(pts[0]), geo.nodeToTexel(pts[2]), s, color)) return;
    }
    fan(tex, pts, quadTexels(pts), tw, th, one(color), m);
}

// Whoever made the placeholder reported the missing picture; drawing it adds no line.
void SceneRenderer::drawPlaceholder(engine::Node& node, const std::string& name, const AffineTransform& m) {
    Size s = node.getContentSize();
    Vec2 o;
    if (s.width <= 0 || s.height <= 0) {
        // No size to show (a picture that never loaded): a 64-point box around the anchor.
        s = Size(64, 64);
        o = Vec2(-32, -32);
    }
    const SDL_Color magenta{255, 0, 255, 255};
    const double t = 2;
    solid(rectPoints(Rect(o.x, o.y, s.width, t)), magenta, m);
    solid(rectPoints(Rect(o.x, o.y + s.height - t, s.width, t)), magenta, m);
    solid(rectPoints(Rect(o.x, o.y, t, s.height)), magenta, m);
    solid(rectPoints(Rect(o.x + s.width - t, o.y, t, s.height)), magenta, m);
    drawText(name, 12, o.x + t + 2, o.y + s.height / 2 - 6, magenta, m);
}

// ---- text ----

void SceneRenderer::drawGlyph(const engine::FontLabel& label, engine::Node& glyph, const AffineTransform& m) {
    const Size& cell = glyph.getContentSize();
    const std::string& text = glyph.getName();
    const uint8_t alpha = label.isCascadeOpacityEnabled()
                              ? glyph.getDisplayedOpacity()
                              : mul8(label.getDisplayedOpacity(), glyph.getDisplayedOpacity());
    const int outline = int(std::lround(label.getOutlineWidth()));
    auto put = [&](const GlyphCache::Glyph& g, Vec2 shift, SDL_Color c) {
        if (!g.texture) return;
        const double left = (cell.width - g.width) / 2 + shift.x;
        const double bottom = (cell.height - g.height) / 2 + shift.y;
        drawGlyphPicture(g, Rect(left, bottom, g.width, g.height), c, m);
    };
    const auto& fill = glyphs_.get(label.getFontName(), label.getFontSize(), text, 0);
    const GlyphCache::Glyph* ring =
        outline > 0 ? &glyphs_.get(label.getFontName(), label.getFontSize(), text, outline) : nullptr;
    if (label.isShadowEnabled())
        put(ring ? *ring : fill, label.getShadowOffset(), tint(label.getShadowColor(), alpha));
    if (ring) put(*ring, Vec2(), tint(label.getOutlineColor(), alpha));
    put(fill, Vec2(), tint(label.getDisplayedColor(), alpha));
}

void SceneRenderer::drawText(const std::string& text, double size, double x, double y, SDL_Color color,
                             const AffineTransform& m) {
    // Character by character, so changing texts (the frame-time readout) reuse glyphs.
    for (const auto& ch : engine::splitUtf8(text)) {
        const auto& g = glyphs_.get(kUiFont, size, ch, 0);
        if (g.texture) drawGlyphPicture(g, Rect(x, y, g.width, g.height), color, m);
        x += g.width > 0 ? g.width : size / 2;
    }
}

// A glyph's picture that stays a rectangle on screen is copied from its atlas page, where the
// other glyphs of the text are too; any other shape is triangles of its own texture, whose
// edges the rasteriser samples as before.
void SceneRenderer::drawGlyphPicture(const GlyphCache::Glyph& g, const Rect& rect, SDL_Color color,
                                     const AffineTransform& m) {
    const Quad points = rectPoints(rect);
    if (quadCopies_ && g.page) {
        if (clips_.back().w <= 0 || clips_.back().h <= 0) return;
        Quad texels = glyphTexels(g.width, g.height);
        for (Vec2& t : texels) t = t + Vec2(g.x, g.y);
        if (copyRect(g.page, g.pageWidth, g.pageHeight, points, texels, one(color), m)) return;
    }
    fan(g.texture, points, glyphTexels(g.width, g.height), g.width, g.height, one(color), m);
}

// ---- clipping ----

void SceneRenderer::drawClipped(engine::ClippingNode& clip, const AffineTransform& m) {
    auto drawChildren = [&] {
        clip.sortAllChildren();
        for (const auto& child : clip.getChildren()) walk(*child, m, nullptr);
    };
    const auto& stencil = clip.getStencil();
    if (!stencil || !stencil->isVisible()) {
        if (clip.isInverted()) drawChildren();
        return;
    }
    const AffineTransform stencilToScreen = stencil->getNodeToParentTransform().then(m);

    // One solid rectangle that stays axis-aligned on screen: the clip rectangle does it.
    if (stencil->kind() == engine::NodeKind::DrawNode && !clip.isInverted()) {
        const auto& polys = static_cast<const engine::DrawNode&>(*stencil).polygons();
        if (polys.size() == 1 && polys[0].vertices.size() == 4) {
            const double a = polys[0].fill.a * stencil->getDisplayedOpacity() / 255.0;
            const bool passes = clip.getAlphaThreshold() >= 1 ? a > 0 : a > clip.getAlphaThreshold();
            Quad s;
            for (size_t i = 0; i < 4; ++i) s[i] = onScreen(stencilToScreen, polys[0].vertices[i]);
            auto same = [](double u, double v) { return std::abs(u - v) < 1e-6; };
            const bool aligned = (same(s[0].x, s[1].x) && same(s[2].x, s[3].x) && same(s[1].y, s[2].y) &&
                                  same(s[3].y, s[0].y)) ||
                                 (same(s[0].y, s[1].y) && same(s[2].y, s[3].y) && same(s[1].x, s[2].x) &&
                                  same(s[3].x, s[0].x));
            if (aligned) {
                if (!passes) return;
                // Edges rounded to the nearest pixel edge, as the rasteriser fills pixel centres.
                double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
                for (const auto& p : s) {
                    x0 = std::min(x0, p.x);
                    y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x);
                    y1 = std::max(y1, p.y);
                }
                const SDL_Rect r{int(std::lround(x0)), int(std::lround(y0)),
                                 int(std::lround(x1) - std::lround(x0)),
                                 int(std::lround(y1) - std::lround(y0))};
                pushClip(r);
                drawChildren();
                popClip();
                return;
            }
        }
    }

    // Any other stencil: children and stencil each into a layer, then merged by alpha.
    flush();
    SDL_Rect region = clips_.back();
    if (!region.w || !region.h) return;
    SDL_Texture* layer = layerTexture(layerDepth_);
    if (!layer) {
        logOnce("[ERR] [Renderer] render targets unavailable: clipping node drawn unclipped");
        drawChildren();
        return;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    const size_t pixels = size_t(region.w) * size_t(region.h) * 4;
    std::vector<uint8_t> content(pixels), mask(pixels);

    ++layerDepth_;
    SDL_SetRenderTarget(renderer_, layer);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    applyClip();
    drawChildren();
    flush();
    SDL_RenderReadPixels(renderer_, &region, SDL_PIXELFORMAT_RGBA32, content.data(), region.w * 4);

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    applyClip();
    drawStencil(*stencil, m);
    flush();
    SDL_RenderReadPixels(renderer_, &region, SDL_PIXELFORMAT_RGBA32, mask.data(), region.w * 4);
    --layerDepth_;

    SDL_SetRenderTarget(renderer_, previous);
    applyClip();

    const double threshold = clip.getAlphaThreshold();
    const bool inverted = clip.isInverted();
    for (size_t i = 0; i < pixels; i += 4) {
        const double a = mask[i + 3] / 255.0;
        const bool drawn = threshold >= 1 ? mask[i + 3] > 0 : a > threshold;
        uint8_t* px = &content[i];
        if (drawn == inverted) {
            px[0] = px[1] = px[2] = px[3] = 0;
        } else if (px[3] > 0 && px[3] < 255) {
            // The layer started transparent black, so blending left colour premultiplied.
            for (int k = 0; k < 3; ++k) px[k] = uint8_t(std::min(255, (px[k] * 255 + px[3] / 2) / px[3]));
        }
    }
    SDL_Texture* merged =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, region.w, region.h);
    if (!merged) return;
    SDL_UpdateTexture(merged, nullptr, content.data(), region.w * 4);
    SDL_SetTextureBlendMode(merged, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, merged, nullptr, &region);
    draws_.countCall();
    SDL_DestroyTexture(merged);
}

void SceneRenderer::drawStencil(engine::Node& stencil, const AffineTransform& clipToScreen) {
    using engine::NodeKind;
    const NodeKind kind = stencil.kind();
    if (kind == NodeKind::DrawNode || kind == NodeKind::Sprite || kind == NodeKind::FontLabel ||
        kind == NodeKind::NineSliceSprite || kind == NodeKind::LoadingBar) {
        walk(stencil, clipToScreen, nullptr);
        return;
    }
    // Other node kinds count with their content box.
    const AffineTransform m = stencil.getNodeToParentTransform().then(clipToScreen);
    const Size& s = stencil.getContentSize();
    solid(rectPoints(Rect(0, 0, s.width, s.height)), SDL_Color{255, 255, 255, 255}, m);
}

SDL_Texture* SceneRenderer::layerTexture(size_t depth) {
    if (layers_.size() <= depth) layers_.resize(depth + 1, nullptr);
    SDL_Texture*& t = layers_[depth];
    if (t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        if (w != layerW_ || h != layerH_) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
    }
    if (!t) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, layerW_, layerH_);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return t;
}

void SceneRenderer::pushClip(const SDL_Rect& rect) {
    flush();
    SDL_Rect r;
    if (!intersect(clips_.back(), rect, &r)) r = SDL_Rect{0, 0, 0, 0};
    clips_.push_back(r);
    applyClip();
}

void SceneRenderer::popClip() {
    flush();
    if (clips_.size() > 1) clips_.pop_back();
    applyClip();
}

void SceneRenderer::applyClip() {
    const SDL_Rect& r = clips_.back();
    if (r.w <= 0 || r.h <= 0) {
        // SDL treats an empty clip rectangle as "no clip": keep one pixel off-screen instead.
        SDL_Rect off{-10, -10, 1, 1};
        SDL_RenderSetClipRect(renderer_, &off);
    } else {
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

// ---- geometry ----

void SceneRenderer::fan(SDL_Texture* texture, std::span<const Vec2> points, std::span<const Vec2> texels,
                        int texW, int texH, std::span<const SDL_Color> colors, const AffineTransform& m) {
    if (points.size() < 3 || !texture) return;
    if (clips_.back().w <= 0 || clips_.back().h <= 0) return;
    if (points.size() == 4 && copyRect(texture, texW, texH, points, texels, colors, m)) return;
    std::vector<Vec2>& screen = screenPoints_;
    screen.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) screen[i] = onScreen(m, points[i]);
    // Pixels that the triangles' edges pass through count too.
    DrawList::Batch& batch = draws_.batch(texture, blend_, boundsOf(screen, 1));
    const int base = int(batch.vertices.size());
    if (turn_ && points.size() == 4) {
        // A turned quad goes in strips from its first edge (0 to 1) to its opposite one (3 to
        // 2): each triangle spreads its texels evenly, so a picture split in two triangles
        // would bend along the diagonal, while narrow strips follow the perspective.
        constexpr int kStrips = 8;
        auto mix = [](const Vec2& a, const Vec2& b, double t) { return a + (b - a) * t; };
        auto mixColor = [&](size_t a, size_t b, double t) {
            if (colors.size() != points.size()) return colors[0];
            auto c = [t](uint8_t u, uint8_t v) { return uint8_t(std::lround(u + (v - u) * t)); };
            return SDL_Color{c(colors[a].r, colors[b].r), c(colors[a].g, colors[b].g), c(colors[a].b, colors[b].b),
                             c(colors[a].a, colors[b].a)};
        };
        for (int i = 0; i <= kStrips; ++i) {
            const double t = double(i) / kStrips;
            for (const auto [from, to] : {std::pair<size_t, size_t>{0, 1}, std::pair<size_t, size_t>{3, 2}}) {
                const Vec2 at = onScreen(m, mix(points[from], points[to], t));
                const Vec2 texel = mix(texels[from], texels[to], t);
                batch.vertices.push_back(SDL_Vertex{SDL_FPoint{float(at.x), float(at.y)}, mixColor(from, to, t),
                                                    SDL_FPoint{float(texel.x / texW), float(texel.y / texH)}});
            }
        }
        for (int i = 0; i < kStrips; ++i)
            for (int k : {0, 2, 3, 0, 3, 1}) batch.indices.push_back(base + 2 * i + k);
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        SDL_Vertex v;
        v.position = SDL_FPoint{float(screen[i].x), float(screen[i].y)};
        v.color = colors.size() == points.size() ? colors[i] : colors[0];
        v.tex_coord = SDL_FPoint{float(texels[i].x / texW), float(texels[i].y / texH)};
        batch.vertices.push_back(v);
    }
    for (int i : engine::triangulatePolygon(std::vector<Vec2>(points.begin(), points.end())))
        batch.indices.push_back(base + i);
}

// A rectangle of the node that stays a rectangle on screen (any rotation, no skew), textured
// by a whole-pixel rectangle of the texture (plain sprites, glyphs, slices, bars), is one copy;
// an axis-aligned solid one is a fill. The software renderer blits and rotates pictures many
// times faster than it rasterises triangles. Answers false when the shape is anything else.
bool SceneRenderer::copyRect(SDL_Texture* texture, int texW, int texH, std::span<const Vec2> p,
                             std::span<const Vec2> t,
                             std::span<const SDL_Color> colors, const AffineTransform& m) {
    if (turn_) return false;  // a turned rectangle is no rectangle on screen
    if (p[0].y != p[1].y || p[1].x != p[2].x || p[2].y != p[3].y || p[3].x != p[0].x) return false;
    for (size_t i = 1; i < colors.size(); ++i)
        if (std::memcmp(&colors[i], &colors[0], sizeof(SDL_Color)) != 0) return false;
    const SDL_Color c = colors[0];
    Vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = m.apply(p[size_t(i)]);
    if (texture == white_) {
        if (m.b != 0 || m.c != 0) return false;
        const double x0 = std::min(s[0].x, s[2].x), x1 = std::max(s[0].x, s[2].x);
        const double y0 = std::min(s[0].y, s[2].y), y1 = std::max(s[0].y, s[2].y);
        if (x1 - x0 <= 0 || y1 - y0 <= 0) return true;  // nothing to draw
        const SDL_FRect dst{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
        draws_.fill(dst, c, blend_, boundsOf(x0, y0, x1, y1, 1));
        return true;
    }
    if (t[0].y != t[1].y || t[1].x != t[2].x || t[2].y != t[3].y || t[3].x != t[0].x) return false;
    return copyTexels(texture, texW, texH, t[0], t[2], s, c);
}

// The copy of a texture rectangle onto a screen rectangle. The texel rectangle has opposite
// corners t0 and t2, the others are (t2.x, t0.y) and (t0.x, t2.y); s holds the screen points
// of the four corners in that order. False when the texels are not whole pixels or the
// screen shape is skewed.
bool SceneRenderer::copyTexels(SDL_Texture* texture, int texW, int texH, const Vec2& t0, const Vec2& t2,
                               const Vec2 (&s)[4], SDL_Color c) {
    if (turn_) return false;
    auto whole = [](double v) { return isWhole(v) || std::abs(v - std::round(v)) < 1e-6; };
    if (!whole(t0.x) || !whole(t0.y) || !whole(t2.x) || !whole(t2.y)) return false;
    const double tx0 = std::min(t0.x, t2.x), tx1 = std::max(t0.x, t2.x);
    const double ty0 = std::min(t0.y, t2.y), ty1 = std::max(t0.y, t2.y);
    if (tx1 <= tx0 || ty1 <= ty0) return true;
    // Screen places of the source's top-left, top-right and bottom-left corners: the corner
    // on t0's column (0 and 3) or t2's (1 and 2), on t0's row (0 and 1) or t2's (2 and 3).
    const bool t0Left = t0.x < t2.x, t0Top = t0.y < t2.y;
    auto corner = [&](bool left, bool top) {
        const bool column0 = left == t0Left, row0 = top == t0Top;
        return s[column0 ? (row0 ? 0 : 3) : (row0 ? 1 : 2)];
    };
    const Vec2 tl = corner(true, true), tr = corner(false, true), bl = corner(true, false);
    const Vec2 X = tr - tl, Y = bl - tl;
    const Turn turn = turnOf(X, Y);
    const double w = turn.w, h = turn.h, angle = turn.angle;
    if (w <= 0 || h <= 0) return true;
    if (std::abs(X.x * Y.x + X.y * Y.y) > 1e-6 * w * h) return false;  // skewed
    // Whether source y runs down or up (Y turned the other way round from X than on the
    // source): the flip.
    const bool flipV = X.x * Y.y - X.y * Y.x < 0;
    const Vec2 centre = (s[0] + s[2]) * 0.5;
    const SDL_FRect dst{float(centre.x - w / 2), float(centre.y - h / 2), float(w), float(h)};
    const SDL_Rect src{toInt(tx0), toInt(ty0), toInt(tx1 - tx0), toInt(ty1 - ty0)};
    if (quadCopies_) {
        if (angle == 0 && batchCopy(texture, texW, texH, src, dst, false, flipV, c)) return true;
        // Half a turn of a copy whose size is whole pixels is the same as mirroring it both
        // ways: the software renderer turns it about its rectangle's own centre then. (Of a
        // fractional size the centre lies off the pixel rectangle's and the picture lands a
        // pixel aside.)
        if (std::abs(angle) == 180 && isWhole(dst.w) && isWhole(dst.h) &&
            batchCopy(texture, texW, texH, src, dst, true, !flipV, c))
            return true;
    }
    // A turned picture's pixels lie inside its corners' hull, give or take the rounding.
    const SDL_Rect bounds = boundsOf(s, 2);
    // A turned picture from a sheet is turned from a texture of its own: the software renderer
    // would cut it out of the sheet into a scratch surface at every copy first.
    if (quadCopies_) {
        if (SDL_Texture* own = textures_.part(texture, src)) {
            draws_.copy(own, SDL_Rect{0, 0, src.w, src.h}, dst, angle, flipV, c, bounds);
            return true;
        }
    }
    draws_.copy(texture, src, dst, angle, flipV, c, bounds);
    return true;
}

// An upright copy as two triangles of its texture's batch. SDL's software renderer draws a
// batch's axis-aligned, evenly coloured quads as copies of their own: it sets the texture's
// modulation to the quad's colour and copies the source rectangle it reads off the corners
// (see uvOfFirst) onto the rectangle between them, mirrored where the coordinates run
// backwards. A copy of its own truncates its float rectangle to whole pixels, so the quad
// is laid on that truncated rectangle and the two land on the same pixels. The source is
// clipped to the texture first and the place tested against the output, as a copy's are; a
// copy that draws nothing is left out.
bool SceneRenderer::batchCopy(SDL_Texture* texture, int texW, int texH, SDL_Rect src, const SDL_FRect& dst,
                              bool flipH, bool flipV, SDL_Color c) {
    // A size past whole-number range is left to SDL's own copy.
    if (!(dst.w < 1e9f && dst.h < 1e9f)) return false;
    // What a copy draws nothing of: a source outside the texture, a place off the output.
    const SDL_Rect texels{0, 0, texW, texH};
    if (!SDL_IntersectRect(&src, &texels, &src)) return true;
    const SDL_FRect output{0, 0, float(layerW_), float(layerH_)};
    if (!SDL_HasIntersectionF(&dst, &output)) return true;
    const int x = int(dst.x), y = int(dst.y), w = int(dst.w), h = int(dst.h);
    if (w <= 0 || h <= 0) return true;
    // A copy blends by its texture's mode, the usual one.
    DrawList::Batch& batch = draws_.batch(texture, SDL_BLENDMODE_BLEND, SDL_Rect{x, y, w, h});
    // Source columns from the left of the screen to the right, rows from the top down.
    const int colFirst = flipH ? src.x + src.w : src.x, colLast = flipH ? src.x : src.x + src.w;
    const int rowFirst = flipV ? src.y + src.h : src.y, rowLast = flipV ? src.y : src.y + src.h;
    const float u0 = uvOfFirst(colFirst, texW), u1 = uvOfLast(colLast, colFirst, texW);
    const float v0 = uvOfFirst(rowFirst, texH), v1 = uvOfLast(rowLast, rowFirst, texH);
    const float x0 = float(x), y0 = float(y), x1 = float(x + w), y1 = float(y + h);
    const int base = int(batch.vertices.size());
    batch.vertices.push_back(SDL_Vertex{SDL_FPoint{x0, y0}, c, SDL_FPoint{u0, v0}});
    batch.vertices.push_back(SDL_Vertex{SDL_FPoint{x1, y0}, c, SDL_FPoint{u1, v0}});
    batch.vertices.push_back(SDL_Vertex{SDL_FPoint{x1, y1}, c, SDL_FPoint{u1, v1}});
    batch.vertices.push_back(SDL_Vertex{SDL_FPoint{x0, y1}, c, SDL_FPoint{u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
    return true;
}

// Source x along X: the angle. A copy upright on screen, the usual case, needs no
// trigonometry; the others find the answer of the last frame at their place in the drawing
// order while they have not moved.
SceneRenderer::Turn SceneRenderer::turnOf(const Vec2& X, const Vec2& Y) {
    if (X.y == 0 && X.x > 0 && Y.x == 0) return Turn{X, Y, X.x, std::abs(Y.y), 0};
    // Compared bit for bit: a zero's sign turns atan2's answer half a turn.
    auto same = [](const Vec2& u, const Vec2& v) { return std::memcmp(&u, &v, sizeof(Vec2)) == 0; };
    if (turnAt_ < turns_.size() && same(turns_[turnAt_].X, X) && same(turns_[turnAt_].Y, Y))
        return turns_[turnAt_++];
    Turn t{X, Y, length(X), length(Y), X.y == 0 && X.x > 0 ? 0.0 : std::atan2(X.y, X.x)};
    t.angle = t.angle * 180 / kPi;
    if (std::abs(t.angle) < 1e-9) t.angle = 0;
    if (turnAt_ < turns_.size())
        turns_[turnAt_] = t;
    else
        turns_.push_back(t);
    return turns_[turnAt_++];
}

// The node's flat screen points q, relative to its anchor a, split along the node's vertical
// axis on screen (up) and across it: q = alpha across + beta up. Turned by r, the point moves
// to alpha cos r across + beta up, at the depth alpha sin r towards the eye, and the eye at
// distance E in front of the anchor sees it scaled by 1 / (1 - alpha sin r / E). That is
// a + L q / (1 - s.q) with L = cos r across acrossT + up upT and s = sin r / E across.
SceneRenderer::Homography SceneRenderer::turnMap(const engine::Node& node, const AffineTransform& m) const {
    const double r = node.getRotationY() * kPi / 180;
    const Vec2 a = m.apply(node.getAnchorPointInPoints());
    const double upLength = std::hypot(m.c, m.d);
    if (upLength == 0) return {};
    const Vec2 up(m.c / upLength, m.d / upLength);
    Vec2 across(-up.y, up.x);
    if (across.x * m.a + across.y * m.b < 0) across = across * -1;  // the node's own x, mirrored or not
    const double c = std::cos(r);
    const double L[4] = {c * across.x * across.x + up.x * up.x, c * across.x * across.y + up.x * up.y,
                         c * across.y * across.x + up.y * up.x, c * across.y * across.y + up.y * up.y};
    const Vec2 sv = eyeDistance_ > 0 ? across * (std::sin(r) / eyeDistance_) : Vec2();
    const double sa = sv.x * a.x + sv.y * a.y;
    const Vec2 La(L[0] * a.x + L[1] * a.y, L[2] * a.x + L[3] * a.y);
    Homography h;
    h.m = {L[0] - a.x * sv.x,
           L[1] - a.x * sv.y,
           a.x * (1 + sa) - La.x,
           L[2] - a.y * sv.x,
           L[3] - a.y * sv.y,
           a.y * (1 + sa) - La.y,
           -sv.x,
           -sv.y,
           1 + sa};
    return h;
}

Vec2 SceneRenderer::Homography::apply(const Vec2& p) const {
    // A point at or behind the eye is held just in front of it.
    const double w = std::max(m[6] * p.x + m[7] * p.y + m[8], 1e-6);
    return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
}

SceneRenderer::Homography SceneRenderer::Homography::then(const Homography& outer) const {
    Homography h;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += outer.m[size_t(i * 3 + k)] * m[size_t(k * 3 + j)];
            h.m[size_t(i * 3 + j)] = v;
        }
    return h;
}

void SceneRenderer::solid(std::span<const Vec2> points, SDL_Color color, const AffineTransform& m) {
    if (color.a == 0) return;
    if (texelCentres_.size() < points.size()) texelCentres_.resize(points.size(), Vec2(0.5, 0.5));
    fan(white_, points, std::span<const Vec2>(texelCentres_.data(), points.size()), 1, 1, one(color), m);
}

void SceneRenderer::flush() {
    draws_.flush();
}

}  // namespace backend
