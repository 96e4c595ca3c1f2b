/*
 * Carries a stage from its win to its reward view and walks the player out through the exit.
 * send_result() raises the wait and sends a freshly built pass message; the server's answer
 * arrives in on_pass(), which lifts the wait and opens the result view. walk_out() works apart
 * from this: it checks the team against the exit and, after a fade, completes the main flow's
 * room-end step. The socket handlers capture this object, so destroy() takes them off, and
 * destroyed_pass_ keeps late sends and answers from acting.
 */
#include "src/legacy/BattleField/KzBattleFieldForPass.hpp"

#include <cmath>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/BattleField/KzBattleFieldForBF.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzStageResult.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Copy/KzBattlePassView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzExiter.hpp"

namespace {

// The packet a socket listener is called with.
std::shared_ptr<korin::Packet> packet_of(const KzArgs& values) {
    auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0);
    return p ? *p : nullptr;
}

}  // namespace

KzBattleFieldForPass::KzBattleFieldForPass(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleField(scene, std::move(bundle)) {
    // The three handlers are kept as members because destroy() needs the same handler objects to
    // remove them from the socket.
    on_pass_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = packet_of(values)) on_pass(*p);
    });
    on_select_reward_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = packet_of(values)) on_select_reward(*p);
    });
    on_show_reward_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = packet_of(values)) on_show_reward(*p);
    });
    if (socket_) {
        socket_->add_listener(ST_STAGE_PASS, on_pass_);
        socket_->add_listener(ST_STAGE_SELECT_REWARD, on_select_reward_);
        socket_->add_listener(ST_STAGE_SHOW_REWARD, on_show_reward_);
    }
}

KzBattleFieldForPass::~KzBattleFieldForPass() {
    destroy();
}

void KzBattleFieldForPass::destroy() {
    // The destructor calls this too, so the flag lets the listeners and the base field be taken
    // down once.
    if (destroyed_pass_) return;
    destroyed_pass_ = true;
    if (socket_) {
        socket_->remove_listener(ST_STAGE_PASS, on_pass_);
        socket_->remove_listener(ST_STAGE_SELECT_REWARD, on_select_reward_);
        socket_->remove_listener(ST_STAGE_SHOW_REWARD, on_show_reward_);
    }
    KzBattleField::destroy();
}

korin::Packet KzBattleFieldForPass::pass_packet() const {
    auto players = kz_player_mng();
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    // A missing owner model, name or id does not stop the message: the name falls back to an empty
    // string and the id to 0.
    const std::string name = own ? own->get_player_name().value_or("") : std::string();
    const int64_t player_id = own ? own->get_player_id().value_or(0) : 0;
    const KzAttackerModel* fighter = owner_role_ ? owner_role_->get_model() : nullptr;
    const uint32_t hp_rate = fighter ? KzStageResult::hp_rate(fighter->get_hp(), fighter->get_max_hp()) : 0;
    // A fractional combo count is rounded up and a negative one becomes 0: 11.2 is sent as 12.
    const auto combos = static_cast<uint32_t>(std::max(0.0, std::ceil(max_combos_)));
    const uint32_t seconds = KzStageResult::whole_seconds(KzBattleUtil::second());

    korin::Packet packet(PT_STAGE_PASS);
    KzStageResult::write_head(packet, static_cast<uint32_t>(scene_id_));
    packet.writeUint(hp_rate);
    packet.writeUint(combos);
    packet.writeUint(seconds);
    // The digest covers the player's name and id as well, which are not written as fields of their
    // own here. The three figures are the very values written above, so fields and digest agree.
    packet.writeString(KzStageResult::digest_of(name, player_id, hp_rate, combos, seconds));
    return packet;
}

void KzBattleFieldForPass::send_result() {
    // The wait goes up before the message leaves; the answer's handler takes it off again.
    if (auto layers = kz_layer_mng()) layers->set_wait();
    // Every run builds the message anew: a resend after a reconnection reads the clock again.
    auto send = [this, life = life_token()]() -> std::optional<bool> {
        // The life token must be tested first: the other two conditions read members through this,
        // which may be gone when the function is run again later.
        if (life.expired() || destroyed_pass_ || !socket_) return false;
        return socket_->send_msg(pass_packet());
    };
    // The login controller is handed the function itself, not a finished packet, so that it can
    // run it again. Without a controller the message is sent once, directly.
    if (auto login = kz_login_controller())
        login->register_recon_func(send, true);
    else
        send();
}

