#include "src/system/login/BootFailure.hpp"

#include <cstdio>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/nodes/ColorLayer.hpp"

namespace korin {

namespace {

constexpr const char* kFont = "res/font/default.ttf";
// Above everything the launcher's scene holds.
constexpr int kOrder = 0x7FFFFFF0;
constexpr double kTextSize = 20;

// Breaks the text into lines at spaces so that no line is wider than `width`: the label
// itself would break between any two characters, inside a word or a file path. A single
// word wider than a line is left to the label.
std::string wrapAtSpaces(const std::string& text, double width) {
    auto measure = engine::FontLabel::create("", kFont, kTextSize);
    auto fits = [&](const std::string& line) {
        measure->setString(line);
        return measure->getTextSize().width <= width;
    };
    std::string out, line;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (line.empty())
            line = word;
        else if (fits(line + " " + word))
            line += " " + word;
        else {
            out += line + "\n";
            line = word;
        }
        at = end + 1;
    }
    return out + line;
}

}  // namespace

void BootFailure::report(const std::string& message) {
    engine::log("[ERR] [BootFailure] " + message);
    std::fprintf(stderr, "kzclient: %s: %s\n", TITLE, message.c_str());
    auto& director = engine::Director::instance();
    director.setExitStatus(EXIT_STATUS);
    auto scene = director.getRunningScene();
    if (!scene) return;

    // Built from engine nodes in code: the fault may lie in the very layout records and
    // widget data a toolkit-made alert would need.
    const engine::Size win = director.getWinSize();
    auto mask = engine::ColorLayer::create(engine::Color3(0, 0, 0), 200, win.width, win.height);
    auto title = engine::FontLabel::create(TITLE, kFont, 32);
    title->setAnchorPoint(engine::Vec2(0.5, 0.5));
    title->setPosition(win.width / 2, win.height * 0.72);
    mask->addChild(title);
    const double width = win.width * 0.8;
    auto text = engine::FontLabel::create(wrapAtSpaces(message, width), kFont, kTextSize,
                                          engine::Size(width, 0), engine::TextAlignH::CENTER);
    text->setAnchorPoint(engine::Vec2(0.5, 1));
    text->setPosition(win.width / 2, win.height * 0.64);
    mask->addChild(text);
    auto button = engine::ColorLayer::create(engine::Color3(170, 60, 40), 255, 200, 60);
    // Clear of the launch bar, which stays on the launcher's screen under the mask.
    button->setPosition(win.width / 2 - 100, win.height * 0.3);
    auto caption = engine::FontLabel::create(BUTTON, kFont, 26);
    caption->setAnchorPoint(engine::Vec2(0.5, 0.5));
    caption->setPosition(100, 30);
    button->addChild(caption);
    mask->addChild(button);

    // Modal: every touch is claimed; one that ends on the button ends the program.
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    std::weak_ptr<engine::Node> weakButton = button;
    listener->onTouchEnded = [weakButton](const engine::Touch& touch) {
        auto b = weakButton.lock();
        if (b && b->getBoundingBox().containsPoint(b->getParent()->convertToNodeSpace(touch.getLocation())))
            engine::Director::instance().end();
    };
    director.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, mask.get());
    scene->addChild(mask, kOrder);
}

}  // namespace korin
