// Renders small scenes with the software renderer and checks pixels at known points.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/backend/Offscreen.hpp"
#include "platform/backend/SceneRenderer.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrame.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/label/AtlasLabel.hpp"
#include "platform/engine/label/BitmapFontLabel.hpp"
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
#include "platform/engine/texture/Texture.hpp"

using namespace engine;

namespace {

constexpr int W = 200, H = 150;

struct Rgb {
    int r, g, b;
};
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kWhite{255, 255, 255};

// A 64 x 32 sheet: "red" is a plain 32 x 32 square at the left; "rot" is a 16 x 32 picture
// (yellow top half, green bottom half) stored turned clockwise in the right half, so its
// yellow top lies on the right (x 48..63) and its green bottom on the left (x 32..47) of
// rows 0..15. Rows 16..31 of the right half are a grey-green (0, 128, 0).
std::shared_ptr<Texture> makeSheet() {
    std::vector<uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &px[size_t(y * 64 + x) * 4];
            Rgb c = x < 32 ? kRed : y < 16 ? (x < 48 ? kGreen : kYellow) : Rgb{0, 128, 0};
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
        }
    }
    return Texture::createWithPixels(64, 32, std::move(px), "test-sheet");
}

// w x h pixels from a colour function of (x, y from the top).
template <typename F>
std::shared_ptr<Texture> makeTexture(int w, int h, F colour) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<uint8_t, 4> c = colour(x, y);
            std::copy(c.begin(), c.end(), &px[size_t(y * w + x) * 4]);
        }
    return Texture::createWithPixels(w, h, std::move(px), "generated");
}

// Pixels of two outputs that differ, and pixels of the reference that are not the fixture's
// blue background.
struct Comparison {
    int differing = 0, drawn = 0;
};
Comparison compare(const backend::Offscreen& out, const backend::Offscreen& reference) {
    Comparison c;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            c.differing += out.pixelAt(x, y) != reference.pixelAt(x, y);
            c.drawn += reference.pixelAt(x, y) != 0x0000FFFFu;
        }
    return c;
}

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        driver_ = std::make_unique<TestDriver>();
        driver_->director().getView().setFrameSize(W, H);
        driver_->director().getView().setDesignResolutionSize(W, H, ResolutionPolicy::SHOW_ALL);
        sheet_ = makeSheet();
        red_ = SpriteFrame::create(sheet_, Rect(0, 0, 32, 32), false, {}, Size(32, 32));
        rot_ = SpriteFrame::create(sheet_, Rect(32, 0, 16, 32), true, {}, Size(16, 32));
        auto bg = ColorLayer::create(Color3(0, 0, 255), 255, W, H);
        scene()->addChild(bg, -10);
    }
    std::shared_ptr<Scene> scene() { return driver_->scene(); }

    // One frame, then the scene drawn offscreen.
    void render() {
        driver_->step();
        renderer_.reset();  // its textures go with the output's SDL renderer
        out_ = std::make_unique<backend::Offscreen>(W, H);
        ASSERT_TRUE(out_->valid());
        renderer_ = std::make_unique<backend::SceneRenderer>(out_->renderer());
        renderer_->renderDirector(driver_->director());
    }
    // Colour at a design point (y up).
    Rgb at(double x, double y) const {
        uint32_t p = out_->pixelAt(int(x), H - 1 - int(y));
        return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
    }
    static bool near(Rgb a, Rgb b, int tol = 8) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    void expectAt(double x, double y, Rgb want, const char* what, int tol = 8) {
        Rgb got = at(x, y);
        EXPECT_TRUE(near(got, want, tol))
            << what << " at (" << x << ", " << y << "): got " << got.r << "," << got.g << "," << got.b
            << " want " << want.r << "," << want.g << "," << want.b;
    }
    std::shared_ptr<ColorLayer> redSquare(double x, double y, double w, double h) {
        auto l = ColorLayer::create(Color3(255, 0, 0), 255, w, h);
        l->setPosition(x, y);
        return l;
    }

    std::unique_ptr<TestDriver> driver_;
    std::unique_ptr<backend::Offscreen> out_;
    std::unique_ptr<backend::SceneRenderer> renderer_;
    std::shared_ptr<Texture> sheet_;
    std::shared_ptr<SpriteFrame> red_, rot_;
};

}  // namespace

TEST_F(SceneRendererTest, SmallSceneHasKnownColoursInsideOutsideAndClippedAway) {
    auto sprite = Sprite::createWithSpriteFrame(red_);
    sprite->setPosition(30, 30);  // covers 14..46 on both axes
    scene()->addChild(sprite);

    auto turned = Sprite::createWithSpriteFrame(rot_);
    turned->setPosition(80, 30);  // 72..88 x 14..46: yellow above y 30, green below
    scene()->addChild(turned);

    auto label = FontLabel::create("中文", "res/font/default.ttf", 24);
    label->setPosition(150, 120);
    scene()->addChild(label);

    auto stencil = DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(20, 20), Color4f{1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(100, 75);
    clip->addChild(redSquare(-20, -20, 60, 60));
    scene()->addChild(clip);

    auto timer = ProgressTimer::create(Sprite::createWithSpriteFrame(red_));
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0.5));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(50);
    timer->setPosition(170, 40);  // 154..186 x 24..56, shown 154..170
    scene()->addChild(timer);

    render();

    struct Case {
        double x, y;
        Rgb want;
        const char* what;
    } cases[] = {
        {30, 30, kRed, "sprite centre"},
        {10, 30, kBlue, "left of sprite"},
        {30, 50, kBlue, "above sprite"},
        {80, 40, kYellow, "rotated frame, picture top"},
        {80, 20, kGreen, "rotated frame, picture bottom"},
        {110, 85, kRed, "clipped child inside stencil"},
        {90, 85, kBlue, "clipped child left of stencil"},
        {110, 100, kBlue, "clipped child above stencil"},
        {160, 40, kRed, "progress bar shown half"},
        {180, 40, kBlue, "progress bar hidden half"},
    };
    for (const auto& c : cases) expectAt(c.x, c.y, c.want, c.what);

    // The Chinese text leaves bright pixels inside the label's box and none outside it.
    const Size s = label->getContentSize();
    ASSERT_GT(s.width, 30);
    int bright = 0;
    for (int y = int(120 - s.height / 2); y < int(120 + s.height / 2); ++y)
        for (int x = int(150 - s.width / 2); x < int(150 + s.width / 2); ++x)
            if (near(at(x, y), kWhite, 60)) ++bright;
    EXPECT_GT(bright, 40);
    expectAt(150 + s.width / 2 + 3, 120, kBlue, "right of label");
}

