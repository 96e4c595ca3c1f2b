/*
 * Carries a feature unlock through a chain of callbacks: a trigger matches rows of the unlock
 * table, open_system shows the pop-up, its close callback starts the icon's flight, and the end of
 * the flight adds the button and marks it. Steps that run later hold the HUD by weak pointer and
 * look its button up again, so a HUD that went away meanwhile just ends the chain. The battle
 * guides form a second chain, in which each listener removes itself and prepares the next step.
 * Both chains report through the members that release() resets, and the static objects at the end
 * put the controller into the session and the module registry.
 */
#include "src/legacy/NewGuide/KzNewGuideController.hpp"

#include <cmath>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Assist/KzAssistView.hpp"
#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerUI.hpp"
#include "src/legacy/Hud/KzUISystemBar.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzGamePadGuide.hpp"
#include "src/legacy/NewGuide/KzGuideLayer.hpp"
#include "src/legacy/NewGuide/KzSysOpenView.hpp"
#include "src/legacy/NewGuide/prop_system_open.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

const utility::Trace log_guide("[KzNewGuideController]");

constexpr double kFlightSeconds = 1.5;
constexpr double kJumpHeight = 100;
constexpr double kSpinSeconds = 0.25;

// One arc from the start position to a point, of a height, in the duration.
class KzJumpTo : public engine::IntervalAction {
public:
    KzJumpTo(double duration, engine::Vec2 to, double height)
        : IntervalAction(duration), to_(to), height_(height) {}
    // The copy carries duration, end point and height but no start point, which startWithTarget
    // reads when the copy itself is started.
    engine::ActionPtr clone() const override { return std::make_shared<KzJumpTo>(duration_, to_, height_); }
    void startWithTarget(engine::Node* target) override {
        IntervalAction::startWithTarget(target);
        // Taken at the start, not at construction, so the arc begins wherever the node stands at
        // that moment.
        from_ = target->getPosition();
    }
    void update(double t) override {
        if (!target_) return;
        // A parabola that is 0 at both ends and highest halfway: with height 100, t = 0.25 lifts
        // by 75, t = 0.5 by 100 and t = 1 by 0, so the icon ends exactly on the target.
        const double lift = height_ * 4 * t * (1 - t);
        target_->setPosition(
            engine::Vec2(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t + lift));
    }

private:
    engine::Vec2 from_;
    engine::Vec2 to_;
    double height_;
};

// The map is built on first use, so a flag can be filed during static initialization, whatever the
// order of the source files. It holds plain pointers and owns none of the flags.
std::map<std::string, nlohmann::json*>& guide_views() {
    static std::map<std::string, nlohmann::json*> views;
    return views;
}

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

std::shared_ptr<KzLayerUI> hud() {
    auto layers = kz_layer_mng();
    // The cast also yields null when the layer found there is missing or is not a KzLayerUI, so
    // callers have one null test for all these cases.
    return layers ? std::dynamic_pointer_cast<KzLayerUI>(layers->get_layer(SHOW_LAYER_UI)) : nullptr;
}

LegacyPoint centre_of(const KzButton& button) {
    // The button's lower-left origin in screen space is used where it can be converted, otherwise
    // the position the button itself reports.
    return button.convert_to_world_space({0, 0}).value_or(button.get_point_position());
}

}  // namespace

std::shared_ptr<KzNewGuideController> kz_new_guide() {
    return KzSession::get<KzNewGuideController>(KzNewGuideController::MEMBER);
}

bool kz_in_town() {
    auto scene = kz_current_scene();
    // Scene index and scene type must both match; having no current scene counts as being outside
    // a town.
    return scene && scene->scene_index_ == SCENE_GAME_CITY && scene->get_scene_type() == SCENE_TYPE_NORMAL;
}

// ---- locks ----

