/*
 * Turns the on-screen wheel, the attack and skill buttons and, where no SDK is present, the
 * keyboard into battle commands for one role. Input reaches a handler, the handler calls a send_
 * method, and all of these end in send(), which passes the command name and text arguments to the
 * role's sender. The pad itself moves nothing and only holds its role weakly. set_owner() must
 * have run before any command can leave, and it also fills the skill buttons and gives the role a
 * hook back to them.
 */
#include "src/legacy/Battle/KzBattleGamepad.hpp"

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputDispatcher.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleGamepadButton.hpp"
#include "src/legacy/Battle/KzBattleGamepadWeapon.hpp"
#include "src/legacy/Battle/KzBattleGamepadWheel.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleSender.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIControlStyle.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

const char* const KzBattleGamepad::EVENT_CREATION_COMPLETE = UIControlEvent::CREATION_COMPLETE;
const char* const KzBattleGamepad::EVENT_CLICK = UIControlEvent::CLICK;

namespace {

// find_class_method looks here first and then in the base, so a handler's name must match its
// entry in this table.
const KzMethodTable<KzBattleGamepad> methods = {
    {"normal_attack_handler", &KzBattleGamepad::normal_attack_handler},
    {"jump_attack_handler", &KzBattleGamepad::jump_attack_handler},
    {"launch_skill_handler", &KzBattleGamepad::launch_skill_handler},
};

// The direction keys of the keyboard: the arrows stand for D, A, W and S.
std::string direction_key(engine::KeyCode key) {
    using K = engine::KeyCode;
    switch (key) {
        case K::D:
        case K::ArrowRight:
            return "D";
        case K::A:
        case K::ArrowLeft:
            return "A";
        case K::W:
        case K::ArrowUp:
            return "W";
        case K::S:
        case K::ArrowDown:
            return "S";
        // Empty marks a key that is no direction, which both key handlers test for.
        default:
            return "";
    }
}

// Lets the node pass its opacity on to everything under it.
void draw_through(engine::Node& node) {
    node.setCascadeOpacityEnabled(true);
    for (const auto& child : node.getChildren()) draw_through(*child);
}

}  // namespace

KzBattleGamepad::KzBattleGamepad(std::shared_ptr<UILayer> layout) : layout_(std::move(layout)) {
    // Without a layout the pad gets no keyboard listener either.
    if (!layout_) return;
    layout_->bind_event_handler(this, true);

    if (auto wheel = layout_->field_as<KzBattleGamepadWheel>("wheel")) {
        wheel->activate();
        // The wheel's events carry (direction, degree).
        const auto direction = [](const KzArgs& v) {
            const int* dir = kz_arg<int>(v, 0);
            const double* degree = kz_arg<double>(v, 1);
            // Missing arguments fall back to direction 1 and degree -1, the degree that the
            // keyboard sends as well.
            return std::pair<int, double>(dir ? *dir : 1, degree ? *degree : -1);
        };
        begin_change_ = KzHandler([this, direction](KzEventDispatcher*, const KzArgs& v) {
            const auto [dir, degree] = direction(v);
            begin_change_handler(dir, degree);
        });
        changing_ = KzHandler([this, direction](KzEventDispatcher*, const KzArgs& v) {
            const auto [dir, degree] = direction(v);
            changing_handler(dir, degree);
        });
        end_change_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { end_change_handler(); });
        wheel->add_listener(EVENT_BEGIN_CHANGE, begin_change_, this);
        wheel->add_listener(EVENT_CHANGING, changing_, this);
        wheel->add_listener(EVENT_END_CHANGE, end_change_, this);
    }
    for (const char* name : {"normal_attack", "jump_attack"})
        if (auto button = layout_->field(name)) button->set_style(UIControlStyle::Scale());
    // Half-transparent from the layer down: every picture of the wheel and the buttons, and
    // those they put up later (the skill icons), takes the layer's opacity.
    if (layout_->core_) {
        draw_through(*layout_->core_);
        layout_->core_->setOpacity(CONTROL_OPACITY);
    }
    // First pictures for the four slots; set_owner() replaces them for the skills the role has.
    for (int i = 1; i <= 4; ++i)
        if (auto button = layout_->field_as<KzBattleGamepadWeapon>("skill" + std::to_string(i)))
            button->set_icon("icon_skill_0_" + std::to_string(i));

    // is_loaded() is tested first, so platform() is not asked before the compatibility layer is
    // there.
    const bool has_sdk = LegacyCompat::is_loaded() && platform().has_sdk;
    if (!has_sdk) {
        key_listener_ = engine::KeypadListener::create();
        // The listener is held by the event dispatcher as well, so its callbacks test this token
        // before they touch the pad.
        const auto alive = life_token();
        key_listener_->onKeyPressed = [this, alive](engine::KeyCode key) {
            if (!alive.expired()) onKeyPressed(key);
        };
        key_listener_->onKeyReleased = [this, alive](engine::KeyCode key) {
            if (!alive.expired()) onKeyRelease(key);
        };
        engine::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(key_listener_, 1);
        // Directions count counterclockwise in eighths from 1 for right: up is 3, left 5, down 7.
        // The pair of two empty keys has no entry, as it means no movement.
        key_dirs_ = {{{"D", ""}, 1}, {{"D", "W"}, 2}, {{"", "W"}, 3}, {{"A", "W"}, 4},
                     {{"A", ""}, 5}, {{"A", "S"}, 6}, {{"", "S"}, 7}, {{"D", "S"}, 8}};
    }
}

