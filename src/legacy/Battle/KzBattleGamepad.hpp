#pragma once
// The player's control of the own fighter in battle, bound to the control tree of the
// layout "gamepad": the wheel, the normal-attack and jump buttons, four skill buttons and,
// on hosts without the channel SDK, the keyboard. Touches and keys become the owner role's
// commands, handed to the role's own sender, so a local and a lockstep battle see the same
// commands; the gamepad never moves the role itself.
//
// Keys: D / A / W / S or the arrows for the wheel (right, left, up, down; two axes held
// give the diagonal), J normal attack, K jump, U I O L the four skills.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "src/legacy/Core/KzEventDispatcher.hpp"

namespace engine {
class KeypadListener;
enum class KeyCode;
}  // namespace engine
class UILayer;
class UIControl;
class KzBattleRole;
class KzBattleGamepadWeapon;

class KzBattleGamepad : public KzMethodOwner {
public:
    static constexpr const char* EVENT_BEGIN_CHANGE = "begin_change";
    static constexpr const char* EVENT_CHANGING = "changing";
    static constexpr const char* EVENT_END_CHANGE = "end_change";
    static const char* const EVENT_CREATION_COMPLETE;
    static const char* const EVENT_CLICK;
    // Normal attacks closer than this after the last one sent are dropped, game ms.
    static constexpr double ATTACK_THROTTLE_MS = 180;
    // The opacity the wheel and the buttons are drawn at, as touch controls are: a fighter
    // under one still shows through it.
    static constexpr uint8_t CONTROL_OPACITY = 128;

    explicit KzBattleGamepad(std::shared_ptr<UILayer> layout);
    ~KzBattleGamepad() override;

    // The owner's skills go to the skill buttons; nullptr forgets the owner.
    void set_owner(const std::shared_ptr<KzBattleRole>& role);
    std::shared_ptr<KzBattleRole> get_owner() const { return role_.lock(); }
    // Once only; removes the keyboard listener.
    void destroy();

    // Click handlers, bound by name from the layout.
    void normal_attack_handler(KzEventDispatcher* target, const KzArgs& values);
    void jump_attack_handler(KzEventDispatcher* target, const KzArgs& values);
    void launch_skill_handler(KzEventDispatcher* target, const KzArgs& values);
    // Wheel listeners.
    void begin_change_handler(int dir, double degree);
    void changing_handler(int dir, double degree);
    void end_change_handler();

    // Senders; silent without an owner.
    void send_move_start(int dir, double degree);
    void send_move_change(int dir, double degree);
    void send_move_end();
    void send_normal_attack_cmd();
    void send_jump_cmd();
    void send_launch_skill_cmd(int symbol);

    // Keyboard callbacks.
    void onKeyPressed(engine::KeyCode key);
    void onKeyRelease(engine::KeyCode key);

    std::shared_ptr<UILayer> layout_;
    std::weak_ptr<KzBattleRole> role_;
    std::map<int, std::shared_ptr<KzBattleGamepadWeapon>> buttons_;
    double last_attack_time_ = -1;  // game ms of the last sent normal attack
    // (horizontal key, vertical key) -> direction; keys are "D", "A", "W", "S" or "".
    std::map<std::pair<std::string, std::string>, int> key_dirs_;
    std::string horizontal_key_;
    std::string vertical_key_;
    bool key_is_pressed_ = false;
    std::shared_ptr<engine::KeypadListener> key_listener_;

protected:
    KzMethod find_class_method(const std::string& name) override;

private:
    void send(const std::string& call_name, const std::vector<std::string>& args = {});
    void raise_click();
    void remove_owner_hook();

    bool destroyed_ = false;
    KzHandler begin_change_, changing_, end_change_;
};