void KzNewGuideController::lock_force_guide() {
    // Set before the layer goes, and from here create_guide_layer refuses to make a new one until
    // the lock is cleared. The UI lock is not touched.
    force_guide_lock_ = true;
    if (guidelayer_) {
        guidelayer_->remove_from_parent();
        guidelayer_.reset();
    }
}

bool KzNewGuideController::is_force_guide() const {
    return sysopenview_ != nullptr || guidelayer_ != nullptr;
}

// ---- unlock triggers ----

void KzNewGuideController::open_or_cache(const std::string& key) {
    // A town whose HUD does not exist yet is treated like no town: the key waits. The cache is a
    // set, so a key triggered twice before the next HUD is opened once.
    auto ui = kz_in_town() ? hud() : nullptr;
    if (!ui) {
        open_cache_.insert(key);
        return;
    }
    open_system(ui.get(), key);
}

void KzNewGuideController::levelup_and_opensys() {
    auto mng = players();
    const auto& own = mng ? mng->get_player_owner_model() : nullptr;
    if (!own) return;
    // A missing level counts as 0. Rows match by equality, so a call at level 12 opens the rows of
    // 12 and leaves those of 11 alone.
    const int64_t level = own->level_.value_or(0);
    for (const auto& [key, row] : propSystemOpen())
        if (row.is_level() && row.value == level) open_or_cache(key);
}

void KzNewGuideController::questcomplete_and_opensys() {
    auto mng = players();
    const auto& own = mng ? mng->get_player_owner_model() : nullptr;
    if (!own) return;
    const int64_t finished = own->max_finish_main_task_id_.value_or(0);
    for (const auto& [key, row] : propSystemOpen())
        if (row.is_quest() && row.value == finished) open_or_cache(key);
}

std::optional<bool> KzNewGuideController::questaccept_and_opensys(int quest_id) {
    // Outside a town the loop runs on and caches every matching key. The answer is then nothing,
    // the same as when no row matched, so a caller cannot tell these two apart.
    const bool town = kz_in_town() && hud();
    for (const auto& [key, row] : propSystemOpen()) {
        if (!row.is_questaccept() || row.value != quest_id) continue;
        if (town) {
            open_system(hud().get(), key);
            return true;
        }
        open_cache_.insert(key);
    }
    return std::nullopt;
}

void KzNewGuideController::new_create_open_skill() {
    auto mng = players();
    const auto& own = mng ? mng->get_player_owner_model() : nullptr;
    const auto* row = system_open_row("skill");
    if (!own || !own->is_new_create() || !row || row->value) return;
    // The mark is written on the row itself and not in this controller, so a second call stops at
    // the test above, and release() and destroy() do not undo it.
    row->value = 1;
    auto ui = hud();
    open_system(ui.get(), "skill");
}

// ---- the HUD ----

void KzNewGuideController::open_cache_sys(KzLayerUI& uilayer) {
    // Copied and cleared before the first key is opened, so a key cached during the loop stays for
    // the next HUD and does not change the set being walked.
    const auto waiting = open_cache_;
    open_cache_.clear();
    for (const auto& key : waiting) open_system(&uilayer, key);
    // A copy again, because the loop erases from the map and create_note_layer inserts into it.
    // Taken after the openings, it also covers notes they just made. A key without a button on
    // this HUD loses its note here.
    const auto notes = note_layer_array_;
    for (const auto& [key, note] : notes) {
        if (note) note->remove_from_parent();
        note_layer_array_.erase(key);
        auto found = find_ui_button(uilayer, key);
        auto button = found ? found->bar->button(key) : nullptr;
        if (button) create_note_layer(key, centre_of(*button));
    }
}

