/*
 * Shows the network-wait overlay with its time-out, the quest effects and the result alerts.
 * set_wait and remove_wait work as a pair over wait_lock_, the overlay, the interface lock and the
 * timer, and the time-out itself goes through remove_wait.
 */
#include "src/legacy/Layer/KzLayerTop.hpp"

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerWait.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {
// Fifteen frames of 0.15 s make an effect of 2.25 s.
constexpr double kEffectFrameTime = 0.15;
constexpr int kEffectFrames = 15;
// KzAthleticDefine.ATHLETICOP_SUCCESS of the arena module.
constexpr int kAthleticSuccess = 1;
}  // namespace

KzLayerTop::~KzLayerTop() {
    clear_toplayer();
}

// Waits are not counted: while one is up, a further call is ignored together with its callback,
// and a single remove_wait ends the wait.
void KzLayerTop::set_wait(std::function<void()> timeout_callback) {
    if (wait_lock_) return;
    wait_layer_ = std::make_shared<KzLayerWait>();
    add_child(wait_layer_);
    wait_lock_ = true;
    if (auto* lock = KzUpcall<KzUiLock>::get()) lock->lock_ui();
    clear_toplayer();
    std::weak_ptr<KzNode> weak = weak_from_this();
    waitout_timer_ = KzTimerMng::add_timer(WAIT_TIMEOUT, [weak, timeout_callback](double) {
        // This strong pointer keeps the layer alive through the callback, which may change the
        // scene.
        auto self = std::static_pointer_cast<KzLayerTop>(weak.lock());
        if (!self) return;
        // The wait is down before the callback or the reconnection runs, so either can start a new
        // wait at once. Reconnection is only for waits without a callback; the message follows in
        // both cases.
        self->remove_wait();  // also deletes this one-shot timer
        if (timeout_callback)
            timeout_callback();
        else if (auto* recovery = KzUpcall<KzLinkRecovery>::get())
            recovery->auto_reconnect();
        if (auto layer_mng = kz_layer_mng()) layer_mng->show_message(TIMEOUT_MESSAGE);
    });
}

// May be called with no wait up: the overlay and timer parts then do nothing, but unlock_ui is
// still called.
void KzLayerTop::remove_wait() {
    if (auto overlay = std::move(wait_layer_)) overlay->remove_from_parent();
    wait_layer_.reset();
    wait_lock_ = false;
    if (auto* lock = KzUpcall<KzUiLock>::get()) lock->unlock_ui();
    clear_toplayer();
}

void KzLayerTop::clear_toplayer() {
    // Emptying the member first makes repeated calls harmless; set_wait, remove_wait and the
    // destructor all come through here.
    if (auto timer = std::move(waitout_timer_)) KzTimerMng::del_timer(timer);
    waitout_timer_.reset();
}

void KzLayerTop::quest_effect(const std::string& prefix) {
    const LegacyPoint center = g_pos_center;
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_sprite_from_frame_name(prefix + "1");
    sprite->set_position(center.x, center.y + 100 * g_res);
    add_child(sprite);
    auto frames = KzUtil::numbered_frames(prefix, kEffectFrames);
    std::weak_ptr<KzSprite> weak = sprite;
    auto remove = engine::CallFunction::create([weak] {
        if (auto s = weak.lock()) s->remove_from_parent();
    });
    // With no frames to play, the sprite is removed by its first action instead of staying on
    // screen.
    if (frames.empty()) {
        sprite->run_action(remove);
        return;
    }
    auto animation = engine::Animation::createWithSpriteFrames(frames, kEffectFrameTime);
    sprite->run_action(engine::Sequence::create({engine::Animate::create(animation), remove}));
}

void KzLayerTop::do_accept_quest_effect() {
    quest_effect("acceptquest");
}

void KzLayerTop::do_complete_quest_effect() {
    quest_effect("completequest");
}

// The stage is left only when the player confirms the alert, and only if an exit service is
// installed.
void KzLayerTop::show_result(const std::string& text) {
    KzAlert::create(text, ALERT_OK, [] {
        if (auto exit = KzUpcall<KzStageExit>::get()) exit->send_exit_stage();
    });
}

void KzLayerTop::show_athletic_result(int result, int64_t xiuwei, int64_t gold) {
    const char* format =
        result == kAthleticSuccess ? "战斗胜利\n获得金币%lld，修为%lld" : "战斗失败\n获得金币%lld，修为%lld";
    // Gold comes first in both texts, the reverse of the parameter order. The casts match %lld
    // where int64_t is another type.
    show_result(kz_format(format, (long long)gold, (long long)xiuwei));
}

void KzLayerTop::show_qujing_dajie_result(int result, int64_t gold) {
    // Success is judged by the arena's value here too; the failure text carries no amount, so gold
    // is ignored.
    show_result(result == kAthleticSuccess ? kz_format("打劫成功\n共获得收益%lld金币", (long long)gold)
                                           : std::string("打劫失败\n未能获得任何收益"));
}

void KzLayerTop::show_copy_result(const std::string& text) {
    show_result(text);
}

static KzModuleRegistrar registrar("legacy.Layer.KzLayerTop", [] { return std::any{}; });
