// The layout check every screenshot runs, on small screens built from engine nodes: what it
// must report (a caption past its frame, the mark it is laid on or the window's edge, a line
// cut by a clip, two labels on top of each other, a label its own panel covers with a picture drawn after it)
// and what it must let pass (a caption beside the picture it hangs from, labels a window opened over them
// hides, a label under a hollow frame).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/Scene.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/nodes/Layout.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "tests/e2e/harness/LabelLayout.hpp"

namespace {

using engine::Node;

// A picture of w x h points with its lower-left corner at (x, y); a hollow one is a 4-pixel
// rim around a clear middle.
std::shared_ptr<engine::Sprite> picture(Node& parent, double x, double y, double w, double h,
                                        bool hollow = false) {
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    std::vector<uint8_t> pixels(pw * ph * 4, 200);
    if (hollow)
        for (int py = 4; py < ph - 4; ++py)
            for (int px = 4; px < pw - 4; ++px) pixels[(py * pw + px) * 4 + 3] = 0;
    auto texture = engine::Texture::createWithPixels(
        pw, ph, std::move(pixels),
        std::string(hollow ? "rim" : "frame") + std::to_string(pw) + "x" + std::to_string(ph));
    auto sprite = engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, w, h));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(x, y);
    parent.addChild(sprite);
    return sprite;
}

// A one-line label with its lower-left corner at (x, y).
std::shared_ptr<engine::FontLabel> label(Node& parent, const std::string& text, double x, double y) {
    auto l = engine::FontLabel::create(text, "res/font/default.ttf", 20);
    l->setAnchorPoint(engine::Vec2(0, 0));
    l->setPosition(x, y);
    parent.addChild(l);
    return l;
}

// A plain node with its origin at (100, 100): a panel or list laying out what it holds.
std::shared_ptr<Node> group(Node& parent) {
    auto node = Node::create();
    node->setPosition(100, 100);
    parent.addChild(node);
    return node;
}

struct Case {
    const char* what;
    std::function<void(Node& screen)> build;
    const char* fault;  // a fragment of the report, or nullptr when the screen is clean
};

TEST(LabelLayout, ReportsCaptionsPastTheirFramesCutTextAndOverlapsAndNothingElse) {
    const Case cases[] = {
        {"a caption inside its button",
         [](Node& s) {
             auto button = picture(s, 100, 100, 200, 60);
             label(*button, "确定", 80, 18);
         },
         nullptr},
        {"a caption running past its button's right edge",
         [](Node& s) {
             auto button = picture(s, 100, 100, 60, 40);
             label(*button, "主动技能主动技能", 10, 8);
         },
         "runs past its frame"},
        {"a side caption wholly beside the picture it hangs from",
         [](Node& s) {
             auto button = picture(s, 400, 300, 200, 60);
             label(*button, "上次登录", -110, 18);
         },
         nullptr},
        {"a line running past the end of the mark its panel lays it on",
         [](Node& s) {
             auto panel = group(s);
             picture(*panel, 0, 0, 300, 30);
             label(*panel, "又战败了吗？通过以来方法来提高战斗力吧！", 20, 3);
         },
         "runs past its frame"},
        {"a line on the mark its panel lays it on, a caption beside an icon drawn before it, and a "
         "value written across a bar lower than its line",
         [](Node& s) {
             auto panel = group(s);
             picture(*panel, 0, 0, 440, 30);
             label(*panel, "又战败了吗？通过以来方法来提高战斗力吧！", 20, 3);
             picture(*panel, 0, 100, 48, 48);
             label(*panel, "技能升级", 56, 110);
             picture(*panel, 0, 200, 100, 14);
             label(*panel, "0/40000(0%)", 10, 195);
         },
         nullptr},
        {"a label half past the window's lower edge", [](Node& s) { label(s, "0/100(0%)", 500, -12); },
         "runs past the window's edge"},
        {"a line cut by its pager's clip",
         [](Node& s) {
             auto pager = engine::Layout::create();
             pager->setContentSize(engine::Size(300, 200));
             pager->setPosition(100, 100);
             pager->setClippingEnabled(true);
             s.addChild(pager);
             label(*pager, "13、每日签到可领礼包", 10, -10);
         },
         "is cut by a clip"},
        {"a line scrolled wholly out of its clip",
         [](Node& s) {
             auto list = engine::Layout::create();
             list->setContentSize(engine::Size(300, 200));
             list->setPosition(100, 100);
             list->setClippingEnabled(true);
             s.addChild(list);
             label(*list, "第十行", 10, -60);
         },
         nullptr},
        {"two captions of different widgets on top of each other",
         [](Node& s) {
             label(s, "100000/100000", 100, 300);
             label(s, "45级", 150, 305);
         },
         "overlaps"},
        {"a line under a window opened over it",
         [](Node& s) {
             label(s, "重返花果山（1）", 100, 300);
             auto window = picture(s, 50, 50, 600, 500);
             label(*window, "运营活动", 80, 252);
         },
         nullptr},
        {"a line partly under a window, overlapped by the window's caption only there",
         [](Node& s) {
             label(s, "重返花果山（1）", 10, 300);
             auto window = picture(s, 100, 50, 600, 500);
             label(*window, "心魔试炼", 10, 252);
         },
         nullptr},
        {"a heading its panel covers with a cell frame laid after it",
         [](Node& s) {
             auto panel = group(s);
             label(*panel, "附件", 60, 150);
             picture(*panel, 50, 20, 180, 180);
         },
         "is covered by a picture its parent draws"},
        {"a heading whose lower edge a cell frame of its panel covers",
         [](Node& s) {
             auto panel = group(s);
             label(*panel, "附件", 60, 150);
             picture(*panel, 50, 20, 72, 142);
         },
         "is covered by a picture its parent draws"},
        {"a heading clear of the cell frames of its panel",
         [](Node& s) {
             auto panel = group(s);
             label(*panel, "附件", 60, 150);
             picture(*panel, 50, 60, 72, 72);
         },
         nullptr},
        {"a name partly under a window its panel opens, the window's close button over it",
         [](Node& s) {
             auto panel = group(s);
             label(*panel, "牛魔王  33级", 500, 300);
             auto window = Node::create();
             panel->addChild(window);
             picture(*window, 100, 50, 480, 300);
             picture(*window, 520, 280, 64, 64);
         },
         nullptr},
        {"a name in a cell its list marks with a hollow frame laid after it",
         [](Node& s) {
             auto list = group(s);
             label(*list, "青锋61阶", 20, 30);
             picture(*list, 0, 0, 206, 86, true);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        engine::TestDriver driver;
        c.build(*driver.scene());
        const auto result = e2e::checkLabelLayout("selftest");
        if (!c.fault) {
            EXPECT_TRUE(result) << c.what;
        } else {
            EXPECT_FALSE(result) << c.what;
            EXPECT_NE(std::string(result.message()).find(c.fault), std::string::npos)
                << c.what << ": " << result.message();
        }
    }
}

}  // namespace
