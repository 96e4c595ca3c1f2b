#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Assert.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/ChangeTo.hpp"
#include "platform/engine/label/FontCache.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/label/FontResolver.hpp"
#include "platform/engine/label/KzStrokeLabel.hpp"
#include "platform/engine/legacy/LegacyBattleSprite.hpp"
#include "platform/engine/nodes/ClippingNode.hpp"
#include "platform/engine/nodes/DrawNode.hpp"
#include "platform/engine/nodes/LoadingBar.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/shader/ShaderReference.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "tests/engine/content/TestSupport.hpp"

using namespace engine;

TEST(FontLabel, ContentSizeMatchesFreeTypeMetrics) {
    std::string file = FontResolver::resolve("res/font/default.ttf");
    ASSERT_NE(file.find("wqy-microhei"), std::string::npos);
    ASSERT_EQ(TTF_WasInit() ? 0 : TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
    ASSERT_TRUE(font);
    const std::string text = "西游 Journey";
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0);

    auto label = FontLabel::create(text, "res/font/default.ttf", 24);
    EXPECT_EQ(label->getContentSize(), Size(w, h));
    // One glyph child per character, tags from 1; the space is a glyph too.
    EXPECT_EQ(label->glyphs().size(), 10u);
    ASSERT_TRUE(label->getChildByTag(1));
    EXPECT_EQ(label->getChildByTag(1)->getName(), "西");
    EXPECT_FALSE(label->getChildByTag(11));
    int minx, maxx, miny, maxy, advance;
    TTF_GlyphMetrics32(font, U'西', &minx, &maxx, &miny, &maxy, &advance);
    EXPECT_NEAR(label->glyphs()[0].cell.size.width, advance, 1.0);

    // Two lines: font height plus one line skip; an outline grows both edges.
    label->setString("a\nbb");
    EXPECT_EQ(label->getContentSize().height, TTF_FontHeight(font) + TTF_FontLineSkip(font));
    EXPECT_EQ(label->glyphs().size(), 3u);
    label->enableOutline(Color3(0, 0, 0), 2);
    int bw = 0;
    TTF_SizeUTF8(font, "bb", &bw, &h);
    EXPECT_EQ(label->getContentSize().width, bw + 4);

    // Fixed dimensions win and wrap.
    label->disableOutline();
    label->setDimensions(Size(30, 200));
    label->setString("一二三四五六");
    EXPECT_EQ(label->getContentSize(), Size(30, 200));
    EXPECT_GT(label->glyphs().back().line, 0);
    TTF_CloseFont(font);
}

// The cache reads its fonts from the file mapped into memory: the same glyphs as the font
// opened from the file, one font per size, and a file that is no font reported.
TEST(FontCacheTest, FontsReadFromTheMappedFileDrawAsFromTheFile) {
    const std::string file = FontResolver::resolve("res/font/default.ttf");
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(TTF_WasInit() ? 0 : TTF_Init(), 0);
    auto& cache = FontCache::instance();
    for (int pt : {12, 24}) {
        SCOPED_TRACE(pt);
        TTF_Font* cached = cache.font("res/font/default.ttf", pt);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cache.font("simhei", pt + 0.4), cached) << "any name of the same file, the size rounded";
        TTF_Font* fromFile = TTF_OpenFont(file.c_str(), pt);
        ASSERT_TRUE(fromFile);
        EXPECT_EQ(TTF_FontHeight(cached), TTF_FontHeight(fromFile));
        for (const char* text : {"西游记", "Journey 123"}) {
            SDL_Surface* a = TTF_RenderUTF8_Blended(cached, text, SDL_Color{255, 255, 255, 255});
            SDL_Surface* b = TTF_RenderUTF8_Blended(fromFile, text, SDL_Color{255, 255, 255, 255});
            ASSERT_TRUE(a && b);
            ASSERT_EQ(a->w, b->w);
            ASSERT_EQ(a->h, b->h);
            for (int y = 0; y < a->h; ++y)
                ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                                      static_cast<uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4),
                          0)
                    << text << " row " << y;
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
        TTF_CloseFont(fromFile);
    }
    const auto dir = testsupport::tempDir("font_cache");
    testsupport::writeText(dir / "not_a_font.ttf", std::string(4096, 'x'));
    FileUtils::instance().addSearchPath(dir.string() + "/", true);
    LogCapture logs;
    EXPECT_FALSE(cache.font("not_a_font.ttf", 20));
    EXPECT_TRUE(logs.contains("[ERR] [FontCache] cannot open"));
    FileUtils::instance().resetSearchPaths();
    std::filesystem::remove_all(dir);
}