KzBattleGamepad::~KzBattleGamepad() {
    destroy();
}

void KzBattleGamepad::destroy() {
    if (destroyed_) return;
    // Set first, so the destructor does nothing more after an explicit destroy().
    destroyed_ = true;
    if (key_listener_) {
        engine::Director::instance().getEventDispatcher().removeEventListener(key_listener_.get());
        key_listener_.reset();
    }
    // Needs role_ to find the hook, so it comes before the reset.
    remove_owner_hook();
    role_.reset();
}

KzMethod KzBattleGamepad::find_class_method(const std::string& name) {
    if (auto m = methods.bind(this, name)) return m;
    return KzMethodOwner::find_class_method(name);
}

// ---- owner ----

void KzBattleGamepad::remove_owner_hook() {
    // A role that is already gone took its hook with it.
    if (auto role = role_.lock()) role->flush_launch_skill = nullptr;
}

void KzBattleGamepad::set_owner(const std::shared_ptr<KzBattleRole>& role) {
    // The former role must lose its hook before role_ is overwritten, or it would go on flushing
    // this pad's buttons.
    remove_owner_hook();
    role_.reset();
    // A null role just detaches the pad, and send() then drops every command.
    if (!role) return;
    role_ = role;
    const auto alive = life_token();
    // Lets the role flush the button of one skill by symbol; a symbol without a button is ignored.
    // The role may outlive the pad, hence the token.
    role->flush_launch_skill = [this, alive](int symbol) {
        if (alive.expired()) return;
        auto it = buttons_.find(symbol);
        if (it != buttons_.end() && it->second) it->second->flush();
    };
    if (!layout_) return;
    KzAttackerModel* model = role->get_model();
    for (const auto& [symbol, skill] : role->get_skills()) {
        if (!skill || !skill->is_main_magic_skill()) continue;
        // A role without a model is looked up with level 0 and job 0.
        const int64_t level = model ? model->get_skill_level(symbol) : 0;
        const int64_t job = model ? model->get_sn() : 0;
        const auto prop = KzUtil::get_skill_prop(job, symbol, level);
        if (!prop) {
            trace("prop skill not exist");
            return;
        }
        // The symbol gives the slot: 310 % 300 = 10, and 10 / 10 = 1, so it goes to skill1, while
        // 340 goes to skill4.
        auto button = layout_->field_as<KzBattleGamepadWeapon>("skill" + std::to_string((symbol % 300) / 10));
        if (!button) continue;
        // launch_skill_handler reads the symbol back from the button, so a button without one
        // sends nothing.
        button->symbol_ = symbol;
        button->set_icon(skill->get_config().icon);
        button->set_cooldown(prop->CD);
        button->activate();
        button->set_visible(true);
        // The flush hook above finds the button through this map.
        buttons_[symbol] = button;
    }
}

// ---- handlers ----

void KzBattleGamepad::raise_click() {
    // Raised on the layout, so listeners there hear of a press whichever control it came from.
    if (layout_) layout_->dispatch_event(EVENT_CLICK);
}

void KzBattleGamepad::normal_attack_handler(KzEventDispatcher*, const KzArgs&) {
    raise_click();
    send_normal_attack_cmd();
}

void KzBattleGamepad::jump_attack_handler(KzEventDispatcher*, const KzArgs&) {
    raise_click();
    send_jump_cmd();
}

void KzBattleGamepad::launch_skill_handler(KzEventDispatcher* target, const KzArgs&) {
    raise_click();
    auto* button = dynamic_cast<KzBattleGamepadWeapon*>(target);
    // A press on a locked button sends no command, although its click has already been raised.
    if (!button || button->lock_) return;
    button->lock(1);
    if (button->symbol_) send_launch_skill_cmd(*button->symbol_);
}

