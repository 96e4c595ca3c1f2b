#pragma once
// Draws the engine's node tree with an SDL_Renderer. Everything becomes textured triangles
// with per-vertex colour (SDL_RenderGeometry), batched while the texture stays the same, so
// node transforms (position, anchor, scale, rotation, skew), opacity and colour need no
// special cases; a picture rectangle that stays a rectangle on screen (turned or not) is one
// copy instead, as the software renderer blits far faster than it rasterises. Copies and
// batches reach SDL in drawing order. Rectangle clips that stay axis-aligned on screen use
// the clip rectangle; other stencils render the clipped children and the stencil into a
// target texture and keep the children's pixels where the stencil's alpha passes the
// threshold.
//
// Coordinates: node trees are in design points, y up; the view maps them onto the output
// (pixels, y down) with its resolution policy.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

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

    // Geometry calls of the last render (for the benchmark and tests).
    int lastDrawCalls() const { return drawCalls_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    void drawTree(engine::Node& root, const engine::View& view);
    void walk(engine::Node& node, const engine::AffineTransform& parentToScreen,
              const engine::FontLabel* label);
    // `kind` is the node's own kind().
    void drawNode(engine::Node& node, engine::NodeKind kind, const engine::AffineTransform& m,
                  const engine::FontLabel* label);
    void drawLayout(engine::Layout& layout, const engine::AffineTransform& m);
    void drawClipped(engine::ClippingNode& clip, const engine::AffineTransform& m);
    void drawStencil(engine::Node& stencil, const engine::AffineTransform& clipToScreen);
    void drawSprite(engine::Sprite& sprite, engine::NodeKind kind, const engine::AffineTransform& m,
                    const engine::ProgressTimer* timer = nullptr);
    void drawGlyph(const engine::FontLabel& label, engine::Node& glyph, const engine::AffineTransform& m);
    void drawPlaceholder(engine::Node& node, const std::string& name, const engine::AffineTransform& m);
    Look lookOf(const engine::Sprite& sprite);
    void drawText(const std::string& text, double size, double x, double y, SDL_Color color,
                  const engine::AffineTransform& m);

    // Triangles of a simple polygon (node space; concave ones ear-clipped) with texel coordinates (pixels)
    // per vertex; one colour for all, or one per vertex.
    void fan(SDL_Texture* texture, std::span<const engine::Vec2> points, std::span<const engine::Vec2> texels,
             int texW, int texH, std::span<const SDL_Color> colors, const engine::AffineTransform& m);
    bool copyRect(SDL_Texture* texture, std::span<const engine::Vec2> points,
                  std::span<const engine::Vec2> texels, std::span<const SDL_Color> colors,
                  const engine::AffineTransform& m);
    bool copyTexels(SDL_Texture* texture, const engine::Vec2& t0, const engine::Vec2& t2,
                    const engine::Vec2 (&screen)[4], SDL_Color color);
    // A copy's screen edges X (along the source's rows) and Y (down its columns): their
    // lengths and X's angle in degrees.
    struct Turn {
        engine::Vec2 X, Y;
        double w, h, angle;
    };
    Turn turnOf(const engine::Vec2& X, const engine::Vec2& Y);
    void solid(std::span<const engine::Vec2> points, SDL_Color color, const engine::AffineTransform& m);
    // Sends the queued copies, then the triangle batch, to SDL: whatever draws or changes
    // SDL's state next comes after them.
    void flush();
    void flushCopies();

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
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // Picture copies waiting for SDL, in drawing order. They go out in short runs, so the
    // walk over the nodes and SDL's blitting each keep their own code and data in the caches
    // instead of taking turns at every sprite.
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;  // degrees clockwise
        SDL_Color color;
        bool flipV;
    };
    static constexpr size_t kCopyRun = 64;
    std::vector<Copy> copies_;
    // The texture whose colour and alpha modulation the last copy set, and those values.
    SDL_Texture* modTexture_ = nullptr;
    SDL_Color modColor_{};
    // The turned copies' answers of the last frame in drawing order, and the next one's place.
    std::vector<Turn> turns_;
    size_t turnAt_ = 0;
    SDL_Texture* batchTexture_ = nullptr;
    // The blend mode of what is drawn now (a colour layer's blend function while it draws)
    // and of the batch collected so far.
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Texture*> layers_;  // render targets by stencil nesting depth
    size_t layerDepth_ = 0;
    int layerW_ = 0, layerH_ = 0;
    const engine::View* view_ = nullptr;
    std::set<std::string> logged_;
    // The look of each shader program met in this render (a handful): the program's name is
    // looked up once per render, not once per sprite.
    std::vector<std::pair<const void*, Look>> looks_;
    std::vector<engine::Vec2> texelCentres_;  // (0.5, 0.5) per vertex: the white texel of fills
    std::string overlay_;
    SDL_Color clear_{0, 0, 0, 255};
    int drawCalls_ = 0;
};

}  // namespace backend
