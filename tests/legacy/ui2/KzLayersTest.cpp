#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/nodes/GradientLayer.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Layer/KzLayerWait.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "tests/legacy/PlainTownLayers.hpp"
#include "tests/legacy/StageExitCount.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"

namespace {

// A login-like scene whose top layer is built, the screen globals read, the notification
// layer made and the button frames filed. The screen centre is (568, 320).
class KzLayersTest : public Ui2Fixture {
protected:
    KzLayersTest() {
        init_global_visibel_rect();
        g_res = 1;
        g_os = PLATFORM_UNKNOWN;
        frame("frameui_normalbutton", 120, 50);
        frame("frameui_noshow_unsel", 40, 40);
        frame("frameui_noshow_sel", 40, 40);
        // The notification layer exists before any test body runs, which is why tests can call
        // g_notify_node() without building scene layers first.
        init_notify_layer();
    }
    // g_os is a global that the Back key test switches to Android. Putting it back here keeps that
    // value from reaching the next test, even when a test stops early on a failed ASSERT.
    ~KzLayersTest() override { g_os = PLATFORM_UNKNOWN; }

    // A layer under everything that counts the touches reaching it.
    std::shared_ptr<KzLayer> floor() {
        // The z-order of -10 puts this layer below the manager's layers, so it counts a touch only
        // if nothing above claimed it. The comparison adds 1 for "began" and 0 for other phases,
        // so one tap counts once. The handler keeps a plain pointer to the fixture, while the
        // scene keeps the layer.
        auto layer = std::make_shared<KzLayer>();
        layer->register_touch_handler([this](const std::string& phase, double, double, int) {
            floor_touches += phase == "began";
            return true;
        });
        scene_->add_child(layer, -10);
        return layer;
    }
    // Returns the last alert in child order, or null if there is none, because each match
    // overwrites the one before. With several alerts open, the tests rely on this being the
    // newest.
    std::shared_ptr<KzAlert> top_alert() const {
        auto top = layer_mng()->layer_top_;
        std::shared_ptr<KzAlert> found;
        for (const auto& [raw, child] : top->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child)) found = a;
        return found;
    }
    // Counts the open alerts on the top layer; the double negation turns each cast result into 0
    // or 1.
    size_t alert_count() const {
        size_t n = 0;
        for (const auto& [raw, child] : layer_mng()->layer_top_->children())
            n += !!dynamic_cast<KzAlert*>(child.get());
        return n;
    }
    // Number of floating-message labels on screen.
    size_t floating() const { return g_notify_node()->children().size(); }

    int floor_touches = 0;
};

// Stand-ins for the tutorial's hold and the login road's reconnection.
struct CountingLock : KzUiLock {
    // Both functions must be assigned before the lock is used, since calling an empty
    // std::function throws.
    std::function<void()> on_lock, on_unlock;
    void lock_ui() override { on_lock(); }
    void unlock_ui() override { on_unlock(); }
};
struct CountingRecovery : KzLinkRecovery {
    // Points at a counter owned by the test. It must be set before a time-out can happen, because
    // auto_reconnect dereferences it without a check.
    int* reconnects = nullptr;
    void auto_reconnect() override { ++*reconnects; }
};

// ---- layer manager ----