void KzBattleGamepad::begin_change_handler(int dir, double degree) {
    // Only the start of a wheel move counts as a click; changes and the end raise none.
    raise_click();
    send_move_start(dir, degree);
}

void KzBattleGamepad::changing_handler(int dir, double degree) {
    send_move_change(dir, degree);
}

void KzBattleGamepad::end_change_handler() {
    send_move_end();
}

// ---- senders ----

void KzBattleGamepad::send(const std::string& call_name, const std::vector<std::string>& args) {
    auto role = role_.lock();
    // A command is dropped without notice when the role is gone or has no sender or no object id.
    if (!role || !role->get_sender() || !role->get_oid()) return;
    role->get_sender()->send(*role->get_oid(), call_name, args);
}

void KzBattleGamepad::send_move_start(int dir, double degree) {
    send("move_start", {std::to_string(dir), KzBattleCommandMng::arg(degree)});
}

void KzBattleGamepad::send_move_change(int dir, double degree) {
    send("move_change", {std::to_string(dir), KzBattleCommandMng::arg(degree)});
}

void KzBattleGamepad::send_move_end() {
    send("move_end");
}

void KzBattleGamepad::send_normal_attack_cmd() {
    // Tested before the clock, so a press without a role does not start the throttle.
    if (role_.expired()) return;
    const double now = os::millisecond();
    // A press exactly ATTACK_THROTTLE_MS after the last one is still dropped. A negative
    // last_attack_time_ turns the test off.
    if (now - last_attack_time_ <= ATTACK_THROTTLE_MS && last_attack_time_ >= 0) return;
    // Dropped presses do not renew the time, so fast tapping still gets one attack through per
    // interval.
    last_attack_time_ = now;
    send("normal_attack");
}

void KzBattleGamepad::send_jump_cmd() {
    send("jump");
}

void KzBattleGamepad::send_launch_skill_cmd(int symbol) {
    send("launch_skill", {std::to_string(symbol)});
}

// ---- keyboard ----

void KzBattleGamepad::onKeyPressed(engine::KeyCode key) {
    using K = engine::KeyCode;
    // J and K go through the button handlers, so they raise the same click and, for J, meet the
    // same throttle.
    if (key == K::J) {
        normal_attack_handler(layout_ ? layout_->field("normal_attack").get() : nullptr, {});
        return;
    }
    if (key == K::K) {
        jump_attack_handler(layout_ ? layout_->field("jump_attack").get() : nullptr, {});
        return;
    }
    // These symbols match the slots: U is 310 for skill1, up to L with 340 for skill4. They are
    // sent directly, without the click or the button's lock.
    const std::map<K, int> skill_keys = {{K::U, 310}, {K::I, 320}, {K::O, 330}, {K::L, 340}};
    if (auto it = skill_keys.find(key); it != skill_keys.end()) {
        send_launch_skill_cmd(it->second);
        return;
    }
    const std::string dk = direction_key(key);
    if (dk.empty()) return;
    // Each axis remembers one key, the latest: pressing D while A is held turns the role right.
    if (dk == "D" || dk == "A")
        horizontal_key_ = dk;
    else
        vertical_key_ = dk;
    auto it = key_dirs_.find({horizontal_key_, vertical_key_});
    if (it == key_dirs_.end()) return;
    // The first direction key starts the move and later ones change it. D sends move_start 1, then
    // W sends move_change 2; letting go of D sends move_change 3, and letting go of W sends
    // move_end.
    if (!key_is_pressed_) {
        key_is_pressed_ = true;
        send_move_start(it->second, -1);
    } else {
        send_move_change(it->second, -1);
    }
}

void KzBattleGamepad::onKeyRelease(engine::KeyCode key) {
    const std::string dk = direction_key(key);
    // A release with no keyboard move running is ignored, so it cannot end a move made with the
    // wheel.
    if (dk.empty() || !key_is_pressed_) return;
    // Either key of an axis empties that axis, whichever of the two is still held.
    if (dk == "D" || dk == "A")
        horizontal_key_.clear();
    else
        vertical_key_.clear();
    // Tested before the lookup, because the empty pair is not in key_dirs_ and the move would
    // never be ended.
    if (horizontal_key_.empty() && vertical_key_.empty()) {
        key_is_pressed_ = false;
        send_move_end();
        return;
    }
    auto it = key_dirs_.find({horizontal_key_, vertical_key_});
    if (it != key_dirs_.end()) send_move_change(it->second, -1);
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleGamepad", [] { return std::any{}; });
