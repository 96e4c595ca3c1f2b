#pragma once
// Draws the engine's node tree with an SDL_Renderer. Everything becomes textured triangles
// with per-vertex colour (SDL_RenderGeometry), batched while the texture stays the same, so
// node transforms (position, anchor, scale, rotation, skew), opacity and colour need no
// special cases; a picture rectangle that stays a rectangle on screen (turned or not) is one
// copy instead, as the software renderer blits far faster than it rasterises. Upright copies
// join the batch of their texture as quads that SDL's software renderer turns back into the
// very copies (see batchCopy); turned ones are copies of their own. The draws reach SDL through
// a DrawList: in drawing order, but for draws a batch of their texture takes up because nothing
// queued since covers their pixels. Rectangle clips that stay axis-aligned on screen use
// the clip rectangle; other stencils render the clipped children and the stencil into a
// target texture and keep the children's pixels where the stencil's alpha passes the
// threshold. A node turned about its vertical axis (Node::setRotationY) draws itself and its
// children through a projective map of their flat screen points: in perspective, with the eye
// straight in front of the node's anchor, while the director's projection is 3D, so the edge
// nearer the eye is the taller; flat otherwise. Its pictures are then triangles on their
// projected corners rather than copies. The draws keep the tree order (there is no depth test).
//
// Coordinates: node trees are in design points, y up; the view maps them onto the output
// (pixels, y down) with its resolution policy.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/DrawList.hpp"
#include "platform/backend/GlyphCache.hpp"
#include "platform/backend/TextureStore.hpp"
#include "platform/engine/core/Geometry.hpp"
#include "platform/engine/core/Renderer.hpp"

namespace engine {
class Director;
class Node;
class View;
class Sprite;
class SpriteFrame;
class FontLabel;
class ClippingNode;
class ProgressTimer;
class Layout;
enum class NodeKind : uint8_t;
}  // namespace engine

namespace backend {

class SceneRenderer : public engine::Renderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer() override;

    // Clears the output and draws the director's running scene, then its notification node,
    // with the director's view; then the frame-time readout when the director shows stats.
    void renderDirector(engine::Director& director);
    // Draws one tree (no clear) with the view's mapping onto an output of the given pixels.
    void render(engine::Node& root, const engine::View& view);
    // Text drawn at the lower-left corner of the output after the scene (the frame-time
    // readout); "" draws nothing.
    void setOverlayText(const std::string& text) { overlay_ = text; }
    void setClearColor(SDL_Color c) { clear_ = c; }
    // A window's renderer: a picture's own pixels are let go once SDL holds its copy
    // (TextureStore::setReleasePixelsOnUpload).
    void setReleasePixelsOnUpload(bool release) { textures_.setReleasePixelsOnUpload(release); }
    // As the director's renderer: the frame is drawn when the director's frame ends.
    void endFrame() override;

    // Calls into SDL that drew something in the last render: batches, copies of their own,
    // fills (for the benchmark and tests).
    int lastDrawCalls() const { return draws_.drawCalls(); }
    // Off: every picture copy goes to SDL as a copy of its own and everything in drawing
    // order, the way to check that the batches draw the same pixels (benchmarks, tests). On
    // by default.
    void setBatchCopies(bool on) {
        batchCopies_ = on;
        draws_.setReordering(on);
    }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    // A projective map of screen points (row-major 3 x 3 on (x, y, 1)).
    struct Homography {
        std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
        engine::Vec2 apply(const engine::Vec2& p) const;
        // this, then `outer`.
        Homography then(const Homography& outer) const;
    };

    void drawTree(engine::Node& root, const engine::View& view);
    void walk(engine::Node& node, const engine::AffineTransform& parentToScreen,
              const engine::FontLabel* label);
    // The node itself and its children, `m` being its node-to-screen transform.
    void walkAt(engine::Node& node, const engine::AffineTransform& m, const engine::FontLabel* label);
    // The map that turns the flat screen points of a node (node-to-screen `m`) about the node's
    // vertical axis by its rotationY.
    Homography turnMap(const engine::Node& node, const engine::AffineTransform& m) const;
    // A node point on screen: through `m`, then through the turn of the turned subtree being drawn.
    engine::Vec2 onScreen(const engine::AffineTransform& m, const engine::Vec2& p) const {
        return turn_ ? turn_->apply(m.apply(p)) : m.apply(p);
    }
    // `kind` is the node's own kind().
    void drawNode(engine::Node& node, engine::NodeKind kind, const engine::AffineTransform& m,
                  const engine::FontLabel* label);
    void drawLayout(engine::Layout& layout, const engine::AffineTransform& m);
    void drawClipped(engine::ClippingNode& clip, const engine::AffineTransform& m);
    void drawStencil(engine::Node& stencil, const engine::AffineTransform& clipToScreen);
    void drawSprite(engine::Sprite& sprite, engine::NodeKind kind, const engine::AffineTransform& m,
                    const engine::ProgressTimer* timer = nullptr);
    void drawGlyph(const engine::FontLabel& label, engine::Node& glyph, const engine::AffineTransform& m);
    void drawGlyphPicture(const GlyphCache::Glyph& glyph, const engine::Rect& rect, SDL_Color color,
                          const engine::AffineTransform& m);
    void drawPlaceholder(engine::Node& node, const std::string& name, const engine::AffineTransform& m);
    Look lookOf(const engine::Sprite& sprite);
    void drawText(const std::string& text, double size, double x, double y, SDL_Color color,
                  const engine::AffineTransform& m);