TEST_F(KzLayersTest, EachSceneKindGetsItsLayersInOrder) {
    PlainTownLayers town_layers;
    struct Notices : KzParkedNotices {
        int shown = 0;
        void show_notices() override { ++shown; }
    } parked;
    const KzUpcall<KzParkedNotices>::Scoped installed(&parked);
    const int& notices = parked.shown;
    auto mng = layer_mng();

    mng->add_layers_to_scene();
    // Each id serves both as the lookup key and as the local z-order, so the constants' values
    // decide which layer lies on top.
    for (int id : {SHOW_LAYER_MAP, SHOW_LAYER_GAMEPAD, SHOW_LAYER_UI, SHOW_LAYER_TIPS, SHOW_LAYER_TOP}) {
        ASSERT_TRUE(mng->get_layer(id)) << id;
        EXPECT_EQ(mng->get_layer(id)->core_->getLocalZOrder(), id);
        EXPECT_EQ(mng->get_layer(id)->get_parent(), scene_);
    }
    // The view id has no layer of its own after a scene build; the window tests below find a
    // window itself placed at that z-order.
    EXPECT_FALSE(mng->get_layer(SHOW_LAYER_VIEW));
    EXPECT_EQ(notices, 1);

    mng->release();
    // release() must both empty the manager's table and detach the layers from the scene. Clearing
    // only one would leave orphans on screen or stale entries in the table.
    EXPECT_TRUE(mng->layer_array_.empty());
    EXPECT_TRUE(scene_->children().empty());
    mng->set_wait();  // between release and the next build: nothing
    mng->remove_wait();

    mng->add_layers_to_newbattle();
    EXPECT_EQ(mng->layer_array_.size(), 2u);
    EXPECT_TRUE(mng->get_layer(SHOW_LAYER_TIPS) && mng->get_layer(SHOW_LAYER_TOP));
    mng->destroy();
    mng->add_layers_to_login();
    EXPECT_EQ(mng->layer_array_.size(), 1u);
    EXPECT_TRUE(mng->get_layer(SHOW_LAYER_TOP));
    mng->delete_layer(SHOW_LAYER_TOP);
    EXPECT_FALSE(mng->get_layer(SHOW_LAYER_TOP));
    // Deleting an id that is already gone must be harmless.
    mng->delete_layer(SHOW_LAYER_TOP);
}

// ---- quest effects ----

TEST_F(KzLayersTest, QuestEffectsPlayTheirFramesOnceUpToTheFirstMissingOneAndGo) {
    // Frame 6 is filed on purpose: it shows that the sequence stops at the gap instead of skipping
    // over it.
    for (int i : {1, 2, 3, 4, 6}) frame("acceptquest" + std::to_string(i), 30, 30);  // 5 is missing
    for (int i = 1; i <= 20; ++i) frame("completequest" + std::to_string(i), 30, 30);
    auto mng = layer_mng();
    mng->add_layers_to_login();
    auto top = mng->layer_top_;
    auto effects = [&] {
        std::vector<std::shared_ptr<KzSprite>> out;
        for (const auto& [raw, child] : top->children())
            if (auto sprite = std::dynamic_pointer_cast<KzSprite>(child)) out.push_back(sprite);
        return out;
    };
    // Compares the frame object now on the sprite with the one filed under the name, so it tells
    // which animation step is showing.
    auto shows = [](const std::shared_ptr<KzSprite>& sprite, const std::string& name) {
        return sprite->sprite() && sprite->sprite()->getSpriteFrame() == kz_sprite_frame(name);
    };

    top->do_accept_quest_effect();
    top->do_accept_quest_effect();  // each call has its own sprite
    ASSERT_EQ(effects().size(), 2u);
    const auto accept = effects()[0];
    EXPECT_EQ(accept->get_point_position(), (LegacyPoint{g_pos_center.x, g_pos_center.y + 100}));
    // At 0.15 s a frame, the fourth frame runs from 0.45 s to 0.60 s, so 0.5 s falls inside it.
    // The further 0.2 s reaches 0.7 s, past the end, when both sprites must have removed
    // themselves.
    driver.advance(0.5);
    EXPECT_TRUE(shows(accept, "acceptquest4"));
    driver.advance(0.2);  // four frames of 0.15 s: "acceptquest6" never shows
    EXPECT_TRUE(effects().empty());

    top->do_complete_quest_effect();
    const auto complete = effects().at(0);
    // Twenty frames are filed but fifteen play, for 2.25 s. This stops at 2.20 s, inside the last
    // frame, which starts at 2.10 s; the next step reaches 2.30 s, after the removal.
    driver.advance(15 * 0.15 - 0.05);
    EXPECT_TRUE(shows(complete, "completequest15"));  // at most fifteen frames
    driver.advance(0.1);
    EXPECT_TRUE(effects().empty());
}

// ---- colour layers ----

