/*
 * Turns a battle field into a team battle run in step with the server by swapping the sender, the
 * local sender and the logic that the field holds. init() installs these parts after the base rule
 * has set itself up, and the listener it adds passes each drive packet to the field. Hits and
 * monster commands take the other path: they go through the local sender into the field's command
 * queue, with no server round trip. on_create_player() fills the team list that both room_end()
 * and the removal of fallen roles depend on.
 */
#include "src/legacy/BattleField/KzBattleRuleForTeam.hpp"

#include <algorithm>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleAnimation.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleDriver.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleState.hpp"
#include "src/legacy/Battle/KzBattleStatePanel.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldLogic.hpp"
#include "src/legacy/BattleField/KzBattleLockstep.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"

namespace {

// Monster commands run at once on every client, stamped with the current tick.
class TeamLocalSender : public KzBattleLocalSender {
public:
    using KzBattleLocalSender::KzBattleLocalSender;
    // Without a battle field as context the command is dropped. Otherwise it is queued rather than
    // run here, with the driver's current server tick, or tick 0 while there is no driver yet, and
    // the local clock in milliseconds beside it.
    void send_command(const std::string& text) override {
        auto* field = dynamic_cast<KzBattleField*>(context_);
        if (!field) return;
        const auto& driver = field->battle_timeline_->get_driver();
        const double tick = driver ? driver->get_current_server_timestamp() : 0;
        field->command_manager_->push(tick, static_cast<double>(KzBattleUtil::millisecond()), text);
    }
};

class TeamLogic : public KzBattleFieldLogic {
public:
    using KzBattleFieldLogic::KzBattleFieldLogic;

    // Every client applies every hit itself, whoever struck it; no hit goes to the server.
    void send_hp(KzBattleRole&, KzBattleRole& victim, int64_t hurt) override {
        // The striker plays no part; only the victim's oid and the amount go out. A hit of 250
        // becomes an "update_hp" command with the text "250", which ends up in the same queue as
        // other local commands. A victim without an oid cannot be addressed, so its hit is
        // skipped.
        auto& f = *context_;
        if (!f.local_sender_ || !victim.get_oid()) return;
        f.local_sender_->send(*victim.get_oid(), "update_hp", {std::to_string(hurt)});
    }

    // A fallen teammate stays on the floor, grey and idle, out of reach of hits; it still
    // takes its player's commands. Any other role goes as usual.
    void remove_role(const std::shared_ptr<KzBattleRole>& role) override {
        auto& f = *context_;
        if (!role || !f.is_in_my_team(*role)) {
            KzBattleFieldLogic::remove_role(role);
            return;
        }
        f.collision_manager_->unregister_role(role);
        // From here on the model no longer counts as dead, so its dead flag cannot tell a fallen
        // teammate from a standing one.
        role->get_model()->set_dead(false);
        const auto gray = KzShaderMng::get_gray_shader();
        for (const auto& animation : role->rawanimates_)
            if (animation) animation->setShaderProgram(gray);
        if (role->normal_player_) role->normal_player_->set_shader(gray);
        role->set_state(KzBattleRoleState::IDLE);
        role->run_idle_action();
    }
};

}  // namespace

void KzBattleRuleForTeam::init() {
    // The base goes first, so the sender, local sender and logic assigned below are the ones that
    // stay.
    KzBattleRule::init();
    auto& f = *context_;
    f.sender_ = std::make_unique<KzBattleLockstepSender>(&f);
    f.local_sender_ = std::make_unique<TeamLocalSender>(&f);
    f.logic_ = std::make_unique<TeamLogic>(&f);
    using T = KzBattleFieldTask;
    for (const char* step : {T::DRAMA_AT_BEGIN, T::DRAMA_AT_END, T::CREATE_GUIDE}) f.task_classes_.erase(step);
    f.task_classes_[T::SEND_READY] = [] { return std::make_shared<KzBFTLockstepReady>(true); };
    // The rule may have lost its context by the time a packet arrives, hence the first check. The
    // packet is tested twice, for the argument itself and for the pointer it holds.
    skt_delegate_->add_listener(ST_BATTLE_DRIVE, KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
                                    if (!context_) return;
                                    if (auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0); p && *p)
                                        context_->on_receive_driver(context_->socket_.get(), **p);
                                }));
    f.set_animation_interval(FRAME_INTERVAL);
}

void KzBattleRuleForTeam::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    if (!context_ || !role || role->get_partner_type() != PARTNER_TYPE_PLAYER) return;
    auto& f = *context_;
    // The membership test keeps a role from being listed twice; room_end() resets and moves just
    // the roles in this list.
    if (!f.is_in_my_team(*role)) f.my_team_.push_back(role);
    role->add_name();
    if (role == f.owner_role_ || role->get_model()->is_player()) return;
    // The own fighter has already returned above, so the first teammate gets "friend1" and the
    // second "friend2". The count rises before the lookup: a third would ask for "friend3", find
    // no panel and still remain in the team list.
    friend_count_ += 1;
    auto panel = f.layout_field("friend" + std::to_string(friend_count_));
    if (!panel) return;  // the layout has two teammate panels
    role->set_state_layout(KzBattleStatePanel::of(panel));
    if (auto level = panel->field_as<UILabel>("level"))
        level->set_string(role->name_ + "  " + std::to_string(role->get_model()->get_level()) + "级");
    panel->set_visible(true);
}

void KzBattleRuleForTeam::room_end() {
    if (!context_) return;
    auto& f = *context_;
    // The game is stopped before any role is moved. The birth point is read once, so the whole
    // team starts from the same x and z, and each position is set after reset() so that it is the
    // one that stays.
    f.stop_game();
    const auto [x, z] = f.get_born_pos();
    for (const auto& role : f.my_team_) {
        role->reset();
        role->set_position(x, z);
    }
}

namespace {
// Runs during static initialization and files a factory under NAME, so each request for the rule
// builds a fresh object with friend_count_ at 0.
const bool filed = [] {
    KzBattleRule::file_rule(KzBattleRuleForTeam::NAME, [] { return std::make_shared<KzBattleRuleForTeam>(); });
    return true;
}();
const KzModuleRegistrar reg("legacy.BattleField.KzBattleRuleForTeam", [] { return std::any{}; });
}  // namespace