std::optional<KzNewGuideController::UIButton> KzNewGuideController::find_ui_button(
    KzLayerUI& uilayer, const std::string& key) const {
    // The first match in the order bottom, top, left, right wins, and within a table the earlier
    // row. If that table has no bar on this HUD the search ends with nothing; later tables are not
    // tried.
    for (const KzUIButtonTable* table :
         {&g_bottom_ui_systems(), &g_top_ui_systems(), &g_left_ui_systems(), &g_right_ui_systems()}) {
        for (const auto& row : *table) {
            if (row.open_data != key) continue;
            KzUISystemBar* bar = uilayer.bar_of(table);
            if (!bar) return std::nullopt;
            return UIButton{&row, table, bar};
        }
    }
    return std::nullopt;
}

void KzNewGuideController::apply_guide_view(const KzSystemOpenRow& row, const char* which) {
    // The flag belongs to the window class that filed it, and is written through the pointer. An
    // empty or unfiled class name leaves a log line, and the unlock goes on.
    if (auto* flag = guide_view_flag(row.guideView)) {
        *flag = row.guideFlag;
        return;
    }
    log_guide(std::string("open_system, the ") + which + " guideView is nil !");
}

void KzNewGuideController::open_system(KzLayerUI* uilayer, const std::string& key) {
    const auto* row = system_open_row(key);
    if (!row) return;
    // A key with a button row and bar of its own gets the pop-up and the flight. Any other key is
    // shown on its parent's button further down, without either.
    auto found = uilayer ? find_ui_button(*uilayer, key) : std::nullopt;
    if (found) {
        apply_guide_view(*row, "frist");
        auto view = std::make_shared<KzSysOpenView>();
        view->set_open_sys(*found->row, row->desc);
        // The pop-up may close after the HUD is gone, so the callback holds the HUD weakly and
        // gives up if it cannot lock it.
        const std::weak_ptr<KzLayerUI> weak_ui =
            std::static_pointer_cast<KzLayerUI>(uilayer->shared_from_this());
        // Points into one of the button tables, not into the HUD, so it stays valid without the
        // HUD as long as the table is not changed.
        const KzUIButtonRow* button_row = found->row;
        // Used only to compare addresses: a pop-up that closes late must not clear the member once
        // a newer one is stored there. Capturing the shared pointer instead would make the view
        // own itself through its callback.
        KzSysOpenView* shown = view.get();
        view->set_close_callback([weak = weak_from_this(), weak_ui, button_row, shown] {
            auto self = weak.lock();
            if (!self) return;
            if (self->sysopenview_.get() == shown) self->sysopenview_.reset();
            auto ui = weak_ui.lock();
            if (!ui) return;
            // The bar is looked up afresh, since a bar pointer taken before the pop-up opened
            // could be stale by now.
            auto again = self->find_ui_button(*ui, button_row->open_data);
            if (again) self->fly_to_bar(weak_ui, *button_row, *again->bar);
        });
        sysopenview_ = view;
        view->show();
        lock_ui();
        return;
    }
    // From here the key has no button to fly to. Without a parent key or a HUD there is nothing to
    // mark, and the call ends with no flag set.
    if (row->parent.empty() || !uilayer) return;
    auto parent = find_ui_button(*uilayer, row->parent);
    auto button = parent ? parent->bar->button(row->parent) : nullptr;
    if (!button) return;
    apply_guide_view(*row, "second");
    if (row->guideType == 1) {
        // The button's centre is read after this call, so if it moves the button, the ring is
        // placed at the new position.
        if (parent->bar == uilayer->bottom_ui_button_.get()) uilayer->update_bottomui_position(true);
        // With the UI lock already held no ring is made, but the button is wrapped all the same,
        // so its tap still runs close_guide_layer and clears both locks.
        if (!get_uilock()) create_guide_layer(centre_of(*button));
        wrap_button(button);
        lock_ui();
    } else if (row->guideType == 2) {
        create_note_layer(row->parent, centre_of(*button));
        // A note is hidden while the UI lock is set, so the lock has to be cleared for the sparkle
        // to show.
        unlock_ui();
    }
}