TEST_F(KzLayersTest, ColourLayersSizeTheirRectangleAndHandTheirBlendToTheEngine) {
    const auto window = engine::Director::instance().getWinSize();
    // Without a colour, the width and height are ignored as well: the last row passes 300 by 200
    // and still gets the window's size.
    struct Row {
        std::optional<LegacyColor> colour;
        std::optional<double> width, height;
        LegacySize size;
        int red;
        double opacity;
    } rows[] = {
        {LegacyColor{10, 20, 30, 40}, 300, 200, {300, 200}, 10, 40},
        {LegacyColor{10, 20, 30, 40}, std::nullopt, std::nullopt, {window.width, window.height}, 10, 40},
        {std::nullopt, 300, 200, {window.width, window.height}, 0, 255},  // nothing: opaque black
    };
    for (const Row& row : rows) {
        KzLayerColor layer(row.colour, row.width, row.height);
        EXPECT_EQ(*layer.get_content_size(), row.size);
        EXPECT_EQ(layer.get_color()->r, row.red);
        EXPECT_EQ(*layer.get_opacity(), row.opacity);
    }

    KzLayerColor glow(LegacyColor{255, 0, 0, 128}, 10, 10);
    EXPECT_EQ(*glow.get_blend_func(), (KzBlendFunc{0x302, 0x303}));
    glow.set_blend_func(0x302, 1);
    EXPECT_EQ(*glow.get_blend_func(), (KzBlendFunc{0x302, 1}));
    // Reads the engine object behind the wrapper, because a wrapper that only remembered the new
    // blend would pass the check above and still draw with the old one.
    const auto* engine_layer = dynamic_cast<engine::ColorLayer*>(glow.core_.get());
    ASSERT_TRUE(engine_layer);
    EXPECT_EQ(engine_layer->getBlendFunc(), (engine::BlendFunc{0x302, 1}));  // what the renderer reads
    glow.change_width_and_height(30, 40);
    EXPECT_EQ(*glow.get_content_size(), (LegacySize{30, 40}));

    // The alpha of each colour becomes the opacity of its end, here 255 at the start and 0 at the
    // finish. The missing vector selects the default direction.
    KzLayerGradient fade(LegacyColor{255, 0, 0, 255}, LegacyColor{0, 0, 255, 0}, std::nullopt, 100, 50);
    auto* gradient = dynamic_cast<engine::GradientLayer*>(fade.core_.get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(*fade.get_content_size(), (LegacySize{100, 50}));
    EXPECT_EQ(gradient->getVector(), engine::Vec2(0, -1));  // downwards unless told
    EXPECT_EQ(gradient->getStartOpacity(), 255);
    EXPECT_EQ(gradient->getEndOpacity(), 0);
    // The setters must reach the engine gradient after construction. Every channel has a different
    // value, so a swapped start and end or a mixed-up channel would show.
    fade.set_start_color(makeColor3(1, 2, 3));
    fade.set_end_color(makeColor3(4, 5, 6));
    fade.set_vector({1, 0});
    EXPECT_EQ(gradient->getStartColor().b, 3);
    EXPECT_EQ(gradient->getEndColor().r, 4);
    EXPECT_EQ(gradient->getVector(), engine::Vec2(1, 0));
}

// ---- alerts ----

TEST_F(KzLayersTest, MessageOnlyAlertHasOneCentredOkThatOnlyCloses) {
    layer_mng()->add_layers_to_login();
    floor();
    auto alert = KzAlert::create("hello");
    ASSERT_EQ(alert->get_parent(), layer_mng()->layer_top_);
    EXPECT_EQ(alert->core_->getLocalZOrder(), 99999);
    EXPECT_EQ(alert->ok_button_->get_string(), "确定");
    EXPECT_DOUBLE_EQ(alert->ok_button_->get_point_positionX(), 568);
    // The alert is 290 high and centred, so its bottom edge is at 320 - 145 = 175 and the button
    // sits 40 above it, at 215. Other tests tap this same height.
    EXPECT_DOUBLE_EQ(alert->ok_button_->get_point_positionY(), 320 - 145 + 40);
    EXPECT_FALSE(alert->cancel_button_);
    EXPECT_EQ(*alert->get_content_size(), (LegacySize{470, 290}));

    // The alert spans x 333 to 803 and y 175 to 465, so this point lies outside the whole box and
    // not just outside the button. The alert is modal over the full screen.
    driver.tap(100, 600);  // outside its buttons: swallowed
    EXPECT_EQ(floor_touches, 0);
    EXPECT_FALSE(alert->is_removed());
    driver.tap(568, 215);
    EXPECT_TRUE(alert->is_removed());
    driver.tap(100, 600);
    EXPECT_EQ(floor_touches, 1);
}

TEST_F(KzLayersTest, UnknownKindShowsOkLeftOfCentreAndNoCancel) {
    layer_mng()->add_layers_to_login();
    // Kind 3 has no meaning of its own. It gets the left position of a two-button alert, 568 - 100
    // = 468, but no second button; a real OK/Cancel alert puts Cancel at 568 + 100 = 668.
    auto alert = KzAlert::create("x", 3);
    EXPECT_DOUBLE_EQ(alert->ok_button_->get_point_positionX(), 468);
    EXPECT_FALSE(alert->cancel_button_);
    auto two = KzAlert::create("x", ALERT_OKCANCEL, {}, {}, std::string("是"), std::string("否"));
    EXPECT_EQ(two->cancel_button_->get_string(), "否");
    EXPECT_DOUBLE_EQ(two->cancel_button_->get_point_positionX(), 668);
}

TEST_F(KzLayersTest, OkCallbackRunsBeforeRemovalAndAnAlertItOpensStays) {
    layer_mng()->add_layers_to_login();
    std::shared_ptr<KzAlert> second;
    // Inside the callback the first alert is still a child, hence the count of 1. The removal that
    // follows must take away only the alert that was pressed, not whatever is on the top layer by
    // then.
    auto first = KzAlert::create("first", ALERT_OK, [&] {
        EXPECT_EQ(alert_count(), 1u);
        second = KzAlert::create("second");
    });
    driver.tap(568, 215);
    EXPECT_TRUE(first->is_removed());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->is_removed());
    EXPECT_EQ(top_alert(), second);
}