TEST(FontLabel, TheLongestPacketTextLaysOutInBoundedTime) {
    // 65,535 bytes of text (the longest string a packet carries): 21,845 CJK characters on
    // one line, then wrapped at 600 points, then replaced by a short text.
    std::string text;
    for (int i = 0; i < 21845; ++i) text += (i % 2) ? "龙" : "西";
    ASSERT_EQ(text.size(), 65535u);
    const auto start = std::chrono::steady_clock::now();
    auto label = FontLabel::create(text, "res/font/default.ttf", 20);
    EXPECT_EQ(label->glyphs().size(), 21845u);
    label->setDimensions(Size(600, 0));
    EXPECT_GT(label->glyphs().back().line, 100);
    label->setString("短");
    EXPECT_EQ(label->getChildrenCount(), 1u) << "the old glyphs are gone";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Measuring every prefix again took close to a minute for this text.
    EXPECT_LT(seconds, 5.0);
}

// A label given a new text ends as a label made with that text: the same glyphs, and glyph
// children under the same tags with the same names, cells and places, however the text
// changed (its glyph sprites are laid out again in place while it has no other children).
TEST(FontLabel, ANewTextLaysOutAsAFreshLabelOfThatText) {
    struct Case {
        const char* before;
        const char* after;
        Size dimensions;
        TextAlignH align;
    };
    const Case cases[] = {
        {"1000/1000", "999/1000", Size(), TextAlignH::LEFT},        // fewer glyphs
        {"999/1000", "1000/1000", Size(), TextAlignH::CENTER},      // more glyphs
        {"750/1000", "500/1000", Size(), TextAlignH::RIGHT},        // as many
        {"西游 Journey", "a\nbb\n\nc", Size(), TextAlignH::LEFT},   // lines, an empty one
        {"一二", "一二三四五六", Size(30, 0), TextAlignH::CENTER},  // wrapped
        {"战斗", "", Size(), TextAlignH::LEFT},
        {"", "战斗", Size(), TextAlignH::LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
        auto label = FontLabel::create(c.before, "res/font/default.ttf", 20, c.dimensions, c.align);
        label->setString(c.after);
        auto fresh = FontLabel::create(c.after, "res/font/default.ttf", 20, c.dimensions, c.align);
        EXPECT_EQ(label->getContentSize(), fresh->getContentSize());
        ASSERT_EQ(label->glyphs().size(), fresh->glyphs().size());
        ASSERT_EQ(label->getChildrenCount(), fresh->getChildrenCount());
        for (size_t i = 0; i < fresh->glyphs().size(); ++i) {
            const auto &a = label->glyphs()[i], &b = fresh->glyphs()[i];
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.line, b.line);
            EXPECT_EQ(a.cell.origin, b.cell.origin);
            EXPECT_EQ(a.cell.size, b.cell.size);
            const auto ga = label->getChildByTag(int(i) + 1);
            const auto gb = fresh->getChildByTag(int(i) + 1);
            ASSERT_TRUE(ga && gb);
            EXPECT_EQ(ga->getName(), gb->getName());
            EXPECT_EQ(ga->getPosition(), gb->getPosition());
            EXPECT_EQ(ga->getContentSize(), gb->getContentSize());
        }
    }
    // A child of another kind stays, and the new glyphs come after it.
    auto label = FontLabel::create("ab", "res/font/default.ttf", 20);
    auto other = Node::create();
    label->addChild(other);
    label->setString("abc");
    ASSERT_EQ(label->getChildrenCount(), 4u);
    EXPECT_EQ(label->getChildren().front(), other);
    EXPECT_EQ(label->getChildren().back()->getTag(), 3);
    label->setString("a");
    ASSERT_EQ(label->getChildrenCount(), 2u);
    EXPECT_EQ(label->getChildren().front(), other);
    EXPECT_EQ(label->getChildByTag(1)->getName(), "a");
}

TEST(FontLabel, StrokeLabelHoldsFillAndOutline) {
    auto l = KzStrokeLabel::create("战斗", "Arial", 20, Color3(255, 255, 255), Color3(0, 0, 0), 2);
    EXPECT_TRUE(l->isOutlineEnabled());
    EXPECT_EQ(l->getOutlineWidth(), 2);
    auto before = l->getContentSize();
    l->setString("战斗开始");
    EXPECT_GT(l->getContentSize().width, before.width);
    l->setOpacity(128);
    EXPECT_EQ(l->getOpacity(), 128);
}