void KzBattleFieldForPass::on_pass(korin::Packet& packet) {
    // Lifted before anything is read, so an unreadable answer does not leave the wait standing.
    if (auto layers = kz_layer_mng()) layers->remove_wait();
    using R = korin::PacketReader;
    R in(packet);
    KzBattlePassView::Result r;
    r.hp_score = in.readUint();
    r.combo_score = in.readUint();
    r.time_score = in.readUint();
    r.silver = in.readUint();
    r.exp = in.readUint();
    r.xiuwei = in.readUint();
    r.stage_type = static_cast<int>(in.readUint());
    if (r.stage_type == STAGE_TYPE_NORMAL) {
        // The argument is the size of one item, two unsigned numbers, and has to match what the
        // loop reads for each.
        r.items.resize(in.readCount(2 * R::kUint));
        for (auto& item : r.items) {
            item.item_id_ = in.readUint();
            item.item_num_ = in.readUint();
        }
    } else if (r.stage_type == STAGE_TYPE_ELITE) {
        // Elite stages send these two numbers in place of the item list; for any other type
        // nothing follows the stage type and the fields keep their defaults.
        r.card_num = in.readUint();
        r.picks_left = in.readUint();
    }
    // Checked once after all reads, so a message cut off anywhere opens no view with half its
    // numbers.
    if (in.isBad() || destroyed_pass_) return;
    KzBattlePassView::open(*this, std::move(r));
}

std::optional<bool> KzBattleFieldForPass::walk_out() {
    // The result has three values: empty when there is no exit or the walk-out has already
    // happened, false when no team member stands in the exit yet, true on the call that starts the
    // walk-out.
    if (!stage_exiter_ || pass_standing_) return std::nullopt;
    for (const auto& role : my_team_) {
        if (!role) continue;
        // The role's own origin is turned into world coordinates, and that single point is tested
        // against the exit, not the role's whole picture.
        const auto at = role->convert_to_world_space({0, 0});
        if (!at || !stage_exiter_->is_in_pos(at->x, at->y)) continue;
        // The AI is stopped and detached before the role is put to idle; a running AI could order
        // the next move at once and pull the role out of the exit.
        if (role->get_ai()) {
            role->get_ai()->stop();
            role->set_ai(nullptr);
            role->try_idle();
            role->run_idle_action();
        }
        // Set before the effects start, so a further call returns empty and neither effect nor
        // sound is played twice.
        pass_standing_ = true;
        const auto& effect = KzResourceName::ENTER_EXITER_EFFECT;
        KzUtil::play_animation(*role, KzFrameList{effect.frames, effect.offset_z}, EXIT_EFFECT_TIME, 0, 100);
        KzAudioMng::play_effect("audios/turn_city.mp3");
        // The pad lets go, and nothing is pressed until the next room.
        if (stage_) stage_->untouch();
        if (layout_) layout_->set_touch_children(false);
        // Puts the role on the exit's own point, as the test above accepts any place inside it.
        role->set_position(stage_exiter_->x_, stage_exiter_->z_);
        if (auto cover = layout_field("cover")) {
            cover->set_visible(true);
            // Earlier actions on the cover are cleared first, or an older fade could work against
            // this one; 255 is full opacity.
            cover->stop_all_actions();
            cover->run_action(engine::FadeTo::create(WALK_OUT_FADE, 255));
        }
        if (layout_) {
            // Real time, on the layout: the room-end step that waits for the walk-out completes.
            std::weak_ptr<KzBattleFieldTaskFlow> flow = task_flow_;
            // The delay equals the cover's fade time, so the step completes about when the screen
            // is fully covered.
            layout_->run_action(engine::Sequence::create(
                {engine::Delay::create(WALK_OUT_FADE), engine::CallFunction::create([flow] {
                     auto main = flow.lock();
                     // The flow may have moved on during the delay; the name check keeps this from
                     // completing some other step that happens to be running.
                     if (main && main->running_task_ &&
                         main->running_task_->get_name() == KzBattleFieldTask::ROOM_END)
                         main->running_task_->complete();
                 })}));
        }
        return true;
    }
    // Nobody in the exit yet: nothing was changed, so the caller can ask again.
    return false;
}

// The pass field's module files the battlefield field too (its subclass has no module of its own).
static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForPass", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForPass",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForPass>(scene, std::move(b));
                                 });
    KzBattleFieldMng::file_class("KzBattleFieldForBF",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForBF>(scene, std::move(b));
                                 });
    return std::any{};
});