TEST_F(KzLayersTest, TheLaterOfTwoAlertsTakesTheTouches) {
    layer_mng()->add_layers_to_login();
    // The two alerts add different amounts, so the total tells which one answered. Both buttons
    // are at the same point: the first tap gives 10 from the upper alert, and the second reaches
    // the lower one and gives 11.
    int oks = 0;
    auto lower = KzAlert::create("a", ALERT_OK, [&] { oks += 1; });
    auto upper = KzAlert::create("b", ALERT_OK, [&] { oks += 10; });
    driver.tap(568, 215);
    EXPECT_EQ(oks, 10);
    driver.tap(568, 215);
    EXPECT_EQ(oks, 11);
}

TEST_F(KzLayersTest, NoShowBoxReportsEachPressAndCancelReportsFalse) {
    layer_mng()->add_layers_to_login();
    // The session has to hold this member before get() can return it.
    KzSession::make_members({KzAlertController::MEMBER});
    auto flags = KzSession::get<KzAlertController>(KzAlertController::MEMBER);
    ASSERT_TRUE(flags);
    // Follows the pattern of a spending confirmation: if the flag is set, the action runs at once
    // and no alert is made, so the result is null. Otherwise the action waits for OK, and each
    // change of the box is written back to the flag. A name the controller does not know yields no
    // value and counts as not set.
    auto confirm = [&](std::vector<bool>& reported, int& done) {
        if (flags->get_noshow_alert("destiny_gold").value_or(false)) {
            ++done;
            return std::shared_ptr<KzAlert>();
        }
        return KzAlert::create(
            "spend?", ALERT_OKCANCEL, [&] { ++done; }, {}, std::nullopt, std::nullopt, true,
            [&](bool v) {
                reported.push_back(v);
                flags->set_noshow_alert("destiny_gold", v);
            });
    };
    std::vector<bool> reported;
    int done = 0;
    auto alert = confirm(reported, done);
    EXPECT_EQ(*alert->get_content_size(), (LegacySize{470, 330}));
    // With the box shown the alert is 330 high, so its bottom edge is at 155. The box is then at y
    // 255 and the buttons at 195, lower than the 215 of an alert without it.
    const double box_y = 320 - 165 + 100, button_y = 320 - 165 + 40;
    driver.tap(568, box_y);
    driver.tap(568, box_y);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(alert->noshow_button_->get_scale(), 1);  // no press enlargement
    // The third press reports true, then Cancel reports false by itself, so a tick is never kept
    // when the action was refused. The done counter is still 0 here.
    driver.tap(568, box_y);
    driver.tap(668, button_y);  // Cancel after ticking: false again
    EXPECT_EQ(reported, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(*flags->get_noshow_alert("destiny_gold"));

    alert = confirm(reported, done);
    driver.tap(568, box_y);
    driver.tap(468, button_y);  // tick and OK: the flag stays true
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(*flags->get_noshow_alert("destiny_gold"));
    EXPECT_FALSE(confirm(reported, done));  // the next confirmation skips the alert
    EXPECT_EQ(done, 2);

    // Setting a name the controller does not know stores nothing, so reading it gives no value
    // rather than false.
    flags->set_noshow_alert("other", true);
    EXPECT_FALSE(flags->get_noshow_alert("other").has_value());
    flags->destroy();  // a new login starts with every flag false
    EXPECT_FALSE(*flags->get_noshow_alert("destiny_gold"));
}

TEST_F(KzLayersTest, ResultAlertsFillTheirTextsAndLeaveTheStageOnOk) {
    layer_mng()->add_layers_to_login();
    StageExitCount exits;
    KzUpcall<KzStageExit>::Scoped stand_in(&exits);
    auto top = layer_mng()->layer_top_;
    // The text names the gold first, but the call takes it last: 30 is the second argument and 500
    // the third. A first argument of 1 means victory and 0 defeat, and both outcomes list the
    // amounts.
    top->show_athletic_result(1, 30, 500);
    EXPECT_EQ(top_alert()->msg_label_->get_string(), "战斗胜利\n获得金币500，修为30");
    driver.tap(568, 215);
    EXPECT_EQ(exits.count, 1);
    top->show_athletic_result(0, 30, 500);
    EXPECT_EQ(top_alert()->msg_label_->get_string(), "战斗失败\n获得金币500，修为30");
    top->show_qujing_dajie_result(1, 80);
    EXPECT_EQ(top_alert()->msg_label_->get_string(), "打劫成功\n共获得收益80金币");
    // A result of 2 selects the failure text, which leaves out the amount passed in.
    top->show_qujing_dajie_result(2, 80);
    EXPECT_EQ(top_alert()->msg_label_->get_string(), "打劫失败\n未能获得任何收益");
}

// ---- the wait overlay ----

TEST_F(KzLayersTest, WaitTimesOutAfterTwentyFiveSecondsOnce) {
    layer_mng()->add_layers_to_login();
    int reconnects = 0, locks = 0, unlocks = 0;
    CountingRecovery recovery;
    recovery.reconnects = &reconnects;
    const KzUpcall<KzLinkRecovery>::Scoped recovering(&recovery);
    CountingLock lock;
    lock.on_lock = [&] { ++locks; };
    lock.on_unlock = [&] { ++unlocks; };
    const KzUpcall<KzUiLock>::Scoped locking(&lock);
    floor();
    auto mng = layer_mng();
    mng->set_wait();
    // The second call must not stack another overlay or lock again; one lock here matches the
    // single unlock after the time-out.
    mng->set_wait();
    auto overlay = mng->layer_top_->wait_layer_;
    ASSERT_TRUE(overlay);
    EXPECT_EQ(locks, 1);
    driver.tap(100, 100);
    EXPECT_EQ(floor_touches, 0);  // the overlay claims every touch

    // The two steps stop at 24.9 s and 25.1 s, on either side of the 25 s limit.
    driver.advance(24.9);
    EXPECT_EQ(reconnects, 0);
    driver.advance(0.2);
    EXPECT_EQ(reconnects, 1);
    EXPECT_TRUE(overlay->is_removed());
    EXPECT_FALSE(mng->layer_top_->get_wait_lock());
    EXPECT_EQ(unlocks, 1);
    // Soon after the time-out the text is still waiting in the queue and has not yet become a
    // label, so the check reads the queue.
    EXPECT_EQ(g_notify_node()->all_msg_, std::deque<std::string>{"网络超时，请重新登录游戏"});
    // Another 30 s is longer than a full wait, so a timer that repeated would be caught here.
    driver.advance(30);
    EXPECT_EQ(reconnects, 1);
    driver.tap(100, 100);
    EXPECT_EQ(floor_touches, 1);
}

TEST_F(KzLayersTest, WaitRestartedAfterRemovalCountsFromTheNewStart) {
    layer_mng()->add_layers_to_login();
    int timeouts = 0, reconnects = 0;
    CountingRecovery recovery;
    recovery.reconnects = &reconnects;
    const KzUpcall<KzLinkRecovery>::Scoped recovering(&recovery);
    auto mng = layer_mng();
    mng->set_wait([&] { ++timeouts; });
    // If the first timer survived remove_wait(), it would fire 5 s into the second wait. The
    // checks at 24.8 s and 25.2 s after the second start show that only the new timer counts.
    driver.advance(20);
    mng->remove_wait();
    mng->set_wait([&] { ++timeouts; });
    driver.advance(24.8);
    EXPECT_EQ(timeouts, 0);
    driver.advance(0.4);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(reconnects, 0);  // the caller's own recovery runs instead
}

TEST_F(KzLayersTest, AlertOpenedDuringTheWaitIsAboveItAndCanBePressed) {
    layer_mng()->add_layers_to_login();
    layer_mng()->set_wait();
    int oks = 0;
    // The wait overlay claims touches everywhere, so the alert has to sit above it for its button
    // to answer.
    KzAlert::create("x", ALERT_OK, [&] { ++oks; });
    driver.tap(568, 215);
    EXPECT_EQ(oks, 1);
}

TEST_F(KzLayersTest, ReleaseCancelsThePendingTimeOut) {
    layer_mng()->add_layers_to_login();
    int reconnects = 0;
    CountingRecovery recovery;
    recovery.reconnects = &reconnects;
    const KzUpcall<KzLinkRecovery>::Scoped recovering(&recovery);
    layer_mng()->set_wait();
    // The wait's timer must end with its layers; otherwise it would fire at 25 s and reconnect for
    // a scene that is gone. The 30 s below goes past that limit.
    layer_mng()->release();
    driver.advance(30);
    EXPECT_EQ(reconnects, 0);
}

// ---- floating messages ----

TEST_F(KzLayersTest, AtMostTwoCopiesOfATextAreQueuedOrShown) {
    auto notify = g_notify_node();
    auto mng = layer_mng();
    // Of five equal texts, two are accepted and three dropped at once, before any is shown.
    for (int i = 0; i < 5; ++i) mng->show_message("same");
    EXPECT_EQ(notify->all_msg_.size(), 2u);
    driver.advance(0.55);
    EXPECT_EQ(floating(), 1u);
    driver.advance(0.5);
    EXPECT_EQ(floating(), 2u);
    // Copies on screen count towards the limit too, so the empty queue alone does not let a third
    // one in. The text is accepted again once the labels are gone and msg_cache_ is empty.
    mng->show_message("same");  // both copies still on screen
    EXPECT_TRUE(notify->all_msg_.empty());
    driver.advance(2.5);
    EXPECT_EQ(floating(), 0u);
    EXPECT_TRUE(notify->msg_cache_.empty());
    mng->show_message("same");
    mng->show_message();
    EXPECT_EQ(notify->all_msg_, (std::deque<std::string>{"same", ""}));
}

TEST_F(KzLayersTest, ElevenMessagesComeUpHalfASecondApartInFourSlots) {
    auto notify = g_notify_node();
    // The texts differ, so the limit on equal copies does not apply. At one every half second the
    // eleventh comes up at about 5.5 s, and the 8 s loop leaves time for it to disappear.
    for (int i = 0; i < 11; ++i) notify->show_message("m" + std::to_string(i));
    size_t most = 0;
    // Steps a single frame at a time so that the peak number of labels and each slot's state are
    // seen as they change; a long advance could miss a short overlap.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        driver.step(1.0 / 60);
        most = std::max(most, floating());
        int used = 0;
        for (auto& [slot, taken] : notify->pos_array_) {
            used += taken;
            if (taken) {
                EXPECT_LE(slot, 4);
            }
        }
        EXPECT_LE(used, 4);
    }
    EXPECT_EQ(most, 4u);
    EXPECT_TRUE(notify->all_msg_.empty());
    EXPECT_EQ(floating(), 0u);
}