TEST_F(SceneRendererTest, PngHoldsTheRenderedPixels) {
    auto sprite = Sprite::createWithSpriteFrame(red_);
    sprite->setPosition(30, 30);
    scene()->addChild(sprite);
    render();
    const auto path = std::filesystem::path(KZ_BINARY_DIR) / "backend_test_shot.png";
    ASSERT_TRUE(out_->savePng(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto px = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(px(30, H - 1 - 30)[0], 255);
    EXPECT_EQ(px(30, H - 1 - 30)[2], 0);
    EXPECT_EQ(px(5, 5)[2], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

// Plain sprites (turned, scaled, tinted, faded, at whole positions) are exactly the copies a
// caller would make with SDL itself: the renderer adds nothing to the pixels of a picture.
TEST_F(SceneRendererTest, PlainSpritesDrawTheSamePixelsAsDirectCopies) {
    // 16 x 16 cells of a 64 x 16 strip, each with its own colour and a soft rim.
    auto strip = makeTexture(64, 16, [](int x, int y) {
        const int cx = x % 16;
        const bool rim = cx == 0 || cx == 15 || y == 0 || y == 15;
        return std::array<uint8_t, 4>{uint8_t(60 * (x / 16)), uint8_t(255 - 50 * (x / 16)), uint8_t(7 * y),
                                      uint8_t(rim ? 96 : 255)};
    });
    struct Case {
        int cell;
        double x, y, rotation, scale;
        Color3 colour;
        uint8_t opacity;
    };
    const Case cases[] = {
        {0, 20, 20, 0, 1, Color3(255, 255, 255), 255},    {1, 50, 30, 30, 1, Color3(255, 255, 255), 255},
        {2, 90, 40, 90, 1, Color3(255, 255, 255), 255},   {3, 130, 50, 181, 2, Color3(255, 255, 255), 255},
        {0, 170, 60, 0, 2, Color3(200, 120, 40), 255},    {1, 40, 100, 0, 1, Color3(255, 255, 255), 100},
        {2, 80, 110, 275, 1.5, Color3(90, 255, 90), 180}, {3, 120, 120, 45, 1, Color3(255, 255, 255), 255},
        {0, 160, 118, 0, 1, Color3(255, 255, 255), 255},  {1, 170, 125, 10, 1, Color3(255, 255, 255), 255},
    };
    for (const auto& c : cases) {
        auto sp = Sprite::createWithSpriteFrame(SpriteFrame::create(strip, Rect(c.cell * 16, 0, 16, 16)));
        sp->setPosition(c.x, c.y);
        sp->setRotation(c.rotation);
        sp->setScale(c.scale);
        sp->setColor(c.colour);
        sp->setOpacity(c.opacity);
        scene()->addChild(sp);
    }
    render();

    backend::Offscreen direct(W, H);
    ASSERT_TRUE(direct.valid());
    SDL_Renderer* r = direct.renderer();
    std::vector<uint8_t> argb(64 * 16 * 4);
    SDL_ConvertPixels(64, 16, SDL_PIXELFORMAT_RGBA32, strip->pixels().data(), 64 * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), 64 * 4);
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 16);
    ASSERT_NE(tex, nullptr);
    SDL_UpdateTexture(tex, nullptr, argb.data(), 64 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 255, 255);  // the fixture's background layer
    SDL_RenderClear(r);
    for (const auto& c : cases) {
        const SDL_Rect src{c.cell * 16, 0, 16, 16};
        const double side = 16 * c.scale;
        const SDL_FRect dst{float(c.x - side / 2), float(H - c.y - side / 2), float(side), float(side)};
        SDL_SetTextureColorMod(tex, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(tex, c.opacity);
        SDL_RenderCopyExF(r, tex, &src, &dst, c.rotation, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(r);
    SDL_DestroyTexture(tex);

    const Comparison result = compare(*out_, direct);
    EXPECT_EQ(result.differing, 0);
    EXPECT_GT(result.drawn, 2000);  // the sprites are there to compare
}

// A sprite's picture drawn on its own and through a full progress timer, which shapes the
// same quad by the general path for any polygon, lands on the same pixels: flips, trims,
// turns, mirrors by negative scale, fractional places, skews and tints alike.
TEST_F(SceneRendererTest, SpritesDrawAsTheSameQuadThroughTheGeneralPath) {
    // 16 x 16 cells of a 64 x 16 strip, each corner of a cell its own colour.
    auto strip = makeTexture(64, 16, [](int x, int y) {
        const int cx = x % 16;
        return std::array<uint8_t, 4>{uint8_t(cx < 8 ? 250 : 40), uint8_t(y < 8 ? 230 : 20),
                                      uint8_t(50 * (x / 16)), uint8_t(cx == 0 || y == 15 ? 128 : 255)};
    });
    const auto whole = SpriteFrame::create(strip, Rect(16, 0, 16, 16));
    // 12 x 10 of a 16 x 16 picture, trimmed off centre.
    const auto trimmed = SpriteFrame::create(strip, Rect(34, 3, 12, 10), false, Vec2(1.5, -2), Size(16, 16));
    const auto fractional = SpriteFrame::create(strip, Rect(48.5, 0, 15, 16));
    struct Case {
        std::shared_ptr<SpriteFrame> frame;
        double x, y, rotation, scaleX, scaleY, skewX;
        bool flipX, flipY;
        Color3 colour;
        uint8_t opacity;
    };
    const Color3 plain(255, 255, 255);
    const Case cases[] = {
        {whole, 15, 15, 0, 1, 1, 0, false, false, plain, 255},
        {whole, 40, 15, 0, 1, 1, 0, true, false, plain, 255},
        {whole, 65, 15, 0, 1, 1, 0, false, true, plain, 255},
        {whole, 90, 15, 0, 1, 1, 0, true, true, plain, 255},
        {whole, 115, 15.5, 90, 1, 1, 0, true, false, plain, 255},
        {whole, 140.25, 15, 180, 1, 1, 0, false, true, plain, 255},
        {whole, 165, 15, 270, 1, 1, 0, true, true, plain, 255},
        {whole, 15, 50, 33, 1.5, 1.5, 0, false, false, Color3(200, 90, 255), 200},
        {whole, 50, 50, 0, -1, 1, 0, false, false, plain, 255},
        {whole, 80, 50, 0, 1, -2, 0, true, false, plain, 255},
        {whole, 110, 50, 120, -1.25, 1.25, 0, false, true, plain, 150},
        {whole, 150, 50, 0, 2, 1, 0, false, false, plain, 255},
        {trimmed, 20, 90, 0, 1, 1, 0, false, false, plain, 255},
        {trimmed, 50, 90, 0, 1, 1, 0, true, true, plain, 255},
        {trimmed, 80, 90, 61, 1, 1, 0, true, false, plain, 255},
        {fractional, 110, 90, 0, 1, 1, 0, false, false, plain, 255},
        {whole, 145, 90, 0, 1, 1, 25, false, false, plain, 255},
        {whole, 175.5, 90.5, 300, 0.75, 0.75, 0, false, false, Color3(255, 128, 0), 255},
    };
    std::vector<std::shared_ptr<Node>> added;
    auto place = [&](const std::shared_ptr<Node>& n, const Case& c) {
        n->setPosition(c.x, c.y);
        n->setRotation(c.rotation);
        n->setScale(c.scaleX, c.scaleY);
        n->setSkewX(c.skewX);
        n->setColor(c.colour);
        n->setOpacity(c.opacity);
        scene()->addChild(n);
        added.push_back(n);
    };
    auto sprite = [](const Case& c) {
        auto sp = Sprite::createWithSpriteFrame(c.frame);
        sp->setFlippedX(c.flipX);
        sp->setFlippedY(c.flipY);
        return sp;
    };
    for (const auto& c : cases) place(sprite(c), c);
    render();
    const auto alone = std::move(out_);
    for (const auto& n : added) n->removeFromParent();
    added.clear();
    for (const auto& c : cases) {
        auto timer = ProgressTimer::create(sprite(c));
        timer->setPercentage(100);
        place(timer, c);
    }
    render();

    const Comparison result = compare(*out_, *alone);
    EXPECT_EQ(result.differing, 0);
    EXPECT_GT(result.drawn, 3000);  // the pictures are there to compare
}

// Pictures drawn as copies, as triangles (frames between whole texels) and as fills reach
// the output in the order of the tree, each over the ones before it, also when triangles of
// one texture come before and after a copy from it.
// A card turned about its vertical axis by the orbiting camera. Under the 3D projection it is a
// perspective quad: the edge nearer the eye (the right one, on the way from facing to edge-on)
// is taller than the far one, and the picture it carries turns with it. Drawn flat it only
// narrows, both edges at full height. Where a turn starts and ends, facing the viewer, the card
// lands on the very pixels of the card never turned.
TEST_F(SceneRendererTest, ACardTurnedAboutItsVerticalAxisIsDrawnInPerspectiveUnderThe3DProjection) {
    auto red = makeTexture(60, 40, [](int, int) { return std::array<uint8_t, 4>{255, 0, 0, 255}; });
    auto green = makeTexture(10, 10, [](int, int) { return std::array<uint8_t, 4>{0, 255, 0, 255}; });
    auto card = Sprite::createWithSpriteFrame(SpriteFrame::create(red, Rect(0, 0, 60, 40)));
    card->setPosition(100, 75);
    scene()->addChild(card);
    auto mark = Sprite::createWithSpriteFrame(SpriteFrame::create(green, Rect(0, 0, 10, 10)));
    mark->setPosition(50, 20);  // in the card's right part
    card->addChild(mark);
    render();
    const auto flat = std::move(out_);

    // Rows of the colour in a column of the output, and the columns where it shows.
    auto rows = [&](int x, Rgb colour) {
        int n = 0;
        for (int y = 0; y < H; ++y) n += near(at(x, y), colour);
        return n;
    };
    auto columns = [&](Rgb colour) {
        std::pair<int, int> span{W, -1};
        for (int x = 0; x < W; ++x)
            if (rows(x, colour) > 0) span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    constexpr double kFrame = TestDriver::DEFAULT_DT;  // render() runs one frame first

    // Halfway through the quarter turn from facing to edge-on.
    driver_->director().setProjection(Projection::_3D);
    card->runAction(OrbitCamera::create(2 * kFrame, 0, 90));
    render();
    ASSERT_NEAR(card->getRotationY(), 45, 1e-6);
    {
        const auto [left, right] = columns(kRed);
        ASSERT_LT(left, right);
        const int far = rows(left + 1, kRed), near_ = rows(right - 1, kRed);
        EXPECT_GE(near_ - far, 8) << "near edge " << near_ << " rows, far edge " << far;
        EXPECT_GT(near_, 42) << "the near edge stands out of the flat card's 40 rows";
        EXPECT_LT(far, 38);
        EXPECT_LT(right - left, 50) << "narrower than the card facing the viewer";
        const auto [markLeft, markRight] = columns(kGreen);
        EXPECT_GT(markLeft, left) << "the picture it carries stays on the card";
        EXPECT_LT(markRight, right + 1);
        EXPECT_GT(rows((markLeft + markRight) / 2, kGreen), 10) << "and turns with it, nearer the eye";
    }

    // The same turn drawn flat: narrower by the cosine, both edges 40 rows.
    driver_->director().setProjection(Projection::_2D);
    render();  // the turn has ended edge-on: nothing of the card shows
    EXPECT_EQ(columns(kRed).second, -1);
    card->setRotationY(45);
    render();
    {
        const auto [left, right] = columns(kRed);
        EXPECT_NEAR(right - left + 1, 60 * std::sqrt(0.5), 1.5);
        EXPECT_EQ(rows(left + 1, kRed), 40);
        EXPECT_EQ(rows(right - 1, kRed), 40);
    }

    // Facing the viewer at the start of a turn and at the end of the closing quarter.
    driver_->director().setProjection(Projection::_3D);
    card->setRotationY(0);
    render();
    EXPECT_EQ(compare(*out_, *flat).differing, 0) << "0 degrees";
    card->runAction(OrbitCamera::create(2 * kFrame, 270, 90));
    render();
    EXPECT_GT(compare(*out_, *flat).differing, 200) << "315 degrees: turned";
    render();
    ASSERT_NEAR(card->getRotationY(), 360, 1e-6);
    const Comparison ended = compare(*out_, *flat);
    EXPECT_EQ(ended.differing, 0) << "360 degrees";
    EXPECT_GT(ended.drawn, 2000);
}

TEST_F(SceneRendererTest, CopiesTrianglesAndFillsKeepTheTreeOrder) {
    // Green left half, yellow right half.
    auto halves = makeTexture(64, 32, [](int x, int) {
        return std::array<uint8_t, 4>{uint8_t(x < 32 ? 0 : 255), 255, 0, 255};
    });
    const auto greenTriangles = SpriteFrame::create(halves, Rect(0.5, 0, 31, 32));
    const auto yellowCopy = SpriteFrame::create(halves, Rect(32, 0, 32, 32));
    auto put = [&](std::shared_ptr<SpriteFrame> f, double x) {
        auto sp = Sprite::createWithSpriteFrame(std::move(f));
        sp->setPosition(x, 60);  // 32 high: y 44..76
        scene()->addChild(sp);
    };
    put(greenTriangles, 50);  // x 34.5..65.5
    put(yellowCopy, 60);      // 44..76
    put(greenTriangles, 75);  // 59.5..90.5
    auto fill = ColorLayer::create(Color3(255, 255, 255), 255, 10, 60);
    fill->setPosition(95, 30);  // x 95..105, y 30..90
    scene()->addChild(fill);
    put(red_, 110);  // copy, 94..126
    render();
    struct Case {
        double x, y;
        Rgb want;
        const char* what;
    } cases[] = {
        {40, 60, kGreen, "first triangles alone"},
        {52, 60, kYellow, "copy over the first triangles"},
        {70, 60, kGreen, "triangles of the same texture over the copy"},
        {100, 85, kWhite, "fill above the last copy"},
        {100, 60, kRed, "last copy over the fill"},
        {120, 60, kRed, "last copy alone"},
        {130, 60, kBlue, "background after the last copy"},
    };
    for (const auto& c : cases) expectAt(c.x, c.y, c.want, c.what, 0);
}

// The same scene drawn with batches (upright copies as quads of their texture's batch, later
// draws joining an earlier batch of their texture, glyphs copied from atlas pages) and with
// every copy sent on its own in drawing order lands on the same pixels: whole, trimmed and
// sheet-edge frames at fractional places, scaled, mirrored and turned (half turns of whole
// and of fractional sizes), tinted and faded, turned grey and masked ones; two sheets taking turns where they
// overlap and where they do not; a fill and a colour layer between them; partly off-screen pictures, ones too
// thin to cover a pixel and ones far off the output; labels with outline and shadow, scaled and turned; a
// clipped layout. The batched frame makes fewer calls.
TEST_F(SceneRendererTest, BatchedDrawsLandOnTheSamePixelsAsSeparateCopies) {
    auto sheetA = makeTexture(64, 32, [](int x, int y) {
        const int cx = x % 16;
        return std::array<uint8_t, 4>{uint8_t(cx < 8 ? 250 : 40), uint8_t(y < 16 ? 230 : 20 + 9 * (x / 16)),
                                      uint8_t(13 * (y % 16)), uint8_t(cx == 0 || y % 16 == 15 ? 90 : 255)};
    });
    // 100 wide: the float nearest 53 / 100 times 100 is a hair below 53.
    auto sheetB = makeTexture(100, 48, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(2 * x), uint8_t(255 - 5 * y), 200,
                                      uint8_t((x + y) % 7 ? 255 : 0)};
    });
    const auto whole = SpriteFrame::create(sheetA, Rect(16, 0, 16, 16));
    const auto trimmed = SpriteFrame::create(sheetA, Rect(34, 3, 12, 10), false, Vec2(1.5, -2), Size(16, 16));
    const auto corner = SpriteFrame::create(sheetA, Rect(48, 16, 16, 16));  // the sheet's last texels
    const auto stored = SpriteFrame::create(sheetA, Rect(0, 16, 16, 12), true, {}, Size(12, 16));
    const auto other = SpriteFrame::create(sheetB, Rect(53, 7, 23, 19));
    struct Case {
        std::shared_ptr<SpriteFrame> frame;
        double x, y, rotation, scaleX, scaleY;
        bool flipX, flipY;
        uint8_t opacity;
    };
    const Case cases[] = {
        {whole, 10.25, 12.5, 0, 1, 1, false, false, 255},
        {other, 18.75, 14.25, 0, 1, 1, false, false, 255},
        {whole, 26.5, 10.75, 0, 1.5, 1.5, false, false, 200},
        {other, 60.3, 20.6, 0, 1.37, 0.81, false, false, 255},
        {whole, 45.5, 40.25, 0, 1, 1, true, false, 255},
        {whole, 70.75, 40.5, 0, 1, 1, false, true, 255},
        {whole, 95.5, 40.5, 0, 2, 2, true, true, 255},
        {trimmed, 120.25, 40.75, 0, 1, 1, true, false, 255},
        {whole, 140, 40, 180, 1, 1, false, false, 255},
        {whole, 165.5, 40.25, 180, 1, 1, true, false, 255},
        {whole, 20, 75, 180, 1.37, 1.37, false, false, 255},
        {whole, 45, 75, 180, 2, 2, false, true, 150},
        {whole, 70.5, 75.5, 0, -1, 1, false, false, 255},
        {corner, 95.25, 75.75, 0, 1.25, 1.25, false, false, 255},
        {stored, 120.5, 75.5, 0, 1, 1, false, false, 255},
        {whole, 145.4, 75.6, 33, 1, 1, false, false, 255},
        {whole, 170.5, 75.5, 90, 1.5, 1, false, false, 255},
        {other, 3, 100, 0, 1, 1, false, false, 255},
        {whole, 198.5, 100.5, 0, 1, 1, false, false, 255},
        {whole, 30.5, 100.5, 0, 0.04, 1, false, false, 255},
        {whole, 50.5, 100.5, 0, 1, 0.04, false, false, 255},
        {other, 62, 101, 0, 1, 1, false, false, 255},
        {whole, 70, 100, 0, 1, 1, false, false, 255},
        {other, 78, 99, 0, 1, 1, true, false, 120},
        {whole, 1e7, 50, 0, 1, 1, false, false, 255},
        {whole, -3e9, 60, 0, 1, 1, false, false, 255},
    };
    for (const auto& c : cases) {
        auto sp = Sprite::createWithSpriteFrame(c.frame);
        sp->setPosition(c.x, c.y);
        sp->setRotation(c.rotation);
        sp->setScale(c.scaleX, c.scaleY);
        sp->setFlippedX(c.flipX);
        sp->setFlippedY(c.flipY);
        sp->setOpacity(c.opacity);
        sp->setColor(c.opacity < 255 ? Color3(255, 180, 90) : Color3(255, 255, 255));
        scene()->addChild(sp);
    }
    // Turned pictures in other looks: grey, and masked (red channel 255 on the left half).
    auto grey = Sprite::createWithSpriteFrame(trimmed);
    grey->setGray(true);
    grey->setPosition(185.5, 15.5);
    grey->setRotation(40);
    scene()->addChild(grey);
    auto masked = Sprite::createWithSpriteFrame(other);
    masked->setAlphaMask(makeTexture(2, 1, [](int x, int) {
        return std::array<uint8_t, 4>{uint8_t(x == 0 ? 255 : 0), 0, 0, 255};
    }));
    masked->setPosition(160.25, 15.5);
    masked->setRotation(200);
    scene()->addChild(masked);
    auto fill = ColorLayer::create(Color3(255, 255, 255), 160, 14, 30);
    fill->setPosition(100.5, 95.25);
    scene()->addChild(fill);
    auto layout = Layout::create();
    layout->setContentSize(Size(30, 20));
    layout->setPosition(150.5, 90.5);
    layout->setClippingEnabled(true);
    auto inside = Sprite::createWithSpriteFrame(other);
    inside->setPosition(10.5, 10.25);
    layout->addChild(inside);
    scene()->addChild(layout);
    struct Text {
        double x, y, rotation, scale;
    };
    for (const Text& t : {Text{30.5, 128.25, 0, 1}, Text{90.25, 128.5, 0, 1.5}, Text{140, 130, 180, 1},
                          Text{175.5, 128.5, 30, 1}}) {
        auto label = FontLabel::create("田12", "res/font/default.ttf", 14);
        label->enableOutline(Color3(255, 0, 0), 1);
        label->enableShadow(Color3(0, 255, 0), Vec2(2, -2), 0);
        label->setPosition(t.x, t.y);
        label->setRotation(t.rotation);
        label->setScale(t.scale);
        scene()->addChild(label);
    }
    render();
    const int batchedCalls = renderer_->lastDrawCalls();
    backend::Offscreen separate(W, H);
    ASSERT_TRUE(separate.valid());
    backend::SceneRenderer plain(separate.renderer());
    plain.setBatchCopies(false);
    plain.renderDirector(driver_->director());

    const Comparison result = compare(*out_, separate);
    EXPECT_EQ(result.differing, 0);
    EXPECT_GT(result.drawn, 5000);  // the pictures are there to compare
    EXPECT_LT(batchedCalls, plain.lastDrawCalls());
}

// Figures of two sheets taking turns (a crowd's shadows and bodies) go out as one batch per
// sheet where they stand apart; where a later picture of the first sheet lies over a picture
// of the second, it is drawn after it all the same.
TEST_F(SceneRendererTest, PicturesOfOneSheetBatchAcrossOthersUnlessTheyOverlap) {
    auto shadowFrame = SpriteFrame::create(red_->getTexture(), Rect(0, 0, 16, 8));
    auto bodyFrame = SpriteFrame::create(makeTexture(16, 16,
                                                     [](int, int) {
                                                         return std::array<uint8_t, 4>{255, 255, 0, 255};
                                                     }),
                                         Rect(0, 0, 16, 16));
    auto put = [&](const std::shared_ptr<SpriteFrame>& f, double x, double y) {
        auto sp = Sprite::createWithSpriteFrame(f);
        sp->setPosition(x, y);
        scene()->addChild(sp);
    };
    for (int i = 0; i < 6; ++i) {
        put(shadowFrame, 20 + 30 * i, 30);
        put(bodyFrame, 20 + 30 * i, 42);
    }
    render();
    // The background layer, then one batch of shadows and one of bodies.
    EXPECT_EQ(renderer_->lastDrawCalls(), 3);

    // A shadow drawn last over the first body stays over it.
    put(shadowFrame, 20, 44);
    render();
    expectAt(20, 44, kRed, "the last shadow over the body");
    expectAt(20, 37, kYellow, "the body below the last shadow");
    EXPECT_EQ(renderer_->lastDrawCalls(), 4);
}

// One renderer drawing frame after frame follows turned pictures of one texture that turn,
// move, take and lose tints, change places in the drawing order or appear: each frame is
// what a fresh renderer draws.
TEST_F(SceneRendererTest, TurnedPicturesFollowTheirChangesFromFrameToFrame) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 4; ++i) {
        auto sp = Sprite::createWithSpriteFrame(red_);
        sp->setPosition(30 + 45 * i, 75);
        sp->setRotation(20 + 25 * i);
        scene()->addChild(sp);
        sprites.push_back(sp);
    }
    backend::Offscreen kept(W, H);
    ASSERT_TRUE(kept.valid());
    backend::SceneRenderer renderer(kept.renderer());
    auto frameMatchesAFreshRenderer = [&](const char* what) {
        driver_->step();
        renderer.renderDirector(driver_->director());
        SDL_RenderFlush(kept.renderer());
        backend::Offscreen fresh(W, H);
        backend::SceneRenderer(fresh.renderer()).renderDirector(driver_->director());
        SDL_RenderFlush(fresh.renderer());
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) differing += kept.pixelAt(x, y) != fresh.pixelAt(x, y);
        EXPECT_EQ(differing, 0) << what;
    };
    frameMatchesAFreshRenderer("first frame");
    frameMatchesAFreshRenderer("unchanged");
    sprites[1]->setRotation(100);
    frameMatchesAFreshRenderer("one turned further");
    sprites[2]->setScale(0.5, 1.5);
    sprites[3]->setPosition(170.5, 60.25);
    frameMatchesAFreshRenderer("scaled and moved");
    sprites[1]->setColor(Color3(90, 200, 255));
    sprites[2]->setOpacity(120);
    frameMatchesAFreshRenderer("tinted and faded");
    sprites[1]->setColor(Color3(255, 255, 255));
    frameMatchesAFreshRenderer("tint taken off");
    sprites[0]->setLocalZOrder(5);  // drawn last now
    frameMatchesAFreshRenderer("drawing order changed");
    auto first = Sprite::createWithSpriteFrame(red_);
    first->setPosition(100, 40);
    first->setRotation(-35);
    scene()->addChild(first, -5);  // drawn before the others
    frameMatchesAFreshRenderer("a turned picture drawn before the others");
}

// A window's renderer lets a file picture's pixels go once SDL holds its copy: the next frame
// draws from that copy, and another look of the picture (read from its pixels) decodes the
// file again and draws as it would have. A renderer without the setting keeps the pixels.
TEST_F(SceneRendererTest, AWindowsRendererLetsUploadedPixelsGoAndDecodesThemForAnotherLook) {
    const auto file =
        std::filesystem::temp_directory_path() / ("kz_release_" + std::to_string(getpid()) + ".png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sheet_->pixels().data()), 64, 32,
                                                        32, 64 * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    const auto picture = Texture::createWithFileData(std::move(bytes), "released-sheet");
    ASSERT_TRUE(picture);
    auto plain = Sprite::createWithSpriteFrame(SpriteFrame::create(picture, Rect(0, 0, 32, 32)));
    plain->setPosition(20, 20);
    scene()->addChild(plain);
    driver_->step();

    backend::Offscreen kept(W, H);
    backend::SceneRenderer keeping(kept.renderer());
    keeping.renderDirector(driver_->director());
    EXPECT_TRUE(picture->isDecoded()) << "an offscreen renderer keeps the pixels";

    out_ = std::make_unique<backend::Offscreen>(W, H);
    renderer_ = std::make_unique<backend::SceneRenderer>(out_->renderer());
    renderer_->setReleasePixelsOnUpload(true);
    renderer_->renderDirector(driver_->director());
    EXPECT_FALSE(picture->isDecoded());
    expectAt(20, 20, kRed, "drawn from the upload");

    auto gray = Sprite::createWithSpriteFrame(SpriteFrame::create(picture, Rect(32, 0, 32, 16)));
    gray->setPosition(100, 20);
    gray->setGray(true);
    scene()->addChild(gray);
    driver_->step();
    renderer_->renderDirector(driver_->director());
    EXPECT_FALSE(picture->isDecoded()) << "decoded for the grey copy, then let go again";
    expectAt(20, 20, kRed, "the plain copy is kept");
    expectAt(92, 20, {150, 150, 150}, "grey look of green", 10);
    expectAt(108, 20, {226, 226, 226}, "grey look of yellow", 10);
}

TEST_F(SceneRendererTest, SpriteLooksTransformsAndColours) {
    auto put = [&](std::shared_ptr<SpriteFrame> f, double x, double y) {
        auto sp = Sprite::createWithSpriteFrame(std::move(f));
        sp->setPosition(x, y);
        scene()->addChild(sp);
        return sp;
    };
    put(red_, 20, 20)->setGray(true);
    // Mask: red channel 255 on the left half, 0 on the right. The mask is read at the same
    // texture coordinates, so this sprite has a picture of its own.
    auto ownRed = makeTexture(32, 32, [](int, int) { return std::array<uint8_t, 4>{255, 0, 0, 255}; });
    put(SpriteFrame::createWithTexture(ownRed), 60, 20)->setAlphaMask(makeTexture(2, 1, [](int x, int) {
        return std::array<uint8_t, 4>{uint8_t(x == 0 ? 255 : 0), 0, 0, 255};
    }));
    put(rot_, 100, 20)->setFlippedY(true);
    put(red_, 140, 20)->setOpacity(128);
    put(red_, 180, 20)->setColor(Color3(128, 128, 128));
    put(rot_, 30, 100)->setRotation(90);  // clockwise: the picture's top (yellow) turns right
    auto big = put(red_, 100, 100);
    big->setScale(1.5);  // 76..124
    auto skewed = put(red_, 170, 100);
    skewed->setSkewX(30);
    // 32 x 16, green left half, yellow right half (an unrotated frame: drawn as one copy).
    auto halves = SpriteFrame::create(sheet_, Rect(32, 0, 32, 16));
    put(halves, 100, 135)->setRotation(90);  // green turns to the top: 92..108 x 119..151
    auto mirrored = put(halves, 170, 135);
    mirrored->setRotation(90);
    mirrored->setFlippedX(true);  // yellow on top
    // Programs set on the node pick the look: the framework's silhouettes and grey.
    auto& programs = ShaderCache::instance();
    programs.reset();
    for (const char* name : {"white", "black", "gray"})
        programs.addGLProgram(ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
    put(red_, 20, 60)->setGLProgram(programs.getGLProgram("white"));
    put(red_, 60, 60)->setGLProgram(programs.getGLProgram("black"));
    put(red_, 100, 60)->setGLProgram(programs.getGLProgram("gray"));
    render();
    programs.reset();

    struct Case {
        double x, y;
        Rgb want;
        const char* what;
    } cases[] = {
        {20, 20, {76, 76, 76}, "grey look of red"},
        {20, 60, kWhite, "white program: silhouette"},
        {60, 60, {0, 0, 0}, "black program: silhouette"},
        {100, 60, {76, 76, 76}, "grey program set on the node"},
        {52, 20, kRed, "mask keeps the left half"},
        {68, 20, kBlue, "mask drops the right half"},
        {100, 28, kGreen, "flipped rotated frame, green now on top"},
        {100, 12, kYellow, "flipped rotated frame, yellow below"},
        {140, 20, {128, 0, 127}, "half opacity over blue"},
        {180, 20, {128, 0, 0}, "colour tint"},
        {40, 100, kYellow, "rotated node, picture top on the right"},
        {20, 100, kGreen, "rotated node, picture bottom on the left"},
        {30, 115, kBlue, "rotated node is 16 high"},
        {122, 100, kRed, "scaled node reaches further"},
        {128, 100, kBlue, "scaled node ends"},
        {100, 144, kGreen, "turned copy, left half on top"},
        {100, 126, kYellow, "turned copy, right half below"},
        {110, 135, kBlue, "turned copy is 16 wide"},
        {170, 144, kYellow, "turned mirrored copy, right half on top"},
        {170, 126, kGreen, "turned mirrored copy, left half below"},
    };
    for (const auto& c : cases) expectAt(c.x, c.y, c.want, c.what, 10);
    // A skewed square is a parallelogram: the top row moves sideways against the bottom one.
    int topRed = 0, bottomRed = 0, topLeftmost = 1000, bottomLeftmost = 1000;
    for (int x = 130; x < 200; ++x) {
        if (near(at(x, 114), kRed)) topRed++, topLeftmost = std::min(topLeftmost, x);
        if (near(at(x, 86), kRed)) bottomRed++, bottomLeftmost = std::min(bottomLeftmost, x);
    }
    EXPECT_GT(topRed, 20);
    EXPECT_GT(bottomRed, 20);
    EXPECT_GT(std::abs(topLeftmost - bottomLeftmost), 8);
}

TEST_F(SceneRendererTest, StencilShapesThresholdsInversionAndNesting) {
    auto child = [&] { return redSquare(-40, -40, 80, 80); };  // covers the clip node's +-40
    auto place = [&](std::shared_ptr<ClippingNode> c, double x, double y) {
        c->setPosition(x, y);
        c->addChild(child());
        scene()->addChild(c);
        return c;
    };
    auto square = [](double half) {
        auto d = DrawNode::create();
        d->drawSolidRect(Vec2(-half, -half), Vec2(half, half), Color4f{1, 1, 1, 1});
        return d;
    };
    // A square turned 45 degrees: a diamond, not a clip rectangle.
    auto diamond = square(10);
    diamond->setRotation(45);
    place(ClippingNode::create(diamond), 30, 40);
    // Inverted: everything but the square.
    place(ClippingNode::create(square(10)), 90, 40)->setInverted(true);
    // Sprite stencil: left half opaque, right half at alpha 100 (0.39).
    auto halfAlpha = makeTexture(20, 20, [](int x, int) {
        return std::array<uint8_t, 4>{255, 255, 255, uint8_t(x < 10 ? 255 : 100)};
    });
    place(ClippingNode::create(Sprite::createWithTexture(halfAlpha, Rect(0, 0, 20, 20))), 150, 40)
        ->setAlphaThreshold(0.5);
    place(ClippingNode::create(Sprite::createWithTexture(halfAlpha, Rect(0, 0, 20, 20))), 150, 110);
    // Nested: a diamond inside a square of 12; only their overlap shows.
    auto inner = ClippingNode::create(diamond);
    auto d2 = square(14);
    d2->setRotation(45);
    inner->setStencil(d2);
    inner->addChild(child());
    auto outer = ClippingNode::create(square(8));
    outer->setPosition(40, 110);
    outer->addChild(inner);
    scene()->addChild(outer);
    render();

    struct Case {
        double x, y;
        Rgb want;
        const char* what;
    } cases[] = {
        {30, 40, kRed, "diamond centre"},
        {30, 52, kRed, "diamond top tip region"},
        {39, 49, kBlue, "diamond bounding-box corner"},
        {90, 40, kBlue, "inverted: the square is cut out"},
        {90, 60, kRed, "inverted: outside the square shows"},
        {145, 40, kRed, "threshold 0.5: opaque half passes"},
        {155, 40, kBlue, "threshold 0.5: alpha 0.39 half fails"},
        {145, 110, kRed, "threshold 1: any drawn pixel, left"},
        {155, 110, kRed, "threshold 1: any drawn pixel, right"},
        {163, 110, kBlue, "threshold 1: outside the stencil"},
        {40, 110, kRed, "nested: inside both"},
        {46, 116, kRed, "nested: square corner inside the large diamond"},
        {40, 121, kBlue, "nested: outside the outer square"},
    };
    for (const auto& c : cases) expectAt(c.x, c.y, c.want, c.what);
}

TEST_F(SceneRendererTest, ProgressBarsNineSliceGradientAndShapes) {
    auto timer = [&](double pct, bool reverse, double x, double y) {
        auto t = ProgressTimer::create(Sprite::createWithSpriteFrame(red_));
        t->setType(ProgressTimer::Type::RADIAL);
        t->setPercentage(pct);
        t->setReverseDirection(reverse);
        t->setPosition(x, y);
        scene()->addChild(t);
    };
    timer(25, false, 20, 20);   // 4..36: the upper-right quarter
    timer(25, true, 60, 20);    // the upper-left quarter
    timer(75, false, 100, 20);  // all but the upper-left quarter
    auto bar = LoadingBar::create(red_, 50);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    bar->setPosition(140, 20);  // 124..156, right half shown
    scene()->addChild(bar);

    // 9 x 9 picture: red border of 3, green centre; stretched to 60 x 40. It is the right
    // half of an 18 x 9 sheet whose left half is yellow, as frames of a sheet sit anywhere.
    auto nine = makeTexture(18, 9, [](int x, int y) {
        if (x < 9) return std::array<uint8_t, 4>{255, 255, 0, 255};
        x -= 9;
        const bool centre = x >= 3 && x < 6 && y >= 3 && y < 6;
        return std::array<uint8_t, 4>{uint8_t(centre ? 0 : 255), uint8_t(centre ? 255 : 0), 0, 255};
    });
    auto s9 =
        NineSliceSprite::createWithSpriteFrame(SpriteFrame::create(nine, Rect(9, 0, 9, 9)), Rect(3, 3, 3, 3));
    s9->setContentSize(Size(60, 40));
    s9->setPosition(40, 90);  // 10..70 x 70..110
    scene()->addChild(s9);

    auto grad = GradientLayer::create(Color3(255, 0, 0), 255, Color3(0, 255, 0), 255);
    grad->setContentSize(Size(40, 40));
    grad->setPosition(90, 70);
    scene()->addChild(grad);

    auto shape = DrawNode::create();
    shape->drawPolygon({Vec2(150, 70), Vec2(190, 70), Vec2(190, 110), Vec2(150, 110)}, Color4f{1, 1, 0, 1}, 4,
                       Color4f{1, 0, 0, 1});
    scene()->addChild(shape);
    render();

    struct Case {
        double x, y;
        Rgb want;
        const char* what;
        int tol = 8;
    } cases[] = {
        {28, 28, kRed, "radial 25%: upper right"},
        {12, 28, kBlue, "radial 25%: upper left"},
        {28, 12, kBlue, "radial 25%: lower right"},
        {52, 28, kRed, "reversed 25%: upper left"},
        {68, 28, kBlue, "reversed 25%: upper right"},
        {92, 28, kBlue, "radial 75%: upper left empty"},
        {92, 12, kRed, "radial 75%: lower left"},
        {108, 28, kRed, "radial 75%: upper right"},
        {150, 20, kRed, "loading bar right half"},
        {130, 20, kBlue, "loading bar left half hidden"},
        {40, 90, kGreen, "nine-slice centre stretched"},
        {12, 72, kRed, "nine-slice corner keeps its size"},
        {16, 90, kGreen, "nine-slice left edge is 3 wide"},
        {110, 109, kRed, "gradient top", 20},
        {110, 71, kGreen, "gradient bottom", 20},
        {170, 90, kYellow, "polygon fill"},
        {150, 90, kRed, "polygon border"},
    };
    for (const auto& c : cases) expectAt(c.x, c.y, c.want, c.what, c.tol);
}

TEST_F(SceneRendererTest, MissingPictureDrawsOutlinedPlaceholderAndIsReportedOnce) {
    auto frame = SpriteFrame::create(nullptr, Rect(0, 0, 40, 30));
    frame->setName("hero_missing.png");
    auto sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(100, 75);  // 80..120 x 60..90
    scene()->addChild(sprite);
    LogCapture log;
    // A sprite made from a file that is not there: no size, a 64-point box round its anchor.
    auto fromFile = Sprite::create("res/images/no_such_picture.png");
    ASSERT_TRUE(fromFile);
    fromFile->setPosition(40, 40);  // 8..72 x 8..72
    scene()->addChild(fromFile);
    render();
    renderer_->renderDirector(driver_->director());
    expectAt(80, 75, {255, 0, 255}, "outline, left edge");
    expectAt(119, 89, {255, 0, 255}, "outline, top right");
    expectAt(8, 40, {255, 0, 255}, "file placeholder, left edge");
    expectAt(71, 71, {255, 0, 255}, "file placeholder, top right");
    expectAt(40, 30, {0, 0, 255}, "file placeholder is hollow");
    // One error line for each missing picture, whoever reports it: the renderer for the frame
    // whose texture is gone, the sprite's maker for the file, never both.
    for (const char* name : {"hero_missing.png", "no_such_picture.png"}) {
        int named = 0;
        for (const auto& line : log.lines())
            named += line.find("[ERR]") != std::string::npos && line.find(name) != std::string::npos;
        EXPECT_EQ(named, 1) << name;
    }
}

TEST_F(SceneRendererTest, DesignResolutionPolicyFitsTheOutput) {
    // A design of 200 x 150 on a frame twice as wide: SHOW_ALL borders left and right.
    driver_->director().getView().setFrameSize(2 * W, H);
    driver_->director().getView().setDesignResolutionSize(W, H, ResolutionPolicy::SHOW_ALL);
    driver_->step();
    backend::Offscreen wide(2 * W, H);
    backend::SceneRenderer r(wide.renderer());
    r.renderDirector(driver_->director());
    EXPECT_EQ(wide.pixelAt(50, 75), 0x000000FFu);
    EXPECT_EQ(wide.pixelAt(200, 75), 0x0000FFFFu);
    EXPECT_EQ(wide.pixelAt(350, 75), 0x000000FFu);

    // The window turned tall: the same design now has bars above and below.
    driver_->director().getView().setFrameSize(W, 2 * H);
    backend::Offscreen tall(W, 2 * H);
    backend::SceneRenderer r2(tall.renderer());
    r2.renderDirector(driver_->director());
    EXPECT_EQ(tall.pixelAt(100, 30), 0x000000FFu);
    EXPECT_EQ(tall.pixelAt(100, 150), 0x0000FFFFu);
    EXPECT_EQ(tall.pixelAt(100, 270), 0x000000FFu);
}

namespace {
// Writes a picture of solid cells: `cells` colours side by side, each cw x ch pixels.
std::string writeCells(const std::string& name, int cw, int ch, const std::vector<Rgb>& cells) {
    const auto path = std::filesystem::path(KZ_BINARY_DIR) / name;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, cw * int(cells.size()), ch, 32, SDL_PIXELFORMAT_RGBA32);
    for (size_t i = 0; i < cells.size(); ++i) {
        SDL_Rect r{int(i) * cw, 0, cw, ch};
        SDL_FillRect(
            s, &r,
            SDL_MapRGBA(s->format, uint8_t(cells[i].r), uint8_t(cells[i].g), uint8_t(cells[i].b), 255));
    }
    IMG_SavePNG(s, path.string().c_str());
    SDL_FreeSurface(s);
    return path.string();
}
}  // namespace

TEST_F(SceneRendererTest, BitmapFontAndCharacterAtlasDrawTheirGlyphPictures) {
    // Character map: '0' red, '1' green, 8 x 8 cells.
    const std::string map = writeCells("backend_charmap.png", 8, 8, {kRed, kGreen});
    auto atlas = AtlasLabel::create("100", map, 8, 8, '0');
    ASSERT_TRUE(atlas);
    atlas->setAnchorPoint(Vec2(0, 0));
    atlas->setPosition(20, 20);  // cells at x 20, 28, 36
    scene()->addChild(atlas);

    // The bitmap font's page: white everywhere, so each glyph shows as its rectangle.
    const auto dir = std::filesystem::path(KZ_BINARY_DIR) / "backend_bmfont";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(KZ_SOURCE_DIR) / "tests/fixtures/engine/bmfont/tiny.fnt",
                               dir / "tiny.fnt", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(writeCells("backend_bmfont/page.png", 64, 32, {kWhite}), dir / "tiny.png");
    auto text = BitmapFontLabel::create("1 1", (dir / "tiny.fnt").string());
    ASSERT_TRUE(text);
    text->setAnchorPoint(Vec2(0, 0));
    text->setPosition(100, 50);
    scene()->addChild(text);
    render();

    expectAt(24, 24, kGreen, "atlas '1'");
    expectAt(32, 24, kRed, "atlas '0'");
    expectAt(40, 24, kRed, "atlas second '0'");
    expectAt(46, 24, kBlue, "after the atlas text");
    for (const auto& glyph : text->getChildren()) {
        if (glyph->getContentSize().width <= 0) continue;  // the space
        const Vec2 c = text->convertToWorldSpace(glyph->getPosition());
        expectAt(c.x, c.y, kWhite, "bitmap glyph centre");
    }
    expectAt(100 + 10 + 3, 50 + 8, kBlue, "the space between the glyphs");
    std::filesystem::remove_all(dir);
    std::filesystem::remove(map);
}

TEST_F(SceneRendererTest, LabelOutlineShadowAndFrameTimeReadout) {
    auto label = FontLabel::create("田", "res/font/default.ttf", 40);
    label->enableOutline(Color3(255, 0, 0), 3);
    label->enableShadow(Color3(0, 255, 0), Vec2(5, -5), 0);
    label->setPosition(100, 75);
    scene()->addChild(label);
    render();
    auto count = [&](Rgb want, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += near(at(x, y), want, 40);
        return n;
    };
    EXPECT_GT(count(kWhite, 60, 40, 140, 110), 50) << "fill";
    EXPECT_GT(count(kRed, 60, 40, 140, 110), 50) << "outline";
    EXPECT_GT(count(kGreen, 60, 40, 140, 110), 20) << "shadow";
    EXPECT_EQ(count(kYellow, 0, 0, 60, 20), 0);

    renderer_->setOverlayText("60.0 fps  1.00 ms");
    renderer_->renderDirector(driver_->director());
    EXPECT_GT(count(kYellow, 0, 0, 120, 24), 20) << "readout at the lower left";
}

TEST_F(SceneRendererTest, LayoutClipsToItsRectangleAndDrawsItsBackground) {
    auto layout = Layout::create();
    layout->setContentSize(Size(40, 40));
    layout->setPosition(50, 50);
    layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3(0, 255, 0));
    layout->setClippingEnabled(true);
    layout->addChild(redSquare(20, 20, 60, 60));  // half inside the layout
    scene()->addChild(layout);
    render();
    expectAt(60, 60, kGreen, "background");
    expectAt(80, 80, kRed, "child inside the layout");
    expectAt(100, 100, kBlue, "child clipped outside the layout");
}

TEST_F(SceneRendererTest, ColourLayersMixInByTheirBlendFunction) {
    // Half-transparent red over the blue background, one column per function; the last
    // column is turned (drawn as triangles, not as a fill) and the one before the usual one
    // again after an additive one (no mode leaks to later draws).
    struct Case {
        BlendFunc func;
        Color3 colour;
        uint8_t opacity;
        double rotation;
        Rgb want;
        const char* what;
    } cases[] = {
        {{}, Color3(255, 0, 0), 128, 0, {128, 0, 127}, "source alpha over the destination"},
        {{blend::SRC_ALPHA, blend::ONE}, Color3(255, 0, 0), 128, 0, {128, 0, 255}, "additive"},
        {{}, Color3(255, 0, 0), 128, 0, {128, 0, 127}, "usual again after additive"},
        {{blend::DST_COLOR, blend::ZERO}, Color3(255, 255, 128), 255, 0, {0, 0, 128}, "multiply"},
        {{blend::ONE, blend::ZERO}, Color3(255, 0, 0), 128, 0, {255, 0, 0}, "replace"},
        {{blend::SRC_ALPHA, blend::ONE}, Color3(255, 0, 0), 128, 30, {128, 0, 255}, "additive, turned"},
    };
    double x = 5;
    for (const auto& c : cases) {
        auto layer = ColorLayer::create(c.colour, c.opacity, 20, 20);
        layer->setBlendFunc(c.func);
        layer->setPosition(x, 60);
        layer->setRotation(c.rotation);
        scene()->addChild(layer);
        x += 32;
    }
    render();
    x = 5;
    for (const auto& c : cases) {
        expectAt(x + 10, 70, c.want, c.what, 3);
        x += 32;
    }
    expectAt(3, 70, kBlue, "left of the first layer", 0);
}
