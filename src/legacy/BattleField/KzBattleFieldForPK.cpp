/*
 * Sets up a two-player duel on the general battle field and ends it. Handlers subscribed in the
 * constructor do most of the work: one adjusts each fighter model as it is parsed, one files each
 * created player role's model under its player id, and one passes the server's drive messages to
 * the base field. The settlement then looks the opponent up among the filed models to name it in
 * the win message. The socket listener captures this object, so destroy() has to take it off
 * before the object goes.
 */
#include "src/legacy/BattleField/KzBattleFieldForPK.hpp"

#include <cmath>

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldModel.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzBattleLockstep.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Layout/UIControl.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

KzBattleFieldForPK::KzBattleFieldForPK(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleField(scene, std::move(bundle)) {
    sender_ = std::make_unique<KzBattleLockstepSender>(this);
    on_parse_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (const auto* m = kz_arg<std::shared_ptr<KzAttackerModel>>(values, 0); m && *m) on_parse(**m);
    });
    on_create_player_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (const auto* role = kz_arg<std::shared_ptr<KzBattleRole>>(values, 0)) on_create_player(*role);
    });
    add_listener(KzBattleFieldEvent::ON_PARSE, on_parse_);
    add_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, on_create_player_);
    on_drive_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0); p && *p) on_receive_driver(socket_.get(), **p);
    });
    if (socket_) socket_->add_listener(ST_BATTLE_DRIVE, on_drive_);
    using T = KzBattleFieldTask;
    task_classes_.erase(T::CREATE_MONSTER);
    task_classes_[T::SEND_READY] = [] { return std::make_shared<KzBFTLockstepReady>(false); };
}

KzBattleFieldForPK::~KzBattleFieldForPK() {
    destroy();
}

void KzBattleFieldForPK::init() {
    set_animation_interval(FRAME_INTERVAL);
    KzBattleField::init();
}

void KzBattleFieldForPK::destroy() {
    // Reached from the destructor as well as from an explicit call; the flag makes the second call
    // do nothing.
    if (destroyed_pk_) return;
    destroyed_pk_ = true;
    if (socket_ && on_drive_) socket_->remove_listener(ST_BATTLE_DRIVE, on_drive_);
    KzBattleField::destroy();
}

void KzBattleFieldForPK::on_parse(KzAttackerModel& model) {
    // Hit points and maximum are doubled together, so the fighter's share of its maximum stays
    // what the data gave.
    model.set_hp(model.get_hp() * 2);
    model.set_max_hp(model.get_max_hp() * 2);
    if (pvp_count_ == 0) {
        pvp_count_ = 1;
        model.set_face(1);
        return;
    }
    const KzSceneRecord& record = prop_scene();
    model.set_face(-1);
    // Mirrors the start place across the floor's width: with tiles 40 wide and 50 across, the
    // floor is 2000, and a fighter born at x 300 moves to 1700.
    model.set_born_x(static_cast<double>(record.tile_width * record.grid_width) - model.get_born_x());
}

void KzBattleFieldForPK::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    if (!role || role->get_partner_type() != PARTNER_TYPE_PLAYER) return;
    role->add_name();
    KzAttackerModel* model = role->get_model();
    // The enemy display belongs to the other client's fighter; the own role gets just its name and
    // its entry in the map.
    if (!model->is_player()) {
        update_enemy_hp_display(role);
        if (auto enemy = layout_field("enemy")) enemy->set_visible(true);
    }
    model_array_[model->get_player_id()] = model;
}

void KzBattleFieldForPK::add_next_room() {
    // One room of one wave, whatever the data holds.
    model_->max_room_ = 1;
    KzBattleField::add_next_room();
    // Set after the base call, so the 1 stands over whatever wave count that call leaves in the
    // model.
    model_->max_wave_ = 1;
}

void KzBattleFieldForPK::enter_settlement() {
    // The member is emptied before the flow is stopped, so code reached from stop() or destroy()
    // finds no end flow, while the local pointer keeps it alive until both calls are done.
    auto end = std::exchange(end_task_flow_, nullptr);
    if (end) {
        end->stop();
        end->destroy();
    }
    // A win leaves the stage inside send_result(), a loss does so here; in any other state nothing
    // is sent.
    if (game_state_ == KzBattleFieldState::WIN) {
        send_result();
    } else if (game_state_ == KzBattleFieldState::LOSE) {
        if (auto scenes = kz_scene_controller()) scenes->send_exit_stage();
    }
}

korin::Packet KzBattleFieldForPK::pass_packet(const KzAttackerModel& opponent) const {
    korin::Packet packet(PT_STAGE_PASS);
    KzStageResult::write_head(packet, static_cast<uint32_t>(scene_id_));
    packet.writeString(opponent.player_name_);
    return packet;
}

void KzBattleFieldForPK::send_result() {
    const int64_t own = get_owner_player_id();
    // Takes the first filed model that is not the own one and reports it once. Without such a
    // model no pass message goes out, but the stage is still left.
    for (const auto& [player, model] : model_array_) {
        if (player == own || !model) continue;
        if (socket_) socket_->send_msg(pass_packet(*model));
        break;
    }
    if (auto scenes = kz_scene_controller()) scenes->send_exit_stage();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForPK", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForPK", [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
        return std::make_shared<KzBattleFieldForPK>(scene, std::move(b));
    });
    return std::any{};
});