    // Triangles of a simple polygon (node space; concave ones ear-clipped) with texel coordinates (pixels)
    // per vertex; one colour for all, or one per vertex.
    void fan(SDL_Texture* texture, std::span<const engine::Vec2> points, std::span<const engine::Vec2> texels,
             int texW, int texH, std::span<const SDL_Color> colors, const engine::AffineTransform& m);
    bool copyRect(SDL_Texture* texture, int texW, int texH, std::span<const engine::Vec2> points,
                  std::span<const engine::Vec2> texels, std::span<const SDL_Color> colors,
                  const engine::AffineTransform& m);
    bool copyTexels(SDL_Texture* texture, int texW, int texH, const engine::Vec2& t0, const engine::Vec2& t2,
                    const engine::Vec2 (&screen)[4], SDL_Color color);
    // An upright copy, mirrored or not, as a quad of the texture's batch; false when it is to
    // be a copy of its own.
    bool batchCopy(SDL_Texture* texture, int texW, int texH, SDL_Rect src, const SDL_FRect& dst, bool flipH,
                   bool flipV, SDL_Color color);
    // A copy's screen edges X (along the source's rows) and Y (down its columns): their
    // lengths and X's angle in degrees.
    struct Turn {
        engine::Vec2 X, Y;
        double w, h, angle;
    };
    Turn turnOf(const engine::Vec2& X, const engine::Vec2& Y);
    void solid(std::span<const engine::Vec2> points, SDL_Color color, const engine::AffineTransform& m);
    // Sends the queued draws to SDL: whatever draws or changes SDL's state next comes after
    // them.
    void flush();

    void pushClip(const SDL_Rect& rect);
    void popClip();
    void applyClip();
    SDL_Rect outputRect() const;
    SDL_Texture* layerTexture(size_t depth);
    void logOnce(const std::string& line);

    SDL_Renderer* renderer_;
    TextureStore textures_;
    GlyphCache glyphs_;
    SDL_Texture* white_ = nullptr;  // 1x1 white: untextured fills share the textured path
    DrawList draws_;
    // Upright copies go into the batches, glyphs come from their atlas pages and turned
    // pictures from textures of their own where the output is SDL's software renderer at
    // scale 1: there each is known to land on the pixels of the plain copy (see batchCopy).
    // Other renderers get the plain copies; their draws still batch across one another.
    bool batchCopies_ = true;
    bool softwareOutput_ = false;
    bool quadCopies_ = false;  // both, for the render under way
    // The turned copies' answers of the last frame in drawing order, and the next one's place.
    std::vector<Turn> turns_;
    size_t turnAt_ = 0;
    // The blend mode of what is drawn now (a colour layer's blend function while it draws).
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Texture*> layers_;  // render targets by stencil nesting depth
    size_t layerDepth_ = 0;
    int layerW_ = 0, layerH_ = 0;
    const engine::View* view_ = nullptr;
    // The eye's distance from the screen in output pixels under the 3D projection (the design
    // height seen at 60 degrees); 0 draws turns flat.
    double eyeDistance_ = 0;
    // The turn of the turned subtree being drawn (turned nodes inside compose with it).
    std::optional<Homography> turn_;
    std::set<std::string> logged_;
    // The look of each shader program met in this render (a handful): the program's name is
    // looked up once per render, not once per sprite.
    std::vector<std::pair<const void*, Look>> looks_;
    std::vector<engine::Vec2> texelCentres_;  // (0.5, 0.5) per vertex: the white texel of fills
    std::vector<engine::Vec2> screenPoints_;  // a polygon's points on screen, while it is batched
    std::string overlay_;
    SDL_Color clear_{0, 0, 0, 255};
};

}  // namespace backend
