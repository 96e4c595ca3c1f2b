#include <gtest/gtest.h>

#include "LayoutFixture.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/Layout/UIButton.hpp"
#include "src/legacy/Layout/UICheckBox.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UILabelBMFont.hpp"
#include "src/legacy/Layout/UILabelTTF.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"
#include "src/legacy/Layout/UIScale9.hpp"

namespace {

using UILeafControlTest = LayoutFixture;

engine::SpriteFrame* frame_of(const UIControl& c) {
    return static_cast<engine::Sprite*>(c.core_.get())->getSpriteFrame().get();
}
engine::SpriteFrame* cached(const char* name) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(name).get();
}

TEST_F(UILeafControlTest, LabelTTFDefaultsAndSettersReachTheEngineLabel) {
    for (auto label :
         {std::make_shared<UILabelTTF>(rec(R"({"class":"UILabelTTF"})")), std::make_shared<UILabelTTF>()}) {
        auto* engine_label = static_cast<engine::FontLabel*>(label->core_.get());
        EXPECT_EQ(engine_label->getString(), "");
        EXPECT_EQ(engine_label->getFontSize(), 17);
        EXPECT_EQ(engine_label->getColor(), engine::Color3(255, 255, 255));
        label->set_font_size(30);
        label->set_string("悟空");
        label->set_color({200, 10, 0, std::nullopt});
        EXPECT_EQ(engine_label->getFontSize(), 30);
        EXPECT_EQ(label->get_string(), "悟空");
        EXPECT_EQ(engine_label->getColor(), engine::Color3(200, 10, 0));
    }
    UILabelTTF from_record(rec(R"({"text":"abc","fontSize":22,"fontColor":[1,2,3]})"));
    EXPECT_EQ(from_record.get_string(), "abc");
    EXPECT_EQ(from_record.get_font_size(), 22);
    EXPECT_EQ(from_record.get_color(), (LegacyColor{1, 2, 3, std::nullopt}));
}

TEST_F(UILeafControlTest, ProgressTimerDefaultsAndRadialRecord) {
    UIProgressTimer bar(rec(R"({"texture":"bar"})"));
    auto* t = static_cast<engine::ProgressTimer*>(bar.core_.get());
    EXPECT_EQ(t->getMidpoint(), engine::Vec2(0.5, 0.5));
    EXPECT_EQ(t->getBarChangeRate(), engine::Vec2(1, 1));
    EXPECT_EQ(t->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(t->getPercentage(), 100);

    UIProgressTimer sweep(rec(R"({"texture":"bar","type":0,"changeRateX":0,"changeRateY":0,"percentage":40,
                                  "midpointX":0,"midpointY":1})"));
    EXPECT_EQ(sweep.get_type(), 0);
    EXPECT_EQ(sweep.get_percentage(), 40);
    EXPECT_EQ(sweep.get_midpoint(), engine::Vec2(0, 1));
    EXPECT_EQ(sweep.get_bar_change_rate(), engine::Vec2(0, 0));
    sweep.set_percentage(99);
    EXPECT_EQ(t->getPercentage(), 100);  // the first timer is unaffected
    EXPECT_EQ(static_cast<engine::ProgressTimer*>(sweep.core_.get())->getPercentage(), 99);
}

TEST_F(UILeafControlTest, RecordsMissingRequiredKeysAreRefusedWithTheKeyNamed) {
    struct Case {
        const char* record;
        const char* key;
    } cases[] = {
        {R"({"class":"UIProgressTimer","name":"hp"})", "texture"},
        {R"({"class":"UIProgressTimer","texture":"missing"})", "missing"},
        {R"({"class":"UIScale9","texture":"bar","insetTop":1,"insetBottom":1,"insetLeft":1})", "insetRight"},
        {R"({"class":"UIScale9","texture":"missing","insetTop":1,"insetBottom":1,"insetLeft":1,"insetRight":1})",
         "missing"},
        {R"({"class":"UILabelBMFont","text":"1"})", "fontFamily"},
    };
    for (const auto& k : cases) {
        auto r = rec(k.record);
        const std::string cls = (*r)["class"];
        try {
            if (cls == "UIProgressTimer") UIProgressTimer c(r);
            if (cls == "UIScale9") UIScale9 c(r);
            if (cls == "UILabelBMFont") UILabelBMFont c(r);
            ADD_FAILURE() << k.record;
        } catch (const UILayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(k.key), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(cls), std::string::npos) << e.what();
        }
    }
}