TEST(Shaders, ReferenceFormulas) {
    using namespace shader_ref;
    Rgba g = gray({1, 0, 0, 0.5}, {1, 1, 1, 1});
    EXPECT_NEAR(g.r, 0.1495, 1e-12);
    EXPECT_NEAR(g.a, 0.5, 1e-12);
    Rgba w = white({0.2, 0.3, 0.4, 0.6});
    EXPECT_EQ(w.r, 0.6);
    EXPECT_EQ(black({0.2, 0.3, 0.4, 0.6}).r, 0);
    auto sampler = [](double u, double) { return Rgba{u, 0.5, 0.25, 0.1}; };
    for (auto [radius, samples] : {std::pair{0.0, 4.0}, std::pair{3.0, 1.0}}) {
        Rgba b = blur(sampler, 0.3, 0.3, 64, 64, radius, samples, {1, 1, 1, 1});
        EXPECT_EQ(b.r, 0.3);
        EXPECT_EQ(b.a, 1);  // opaque whatever the texel says
    }
    // A symmetric blur of a linear ramp keeps its centre value.
    Rgba b = blur(sampler, 0.5, 0.5, 64, 64, 4, 4, {1, 1, 1, 1});
    EXPECT_NEAR(b.g, 0.5, 1e-12);
}

TEST(Shaders, RegistryRejectsBadSourcesAndGraySpritesUseIt) {
    auto& cache = ShaderCache::instance();
    cache.reset();
    EXPECT_FALSE(ShaderProgram::createWithByteArrays("", "void main(){}"));
    auto p = ShaderProgram::createWithByteArrays("void main(){}", "void main(){}");
    cache.addGLProgram(p, "gray");
    auto tex = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "t");
    auto s = Sprite::createWithTexture(tex, Rect(0, 0, 2, 2));
    s->setGray(true);
    EXPECT_EQ(s->getGLProgram(), p);
    s->setGray(false);
    EXPECT_EQ(s->getGLProgram(), cache.getGLProgram(ShaderCache::kDefault));
    EXPECT_FALSE(cache.getGLProgram("unknown"));
}

TEST(Nodes, ProgressTimerBarAndClamp) {
    auto tex = Texture::createWithPixels(100, 10, std::vector<uint8_t>(4000, 255), "bar");
    auto bar = ProgressTimer::create(Sprite::createWithTexture(tex, Rect(0, 0, 100, 10)));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(25);
    Rect r = bar->getBarRect();
    EXPECT_EQ(r.size, Size(25, 10));
    EXPECT_EQ(r.origin, Vec2(0, 0));
    bar->setMidpoint(Vec2(1, 0));
    EXPECT_EQ(bar->getBarRect().origin.x, 75);
    auto to = ProgressTo::create(1.0, 75);
    to->startWithTarget(bar.get());
    to->update(0.5);
    EXPECT_EQ(bar->getPercentage(), 50);
}

// The launch screen drives both bar kinds with korin::ChangeTo; the value is clamped by
// the bar, and the action starts from wherever the bar is.
TEST(Nodes, ChangeToMovesBothBarKinds) {
    auto tex = Texture::createWithPixels(100, 10, std::vector<uint8_t>(4000, 255), "bar");
    auto frame = SpriteFrame::createWithTexture(tex);
    auto timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    auto loading = LoadingBar::create(frame);
    struct Case {
        const char* kind;
        std::shared_ptr<Node> node;
        std::function<double()> percent;
    } cases[] = {
        {"ProgressTimer", timer, [&] { return timer->getPercentage(); }},
        {"LoadingBar", loading, [&] { return loading->getPercent(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        dynamic_cast<ValueTarget&>(*c.node).setActionValue(20);
        auto change = korin::ChangeTo::create(1.0, 120);
        change->startWithTarget(c.node.get());
        change->step(0.25);
        EXPECT_DOUBLE_EQ(c.percent(), 45);
        change->step(0.75);
        EXPECT_TRUE(change->isDone());
        EXPECT_DOUBLE_EQ(c.percent(), 100);
    }
    EXPECT_THROW(korin::ChangeTo::create(1, 5)->startWithTarget(Node::create().get()), korin::AssertionError);
}

// A missing picture still gives a sprite, marked with the name it stands in for, which
// becomes a real picture once a frame is set; a failed frame lookup marks only a sprite
// that has nothing to show yet.
TEST(Nodes, MissingPictureGivesAPlaceholderSprite) {
    LogCapture logs;
    auto missing = Sprite::create("res/images/no_such_picture.png");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isPlaceholder());
    EXPECT_EQ(missing->getMissingPicture(), "res/images/no_such_picture.png");
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));

    auto tex = Texture::createWithPixels(4, 2, std::vector<uint8_t>(32, 255), "p");
    missing->setSpriteFrame(SpriteFrame::createWithTexture(tex));
    EXPECT_FALSE(missing->isPlaceholder());
    EXPECT_EQ(missing->getMissingPicture(), "");
    EXPECT_FALSE(missing->setSpriteFrame("no_such_frame"));
    EXPECT_FALSE(missing->isPlaceholder());  // keeps its picture
    EXPECT_EQ(missing->getContentSize(), Size(4, 2));

    auto empty = Sprite::create();
    EXPECT_FALSE(empty->isPlaceholder());
    EXPECT_FALSE(empty->setSpriteFrame("no_such_frame"));
    EXPECT_EQ(empty->getMissingPicture(), "no_such_frame");
}

