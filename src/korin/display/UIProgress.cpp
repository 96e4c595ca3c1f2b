/*
 * Shows a percentage on one of two engine nodes and hides the difference behind dynamic casts. The
 * record's type picks the node in createNode, which runs at the first cobj() read inside the base
 * construct; the background and the percent follow once that node exists. Percent travels through
 * the ValueTarget interface and the grey state through Sprite or ProgressTimer, so a node that has
 * none of these is left alone.
 */
#include "src/korin/display/UIProgress.hpp"

#include <algorithm>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "platform/engine/nodes/LoadingBar.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"

namespace korin::display {

std::shared_ptr<UIProgress> UIProgress::create(const nlohmann::json& record) {
    return makeWidget<UIProgress>("UIProgress", record);
}

std::shared_ptr<engine::Node> UIProgress::createNode() {
    // Reads data because the factory gets no record; the base construct stores it before its first
    // property write.
    type = static_cast<int>(record::number(data, "type", TYPE_BAR));
    auto frame =
        engine::SpriteFrameCache::instance().getSpriteFrameByName(record::subText(data, "skin", "bar"));
    if (type == TYPE_BAR) {
        auto bar = std::make_shared<engine::LoadingBar>();
        if (frame) bar->setSpriteFrame(frame);
        return bar;
    }
    auto timer = std::make_shared<engine::ProgressTimer>();
    timer->setSprite(frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create());
    timer->setType(static_cast<engine::ProgressTimer::Type>(type));
    timer->setMidpoint(
        engine::Vec2(record::number(data, "midpointX", 1), record::number(data, "midpointY", 1)));
    timer->setBarChangeRate(
        engine::Vec2(record::number(data, "changeRateX", 0.5), record::number(data, "changeRateY", 0.5)));
    return timer;
}

void UIProgress::construct(const nlohmann::json& rec) {
    UIWidget::construct(rec);
    std::string bg = record::subText(rec, "skin", "background");
    if (!bg.empty()) {
        if (auto sprite = engine::Sprite::createWithSpriteFrameName(bg)) {
            // With a lower-left anchor, the position that layoutComplete computes is simply the
            // background's corner.
            sprite->setAnchorPoint(engine::Vec2(0, 0));
            cobj()->addChild(sprite, -1);
            backgroundCore = sprite;
        }
    }
    // A record without a percent starts full.
    setPercent(record::number(rec, "percent", 100));
}

double UIProgress::getPercent() {
    auto* v = dynamic_cast<engine::ValueTarget*>(cobj().get());
    return v ? v->getActionValue() : 0;
}

void UIProgress::setPercent(double percent) {
    if (auto* v = dynamic_cast<engine::ValueTarget*>(cobj().get()))
        v->setActionValue(std::clamp(percent, 0.0, 100.0));
}

// Half the size difference centres the background: a bar 200 wide over a background 220 wide gives
// x = -10, so it sticks out by 10 on both sides.
void UIProgress::layoutComplete(bool) {
    if (!backgroundCore) return;
    auto bar = cobj()->getContentSize();
    auto bg = backgroundCore->getContentSize();
    backgroundCore->setPosition((bar.width - bg.width) / 2, (bar.height - bg.height) / 2);
}

bool UIProgress::getGray() {
    if (auto* bar = dynamic_cast<engine::Sprite*>(cobj().get())) return bar->isGray();
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(cobj().get()))
        return timer->getSprite() && timer->getSprite()->isGray();
    return false;
}

void UIProgress::setGray(bool gray) {
    if (auto* bar = dynamic_cast<engine::Sprite*>(cobj().get())) bar->setGray(gray);
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(cobj().get()))
        if (timer->getSprite()) timer->getSprite()->setGray(gray);
    if (auto* bg = dynamic_cast<engine::Sprite*>(backgroundCore.get())) bg->setGray(gray);
}

}  // namespace korin::display