TEST_F(UILeafControlTest, Scale9TakesTheFourInsets) {
    UIScale9 s(rec(R"({"texture":"bar","insetTop":2,"insetBottom":3,"insetLeft":4,"insetRight":5})"));
    auto* nine = static_cast<engine::NineSliceSprite*>(s.core_.get());
    EXPECT_EQ(nine->getInsetTop(), 2);
    EXPECT_EQ(nine->getInsetBottom(), 3);
    EXPECT_EQ(nine->getInsetLeft(), 4);
    EXPECT_EQ(nine->getInsetRight(), 5);
    s.set_inset_left(6);
    EXPECT_EQ(s.get_inset_left(), 6);
    EXPECT_EQ(s.get_inset_right(), 5);
}

TEST_F(UILeafControlTest, CheckBoxPicturesAndChangeEvents) {
    struct Case {
        const char* record;
        engine::SpriteFrame* start;
        engine::SpriteFrame* after_one;
        engine::SpriteFrame* after_two;
    } cases[] = {
        {R"({"texture":"btn","selectedTexture":"btn_on"})", cached("btn"), cached("btn_on"), cached("btn")},
        {R"({"texture":"btn","selectedTexture":"btn_on","selected":true})", cached("btn_on"), cached("btn"),
         cached("btn_on")},
        // An empty selected picture leaves the picture as it is.
        {R"({"texture":"btn","selectedTexture":"","selected":true})", nullptr, cached("btn"), cached("btn")},
    };
    for (const auto& k : cases) {
        auto box = std::make_shared<UICheckBox>(rec(k.record));
        int changes = 0;
        bool state_seen = false;
        box->add_listener(UIControlEvent::CHANGE, KzHandler([&](KzEventDispatcher*, const KzArgs&) {
                              ++changes;
                              state_seen = box->is_selected();
                          }));
        EXPECT_EQ(frame_of(*box), k.start) << k.record;
        const bool initial = box->is_selected();
        box->dispatch_event(UIControlEvent::CLICK);
        EXPECT_EQ(frame_of(*box), k.after_one) << k.record;
        EXPECT_EQ(state_seen, !initial);
        box->dispatch_event(UIControlEvent::CLICK);
        EXPECT_EQ(frame_of(*box), k.after_two) << k.record;
        EXPECT_EQ(changes, 2);
        box->set_selected(!box->is_selected());
        EXPECT_EQ(changes, 2);  // set_selected dispatches nothing
    }
}

TEST_F(UILeafControlTest, ButtonScalesWhilePressedAndClicksOnce) {
    auto stage = staged();
    auto button = std::make_shared<UIButton>(rec(R"({"texture":"btn","x":300,"y":200,"width":100,"height":90,
        "touchEnabled":true})"));
    stage->add_child(button);
    int clicks = 0;
    button->add_listener(UIControlEvent::CLICK,
                         KzHandler([&](KzEventDispatcher*, const KzArgs&) { ++clicks; }));
    driver.touchBegan(300, 200, 0);
    driver.advance(0.1);
    driver.step();
    EXPECT_NEAR(button->core_->getScaleX(), 1.3, 1e-9);
    driver.touchEnded(305, 205, 0);
    driver.advance(0.1);
    driver.step();
    EXPECT_NEAR(button->core_->getScaleX(), 1.0, 1e-9);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