// Any node carries a program; a battle sprite hands its own to the picture child at once,
// and its grey switch reaches the picture the same way.
TEST(Shaders, EveryNodeCarriesAProgramAndBattleSpritesPassItOn) {
    auto& cache = ShaderCache::instance();
    cache.reset();
    auto white = ShaderProgram::createWithByteArrays("void main(){}", "void main(){}");
    auto gray = ShaderProgram::createWithByteArrays("void main(){}", "void main(){}");
    cache.addGLProgram(white, "white");
    cache.addGLProgram(gray, "gray");
    EXPECT_EQ(cache.nameOf(white.get()), "white");
    EXPECT_EQ(cache.nameOf(nullptr), "");

    auto layer = Node::create();
    EXPECT_FALSE(layer->getGLProgram());
    layer->setGLProgram(white);
    EXPECT_EQ(layer->getGLProgram(), white);

    auto battle = legacy::LegacyBattleSprite::create();
    Node& asNode = *battle;
    asNode.setGLProgram(white);
    EXPECT_EQ(battle->getPicture()->getGLProgram(), white);
    battle->setGray(true);
    EXPECT_EQ(battle->getPicture()->getGLProgram(), gray);

    auto tex = Texture::createWithPixels(2, 2, std::vector<uint8_t>(16, 255), "t");
    auto timer = ProgressTimer::create(Sprite::createWithTexture(tex, Rect(0, 0, 2, 2)));
    static_cast<Node&>(*timer).setGLProgram(white);
    EXPECT_EQ(timer->getSprite()->getGLProgram(), white);
    cache.reset();
}

TEST(Nodes, ClippingStencilAndInversion) {
    auto stencil = DrawNode::create();
    stencil->drawPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Color4f{}, 1, Color4f{});
    auto clip = ClippingNode::create(stencil);
    EXPECT_TRUE(clip->isPointVisible({5, 5}));
    EXPECT_FALSE(clip->isPointVisible({15, 5}));
    clip->setInverted(true);
    EXPECT_FALSE(clip->isPointVisible({5, 5}));

    // A sprite stencil with a transparent right half and threshold 0.05.
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) px[(y * 4 + x) * 4 + 3] = 0;
    auto sprite = Sprite::createWithTexture(Texture::createWithPixels(4, 4, px, "m"), Rect(0, 0, 4, 4));
    sprite->setAnchorPoint({0, 0});
    clip->setStencil(sprite);
    clip->setInverted(false);
    clip->setAlphaThreshold(0.05);
    EXPECT_TRUE(clip->isPointVisible({1, 1}));
    EXPECT_FALSE(clip->isPointVisible({3, 1}));
}

TEST(Nodes, NineSliceKeepsCorners) {
    auto tex = Texture::createWithPixels(30, 30, std::vector<uint8_t>(3600, 255), "n");
    auto s9 =
        NineSliceSprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex), Rect(10, 10, 10, 10));
    s9->setPreferredSize(Size(100, 50));
    auto slices = s9->slices();
    ASSERT_EQ(slices.size(), 9u);
    EXPECT_EQ(slices[0].destination.size, Size(10, 10));  // top-left corner
    EXPECT_EQ(slices[4].destination.size, Size(80, 30));  // centre stretches both ways
    EXPECT_EQ(slices[8].destination.origin, Vec2(90, 0));
}

TEST(Audio, SilentRecorderKeepsState) {
    auto& a = AudioEngine::instance();
    a.setForceSilent(true);
    a.clearCalls();
    a.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.playEffect("missing.wav"), 0u);
    a.setEffectsVolume(3);
    EXPECT_EQ(a.getEffectsVolume(), 1.0);
    a.pauseBackgroundMusic();  // nothing playing: no state change
    EXPECT_FALSE(a.isMusicPaused());
    EXPECT_EQ(a.calls().front(), "playBackgroundMusic missing.mp3 loop=1");
}