TEST_F(KzLayersTest, FloatingMessageRisesByItsSlot) {
    g_notify_node()->show_message("up");
    driver.advance(0.5 + 0.5 + 0.01);  // the tick, then the rise
    ASSERT_EQ(floating(), 1u);
    auto label = g_notify_node()->children().begin()->second;
    // The first message rises 120 above the centre, to y 440, while its x stays at the centre.
    EXPECT_NEAR(label->get_point_positionY(), 320 + 120, 1.0);
    EXPECT_DOUBLE_EQ(label->get_point_positionX(), 568);
}

TEST_F(KzLayersTest, SecondInitOfTheNotificationLayerChangesNothing) {
    auto first = g_notify_node();
    // The constructor has already made the layer, so this is the second call. It must keep the
    // same node, or queued messages and the engine's reference would belong to different layers.
    init_notify_layer();
    EXPECT_EQ(g_notify_node(), first);
    EXPECT_EQ(engine::Director::instance().getNotificationNode(), first->core_);
}

TEST_F(KzLayersTest, BackKeyAsksOnlyOnAndroid) {
    layer_mng()->add_layers_to_login();
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(alert_count(), 0u);
    g_os = PLATFORM_ANDROID;
    // The battle gamepad's keyboard keys are not keypad keys.
    for (auto key : {engine::KeyCode::J, engine::KeyCode::ArrowLeft}) driver.pressKey(key);
    EXPECT_EQ(alert_count(), 0u);
    driver.pressKey(engine::KeyCode::Back);
    ASSERT_EQ(alert_count(), 1u);
    EXPECT_EQ(top_alert()->msg_label_->get_string(), "是否退出游戏");
    EXPECT_EQ(top_alert()->ok_button_->get_string(), "退出");
    // The menu lock is held while the question is open, so repeated presses do not pile up alerts.
    // Cancel has to release it, or the Back key would stay dead afterwards.
    driver.pressKey(engine::KeyCode::Back);  // the question is open: nothing
    EXPECT_EQ(alert_count(), 1u);
    driver.tap(668, 215);  // Cancel
    EXPECT_FALSE(g_notify_node()->get_menu_lock());
    driver.pressKey(engine::KeyCode::Back);
    EXPECT_EQ(alert_count(), 1u);
    EXPECT_TRUE(g_notify_node()->get_menu_lock());
    driver.tap(468, 215);  // Leave
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

// ---- tip layer ----

TEST_F(KzLayersTest, TipsStayOnScreenAndATapOutsideClosesThemAndGoesOn) {
    layer_mng()->add_layers_to_newbattle();
    floor();
    // Makes a plain 200 by 100 tip; its position is that of its lower left corner, as the clamped
    // results below show.
    auto tip = [](double x, double y) {
        auto t = std::make_shared<KzLayer>();
        t->core_->setContentSize(200, 100);
        t->set_position(x, y);
        return t;
    };
    auto mng = layer_mng();
    auto off_right = tip(1000, 600);
    mng->add_tips(off_right);
    // The tip is pushed back until it fits the 1136 by 640 screen: 1136 - 200 = 936 and 640 - 100
    // = 540. On the other side, negative coordinates become 0.
    EXPECT_EQ(off_right->get_point_position(), (LegacyPoint{936, 540}));
    auto off_left = tip(-50, -20);
    mng->add_tips(off_left);
    // Slot 1 holds one tip, so adding another removes the earlier one. Slot 2 is independent:
    // adding to it leaves slot 1 as it is.
    EXPECT_TRUE(off_right->is_removed());
    EXPECT_EQ(off_left->get_point_position(), (LegacyPoint{0, 0}));
    auto inner = tip(500, 300);
    mng->add_tips_2(inner);

    // The slot 1 tip covers x 0 to 200 and y 0 to 100, while slot 2 starts at (500, 300).
    driver.tap(50, 50);  // inside slot 1, outside slot 2: slot 2 closes, touch claimed
    EXPECT_TRUE(inner->is_removed());
    EXPECT_FALSE(off_left->is_removed());
    EXPECT_EQ(floor_touches, 0);
    driver.tap(800, 500);  // outside: closed, and the tap reaches the layer below
    EXPECT_TRUE(off_left->is_removed());
    EXPECT_EQ(floor_touches, 1);

    auto lone = tip(500, 300);
    mng->add_tips_2(lone);  // slot 2 with slot 1 empty: touches pass through
    driver.tap(800, 500);
    EXPECT_EQ(floor_touches, 2);
    EXPECT_FALSE(lone->is_removed());
    // A null tip adds nothing and clears both slots, including a slot 2 tip that taps could not
    // close.
    mng->add_tips(nullptr);
    EXPECT_TRUE(lone->is_removed());
}

// ---- feature windows ----

TEST_F(KzLayersTest, WindowShowsOnItsSceneAndCloseRunsItsSteps) {
    std::vector<std::string> steps;
    PlainTownLayers town_layers{{true, false, false}};
    town_layers.on_players_visible = [&](bool v) { steps.push_back(v ? "players" : "hide"); };
    CountingLock lock;
    lock.on_lock = [&] { steps.push_back("lock"); };
    lock.on_unlock = [&] { steps.push_back("unlock"); };
    const KzUpcall<KzUiLock>::Scoped locking(&lock);
    layer_mng()->add_layers_to_scene();
    floor();

    auto window = std::make_shared<KzLayerView>();
    window->register_touch_func([](double, double) { return true; });
    // The callback holds the window by reference. A copy of the shared pointer, stored inside the
    // window itself, would keep the window alive for good.
    window->set_close_callback([&] {
        EXPECT_TRUE(window->is_removed());
        steps.push_back("callback");
    });
    window->show();
    EXPECT_EQ(window->get_parent(), scene_);
    EXPECT_EQ(window->core_->getLocalZOrder(), SHOW_LAYER_VIEW);
    driver.tap(10, 10);
    EXPECT_EQ(floor_touches, 0);  // modal
    window->close();
    // Showing hides the players and takes the lock. Closing removes the window first, then runs
    // the callback, and only then brings the players back and unlocks, so the callback still runs
    // under the lock.
    EXPECT_EQ(steps, (std::vector<std::string>{"hide", "lock", "callback", "players", "unlock"}));
    driver.tap(10, 10);
    EXPECT_EQ(floor_touches, 1);

    // Never shown: close still runs the callback and the rest.
    steps.clear();
    auto never = std::make_shared<KzLayerView>();
    never->set_close_callback([&] { steps.push_back("callback"); });
    never->close();
    // No hide or lock came before, yet close still shows the players and unlocks. An
    // implementation of KzUiLock must therefore accept an unlock without a matching lock.
    EXPECT_EQ(steps, (std::vector<std::string>{"callback", "players", "unlock"}));

    // Without a began function every touch passes through.
    auto open = std::make_shared<KzLayerView>();
    open->show();
    driver.tap(10, 10);
    EXPECT_EQ(floor_touches, 2);
}

TEST_F(KzLayersTest, WindowInABattleHasNoMapLayerAndTheFrameDefaults) {
    frame("ui_close.png", 40, 40);
    int hides = 0;
    PlainTownLayers town_layers{{true, false, false}};
    // Counts every change of visibility, whether hiding or showing. The battle build has no map
    // layer, so neither show nor close may call it.
    town_layers.on_players_visible = [&](bool) { ++hides; };
    layer_mng()->add_layers_to_newbattle();
    auto window = std::make_shared<KzLayerView>();
    EXPECT_DOUBLE_EQ(window->width_, 700);
    window->configUI();
    EXPECT_DOUBLE_EQ(window->width_, 850);
    EXPECT_DOUBLE_EQ(window->height_, 606);
    // The frame of 850 by 606 reaches x 993 and y 623 around the centre. The close button is at
    // (983, 523), 10 in from the right edge and 100 below the top, and the tap below uses that
    // point.
    EXPECT_EQ(window->close_button_->get_point_position(), (LegacyPoint{568 + 415, 320 + 203}));
    EXPECT_EQ(window->get_left_top(), (LegacyPoint{568 - 425, 320 + 303}));
    int closed = 0;
    window->set_close_callback([&] { ++closed; });
    window->show();
    driver.tap(983, 523);  // the close button
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hides, 0);
}

TEST_F(KzLayersTest, ButtonBackgroundDrawsTheSidesItIsAskedFor) {
    for (const char* f : {"c", "s", "t", "k"}) frame(f, 10, 10);
    struct Case {
        std::vector<std::string> frames;
        int kind;
        size_t sprites;
    };
    // The base is always 1 + 2 sprites, and each requested side adds 3. Kind 0 asks for both
    // sides, giving 9, and 1 or -1 for a single side, giving 6. With only two frame names there is
    // nothing to draw the sides from, so 3 remain even for kind 0.
    const Case cases[] = {
        {{"c", "s", "t", "k"}, 0, 1 + 2 + 2 * 3},
        {{"c", "s", "t", "k"}, 1, 1 + 2 + 3},
        {{"c", "s", "t", "k"}, -1, 1 + 2 + 3},
        {{"c", "s"}, 0, 1 + 2},
    };
    for (const Case& c : cases) {
        auto layer = std::make_shared<KzLayer>();
        KzLayerView::config_button_bg(*layer, c.frames, 100, 40, {200, 100}, c.kind);
        EXPECT_EQ(layer->children().size(), c.sprites) << "kind " << c.kind;
    }
}

}  // namespace