void KzNewGuideController::fly_to_bar(std::weak_ptr<KzLayerUI> uilayer, const KzUIButtonRow& row,
                                      KzUISystemBar& bar) {
    // The HUD is alive for this whole call: the pop-up's close callback, the only caller, holds it
    // locked.
    auto ui = uilayer.lock();
    auto layers = kz_layer_mng();
    auto top = layers ? layers->get_layer(SHOW_LAYER_TOP) : nullptr;
    const LegacyPoint target = bar.get_next_position();
    if (&bar == ui->bottom_ui_button_.get()) ui->update_bottomui_position(true);
    // With no top layer there is nothing to fly across, so the button is added at once.
    if (!top) {
        landed(uilayer, row, row.open_data);
        return;
    }
    auto dim = KzSysOpenSpriteLayer::create();
    top->add_child(dim);
    auto icon = std::make_shared<KzSprite>();
    icon->set_sprite_from_frame_name(row.res);
    // The dim layer stands at the screen's lower-left point; the icon starts at the centre.
    icon->set_position(g_pos_center.x - g_pos_leftBottom.x, g_pos_center.y - g_pos_leftBottom.y);
    dim->add_child(icon);
    // One full turn every 0.25 seconds, so six turns during the 1.5 seconds of flight. It runs
    // beside the sequence below: this action changes the rotation, that one the position.
    icon->run_action(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, -360)));
    // The dim layer holds the icon, which holds the action and its callback; a shared pointer in
    // there would close the circle and keep the layer alive.
    const std::weak_ptr<KzSysOpenSpriteLayer> weak_dim = dim;
    // The flight outlasts this call, so the row is kept by address. It must be a table entry,
    // never a temporary.
    const KzUIButtonRow* landing = &row;
    // The target is a screen point and is shifted into the dim layer's space: with the lower-left
    // point at (20, 10), a target of (500, 60) becomes (480, 50). The callback lands the button
    // first and removes the dim layer after, so the dimming lasts until the button and its mark
    // are in place.
    icon->run_action(engine::Sequence::create(
        {std::make_shared<KzJumpTo>(
             kFlightSeconds, engine::Vec2(target.x - g_pos_leftBottom.x, target.y - g_pos_leftBottom.y),
             kJumpHeight),
         engine::CallFunction::create([weak = weak_from_this(), uilayer, landing, weak_dim] {
             if (auto self = weak.lock()) self->landed(uilayer, *landing, landing->open_data);
             if (auto d = weak_dim.lock()) d->remove_from_parent();
         })}));
}

void KzNewGuideController::landed(std::weak_ptr<KzLayerUI> uilayer, const KzUIButtonRow& row,
                                  const std::string& key) {
    // The scene may have changed during the flight; without the HUD or the key's bar the landing
    // does nothing.
    auto ui = uilayer.lock();
    if (!ui) return;
    auto found = find_ui_button(*ui, key);
    if (!found) return;
    // The row that flew: "人物背包" and "伙伴" share a key but fly one row each.
    auto button = found->bar->add_bottom_sys(row);
    const auto* open = system_open_row(key);
    if (!open || !button) return;
    // Unlike the parent case in open_system, the UI lock is not asked here. Only the force-guide
    // lock can still refuse the ring, and the button is wrapped even then.
    if (open->guideType == 1) {
        create_guide_layer(centre_of(*button));
        wrap_button(button);
    } else if (open->guideType == 2) {
        create_note_layer(key, centre_of(*button));
        unlock_ui();
    }
}

void KzNewGuideController::wrap_button(const std::shared_ptr<KzButton>& button) {
    auto previous = button->callback_func_;
    // The guide closes before the old tap function runs. In the other order, closing would clear
    // the UI lock that a window opened by the tap had just set. The wrapper stays on the button
    // after the first tap.
    button->callback_func_ = [weak = weak_from_this(), previous] {
        if (auto self = weak.lock()) self->close_guide_layer();
        if (previous) previous();
    };
}

// ---- guide and note layers ----

