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
    auto text = engine::FontLabel::create(message, kFont, 20, engine::Size(win.width * 0.8, 0),
                                          engine::TextAlignH::CENTER);
    text->setAnchorPoint(engine::Vec2(0.5, 1));
    text->setPosition(win.width / 2, win.height * 0.64);
    mask->addChild(text);
    auto button = engine::ColorLayer::create(engine::Color3(170, 60, 40), 255, 200, 60);
    button->setPosition(win.width / 2 - 100, win.height * 0.16);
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
