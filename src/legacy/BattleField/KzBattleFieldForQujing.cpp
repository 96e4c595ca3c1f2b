/*
 * Runs a battle in which the other side's fighters are driven by this client. The handlers filed
 * in the constructor adjust each model as it is parsed and each role as it is created, and the
 * changed task table starts AI on player fighters instead of monsters. Settlement and the back
 * button both end in send_result, whose packet is built from game_state_ at the moment of sending,
 * so the state has to be set first.
 */
#include "src/legacy/BattleField/KzBattleFieldForQujing.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Qujing/KzQujingController.hpp"

KzBattleFieldForQujing::KzBattleFieldForQujing(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleField(scene, std::move(bundle)) {
    using T = KzBattleFieldTask;
    // The argument is checked for both type and null, so an event carrying something else is
    // ignored.
    on_parse_ = KzHandler([this](KzEventDispatcher*, const KzArgs& v) {
        if (const auto* m = kz_arg<std::shared_ptr<KzAttackerModel>>(v, 0); m && *m) on_parse(**m);
    });
    on_create_player_ = KzHandler([this](KzEventDispatcher*, const KzArgs& v) {
        if (const auto* r = kz_arg<std::shared_ptr<KzBattleRole>>(v, 0); r && *r) on_create_player(*r);
    });
    add_listener(KzBattleFieldEvent::ON_PARSE, on_parse_);
    add_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, on_create_player_);
    // Wave flows still name this step; KzBFTBuiltFlow leaves out a step for which instantiate_task
    // answers nothing.
    task_classes_.erase(T::CREATE_MONSTER);
    // The base step works through new_monsters_, which nothing fills here without CREATE_MONSTER.
    // The cast holds because this entry sits in the task table of this very object.
    task_classes_[T::START_AI] = [] {
        return std::make_shared<KzBFTInstant>(
            [](KzBattleField& field) { static_cast<KzBattleFieldForQujing&>(field).start_ai(); });
    };
}

KzBattleFieldForQujing::~KzBattleFieldForQujing() {
    destroy();
}

void KzBattleFieldForQujing::destroy() {
    // Reached from the destructor as well as from an explicit call; the flag makes the second run
    // do nothing.
    if (destroyed_qujing_) return;
    destroyed_qujing_ = true;
    remove_listener(KzBattleFieldEvent::ON_PARSE, on_parse_);
    remove_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, on_create_player_);
    KzBattleField::destroy();
}

int64_t KzBattleFieldForQujing::target_pid() const {
    // The answer is 0 when there is no controller.
    auto controller = kz_qujing_controller();
    return controller ? controller->target_pid_ : 0;
}

void KzBattleFieldForQujing::on_parse(KzAttackerModel& model) {
    // Current and maximum points are scaled together, so the hp rate stays as it was: 80 of 100
    // becomes 240 of 300.
    model.set_hp(model.get_hp() * HP_FACTOR);
    model.set_max_hp(model.get_max_hp() * HP_FACTOR);
    const auto& scene = prop_scene();
    const double floor = static_cast<double>(scene.tile_width * scene.grid_width);
    if (model.is_player()) {
        model.set_face(-1);
    } else {
        model.set_face(1);
        // KzBFTCreatePlayer places the role from this value later. With a floor 1000 wide, a start
        // at 200 becomes 800.
        model.set_born_x(floor - model.get_born_x());
    }
}

void KzBattleFieldForQujing::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    // KzBFTCreatePlayer calls set_owner before it dispatches the event, so the own fighter is
    // already recognisable here.
    if (role != owner_role_ && !(role->get_model() && role->get_model()->is_player())) {
        role->add_name();
        update_enemy_hp_display(role);
    }
    // send_hp drops hits whose attacker is not local, so the AI-driven fighters need this too for
    // their hits to be reported.
    register_local_role(role);
}

void KzBattleFieldForQujing::start_ai() {
    // Without an owner role the id is -1, which passes over no fighter with an ordinary id.
    const int64_t own = owner_role_ && owner_role_->get_model() ? owner_role_->get_model()->get_player_id() : -1;
    for (const auto& entry : model_->players_)
        for (const auto& m : entry.models_) {
            if (m->get_player_id() == own) continue;
            auto role = find_role(m->get_oid());
            // A model whose role is no longer found is passed over.
            if (!role) continue;
            auto ai = std::make_shared<KzAI>(role->get_ai_view());
            role->set_ai(ai);
            ai->start();
        }
}

// Called by on_enter_stage after the packet's room count is stored, so these values win over it.
// With room 1 of 1 and wave 1 of 1 the first and final tests all hold: the count-down runs, and
// ROOM_END completes at once.
void KzBattleFieldForQujing::add_next_room() {
    auto& m = *model_;
    m.max_room_ = 1;
    m.current_room_ = 1;
    m.max_wave_ = 1;
    m.current_wave_ = 1;
}

namespace {
// Stops and discards a flow of the field.
void discard(std::shared_ptr<KzBattleFieldTaskFlow>& flow) {
    // The member is emptied before the flow is stopped, so code reached from stop or destroy finds
    // no flow there, while the local pointer keeps the flow alive until both are done.
    if (auto keep = std::move(flow)) {
        keep->stop();
        keep->destroy();
    }
}
}  // namespace

void KzBattleFieldForQujing::enter_settlement() {
    discard(end_task_flow_);
    send_result();
}

korin::Packet KzBattleFieldForQujing::pass_packet() const {
    // Narrowed once, so the field written and the digest cover the same 32-bit value.
    const auto target = static_cast<uint32_t>(target_pid());
    // Anything but WIN counts as 0, a battle that ran out of time included.
    const uint32_t flag = game_state_ == KzBattleFieldState::WIN ? 1 : 0;
    korin::Packet packet(PT_STAGE_PASS);
    KzStageResult::write_head(packet, static_cast<uint32_t>(scene_id_));
    packet.writeUint(target);
    packet.writeUint(flag);
    packet.writeString(KzStageResult::digest_of(target, flag));
    return packet;
}

void KzBattleFieldForQujing::send_result() {
    if (auto layers = kz_layer_mng()) layers->set_wait();
    // The login controller may hold this closure longer than the field lives, so the life token is
    // tested before any member is read through this. The packet is built inside, so a repeated
    // send reads the state afresh.
    auto send = [this, life = life_token()]() -> std::optional<bool> {
        if (life.expired() || destroyed_qujing_ || !socket_) return false;
        return socket_->send_msg(pass_packet());
    };
    if (auto login = kz_login_controller())
        login->register_recon_func(send, true);
    else
        send();
}

void KzBattleFieldForQujing::back_button_handler(KzEventDispatcher*, const KzArgs&) {
    // The battle flow goes first, so none of its steps runs on into the settlement. LOSE must be
    // set before send_result, because pass_packet derives the flag from it.
    discard(task_flow_);
    discard(end_task_flow_);
    game_state_ = KzBattleFieldState::LOSE;
    send_result();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForQujing", [] {
    // The name must match the entry at index 10 of the field manager's class table, or get finds
    // no maker for that type.
    KzBattleFieldMng::file_class("KzBattleFieldForQujing", [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
        return std::make_shared<KzBattleFieldForQujing>(scene, std::move(b));
    });
    return std::any{};
});