void KzNewGuideController::create_guide_layer(const LegacyPoint& pos) {
    // A refused call leaves both locks and any shown layer as they are.
    if (force_guide_lock_) return;
    if (guidelayer_) guidelayer_->remove_from_parent();
    guidelayer_.reset();
    auto scene = kz_current_scene();
    if (!scene) return;
    guidelayer_ = KzGuideLayer::create();
    guidelayer_->set_guide_position(pos);
    scene->add_child(guidelayer_, SHOW_LAYER_GUIDE);
    // Set only once the layer is in the scene: with no scene the function has already returned, so
    // it does not lock the UI without a ring to tap.
    lock_ui();
}

void KzNewGuideController::close_guide_layer() {
    if (guidelayer_) guidelayer_->remove_from_parent();
    guidelayer_.reset();
    // Both locks are cleared even when no layer was shown, which a wrapped button relies on if its
    // ring was refused or skipped.
    unlock_ui();
    unlock_force_guide();
}

void KzNewGuideController::update_guide_layer(const LegacyPoint& pos) {
    if (guidelayer_) guidelayer_->set_guide_position(pos);
}

void KzNewGuideController::create_note_layer(const std::string& key, const LegacyPoint& pos) {
    // Keeps one note per key. Assigning over the old entry alone would leave the old note in its
    // scene.
    remove_note_layer(key);
    auto scene = kz_current_scene();
    auto note = KzNoteLayer::create(pos);
    if (scene) scene->add_child(note, SHOW_LAYER_VIEW);
    // Recorded even when there is no scene to show it in, so open_cache_sys can rebuild it on the
    // next town HUD.
    note_layer_array_[key] = note;
}

void KzNewGuideController::remove_note_layer(const std::string& key) {
    auto it = note_layer_array_.find(key);
    if (it == note_layer_array_.end()) return;
    if (it->second) it->second->remove_from_parent();
    note_layer_array_.erase(it);
}

// ---- battle guides ----

void KzNewGuideController::set_pad_guide(std::shared_ptr<KzNode> guide, std::function<void()> callback) {
    pad_guide_ = std::move(guide);
    pad_guide_callback_ = std::move(callback);
}

namespace {

const char* const kSkillButtons[] = {"skill1", "skill2", "skill3", "skill4"};

void set_touch(UILayer& gamepad, const char* name, bool flag) {
    // A name the gamepad has no control for is passed over.
    if (auto control = gamepad.field(name)) control->set_touch_enabled(flag);
}

// The screen point of a point of the control's own space (from its lower-left corner); the
// origin without an engine node.
LegacyPoint world_of(const UIControl& control, double x, double y) {
    if (!control.core_) return {};
    const auto w = control.core_->convertToWorldSpace(engine::Vec2(x, y));
    return LegacyPoint{w.x, w.y};
}

}  // namespace

void KzNewGuideController::create_gamepad_guide(std::function<void()> callback,
                                                const std::shared_ptr<UILayer>& gamepad) {
    if (!gamepad) return;
    auto wheel = gamepad->field_as<UILayer>("wheel");
    auto pad = wheel ? wheel->field("pad") : nullptr;
    LegacyPoint at{};
    if (pad && pad->core_) {
        // The centre in the pad's own space: a pad of 120 by 120 gives (60, 60). Without a pad or
        // its engine node the guide starts at the origin.
        const auto& size = pad->core_->getContentSize();
        at = world_of(*pad, size.width / 2, size.height / 2);
    }
    auto guide = KzGamePadGuide::create(at);
    guide->config_guide();
    // Over the battle screen, whose stage stands at STAGE_Z_ORDER of the battle scene.
    if (auto scene = kz_current_scene())
        scene->add_child(guide, KzBattleField::STAGE_Z_ORDER + SHOW_LAYER_GUIDE);
    set_pad_guide(guide, std::move(callback));
    // Held weakly, so the guide does not keep the battle's gamepad alive; each later step locks it
    // and stops if it is gone.
    pad_guide_gamepad_ = gamepad;

    // Only the wheel is left for the first step. pad_guide_handle gives the attack button back,
    // and normal_attack_guide_handle the four skills.
    set_touch(*gamepad, "normal_attack", false);
    for (const char* name : kSkillButtons) set_touch(*gamepad, name, false);
    if (wheel) {
        // The handler is kept in a member because the same one has to be passed to remove_listener
        // later.
        pad_guide_listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { pad_guide_handle(); });
        wheel->add_listener(KzBattleGamepadWheel::EVENT_BEGIN_CHANGE, pad_guide_listener_);
    }
}

void KzNewGuideController::pad_guide_handle() {
    auto gamepad = pad_guide_gamepad_.lock();
    if (!gamepad) return;
    // Removed first, so that later wheel touches do not run this step again.
    if (auto wheel = gamepad->field("wheel"))
        wheel->remove_listener(KzBattleGamepadWheel::EVENT_BEGIN_CHANGE, pad_guide_listener_);
    set_touch(*gamepad, "normal_attack", true);
    auto attack = gamepad->field("normal_attack");
    if (!attack) return;
    // The member holds a plain KzNode, and set_pad_guide accepts other kinds; those are left where
    // they are. The point (0, 0) is the attack button's lower-left corner, not its centre.
    if (auto guide = std::dynamic_pointer_cast<KzGamePadGuide>(pad_guide_))
        guide->move_to(world_of(*attack, 0, 0));
    normal_attack_listener_ =
        KzHandler([this](KzEventDispatcher*, const KzArgs&) { normal_attack_guide_handle(); });
    attack->add_listener(UIControlEvent::CLICK, normal_attack_listener_);
}

void KzNewGuideController::normal_attack_guide_handle() {
    auto gamepad = pad_guide_gamepad_.lock();
    if (!gamepad) return;
    if (auto attack = gamepad->field("normal_attack"))
        attack->remove_listener(UIControlEvent::CLICK, normal_attack_listener_);
    for (const char* name : kSkillButtons) set_touch(*gamepad, name, true);
    // Cleared before the guide is removed, because that runs the completion callback: a new guide
    // started there would store its own gamepad, and clearing afterwards would lose it.
    pad_guide_gamepad_.reset();
    remove_gamepad_guide();
}

namespace {
// The stages of the skill guide, skill 1 to 4 in turn, and the main quest from which it stops.
constexpr int kFirstSkillStage = 10101;
constexpr int64_t kSkillGuideLastQuest = 4;
}  // namespace

void KzNewGuideController::create_skill_guide(const std::shared_ptr<UILayer>& gamepad) {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    // A missing quest id counts as 0, and with no player model the test is skipped, so in both
    // cases the guide is shown.
    if (own && own->max_finish_main_task_id_.value_or(0) >= kSkillGuideLastQuest) return;
    auto guide = KzGamePadGuide::create({0, 0});
    guide->do_click_guide();
    if (auto scene = kz_current_scene())
        scene->add_child(guide, KzBattleField::STAGE_Z_ORDER + SHOW_LAYER_GUIDE);
    // The first battle's completion stays stored: the battle's end calls it again harmlessly.
    if (pad_guide_) pad_guide_->remove_from_parent();
    // Assigned directly because set_pad_guide would also replace the stored callback.
    pad_guide_ = guide;

    const int stage = kz_current_scene_id();
    // Stage 10103 gives 3 and so the button "skill3" at index 2. Stages 10100 and 10105 give 0 and
    // 5, and the return below leaves the guide on screen without a target or listener.
    const int skill = stage - kFirstSkillStage + 1;
    if (!gamepad || skill < 1 || skill > 4) return;
    auto button = gamepad->field(kSkillButtons[skill - 1]);
    if (!button) return;
    guide->move_to(world_of(*button, 0, 0));
    pad_guide_gamepad_ = gamepad;
    skill_guide_listener_ =
        KzHandler([this, skill](KzEventDispatcher*, const KzArgs&) { skill_guide_handle(skill); });
    button->add_listener(UIControlEvent::CLICK, skill_guide_listener_);
}

void KzNewGuideController::skill_guide_handle(int skill) {
    // The index is not checked here: skill must be 1 to 4, which create_skill_guide ensures before
    // it adds the listener. With the gamepad gone, only the guide is removed.
    if (auto gamepad = pad_guide_gamepad_.lock())
        if (auto button = gamepad->field(kSkillButtons[skill - 1]))
            button->remove_listener(UIControlEvent::CLICK, skill_guide_listener_);
    pad_guide_gamepad_.reset();
    remove_gamepad_guide();
}

void KzNewGuideController::remove_gamepad_guide() {
    if (pad_guide_) {
        pad_guide_->remove_from_parent();
        pad_guide_.reset();
    }
    // Called through a copy, since the callback may store another one by set_pad_guide and would
    // otherwise destroy the function that is running. It runs after the old guide is cleared, and
    // also when no guide was shown.
    if (auto callback = pad_guide_callback_) callback();
}

// ---- primed windows ----

void KzNewGuideController::file_guide_view(const std::string& class_name, nlohmann::json* flag) {
    // Filing a name again replaces its pointer. The flag must live as long as unlocks can look it
    // up.
    guide_views()[class_name] = flag;
}

nlohmann::json* KzNewGuideController::guide_view_flag(const std::string& class_name) {
    // Callers get null alike for a row without a window, a class that was never filed and a null
    // that was filed.
    if (class_name.empty()) return nullptr;
    auto it = guide_views().find(class_name);
    return it == guide_views().end() ? nullptr : it->second;
}

// ---- session hooks ----

void KzNewGuideController::release() {
    // Takes down what is on screen and clears both locks, but keeps the waiting keys and the
    // notes, so they survive a change of scene. The pop-up is removed without close(), so no
    // flight is started from here.
    if (guidelayer_) guidelayer_->remove_from_parent();
    guidelayer_.reset();
    if (sysopenview_) sysopenview_->remove_from_parent();
    sysopenview_.reset();
    if (pad_guide_) pad_guide_->remove_from_parent();
    pad_guide_.reset();
    ui_guide_lock_ = false;
    force_guide_lock_ = false;
}

void KzNewGuideController::destroy() {
    release();
    // These two collections outlive release() and are dropped only here.
    open_cache_.clear();
    for (auto& [key, note] : note_layer_array_)
        if (note) note->remove_from_parent();
    note_layer_array_.clear();
}

namespace {

// The value itself is not used; its initializer runs at program start and files the class under
// the name that kz_new_guide asks for.
const bool filed = [] {
    KzSession::file_member<KzNewGuideController>(KzNewGuideController::MEMBER);
    return true;
}();

}  // namespace

namespace {

// The toolkit's hold on the interface reaches the session's tutorial.
class KzSessionGuideLock final : public KzUiLock {
public:
    void lock_ui() override {
        // Looked up on every call, because this object is static while the controller belongs to
        // one login. Without a controller the call does nothing.
        if (auto guide = kz_new_guide()) guide->lock_ui();
    }
    void unlock_ui() override {
        if (auto guide = kz_new_guide()) guide->unlock_ui();
    }
};

}  // namespace

void KzNewGuideController::install_services() {
    // Handed over by address, so it must outlive this call.
    static KzSessionGuideLock lock;
    KzUpcall<KzUiLock>::install(&lock);
    // Lets an unlock row whose guideView is "KzAssistView" set that window's flag through
    // apply_guide_view.
    KzNewGuideController::file_guide_view("KzAssistView", &KzAssistView::NEW_GUIDE_FLAG);
}

static KzModuleRegistrar registrar("legacy.NewGuide.KzNewGuideController", [] {
    KzNewGuideController::install_services();
    return std::any{};
});
