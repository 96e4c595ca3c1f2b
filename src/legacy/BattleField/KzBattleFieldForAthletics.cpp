/*
 * Runs a duel on the client and turns its outcome into one result packet. The constructor swaps
 * two steps of the task flow and listens for the events that adjust each parsed model and note the
 * opponent's id. Settlement and the back button each tear down the flows they must end, then meet
 * in send_result(). The packet is built from game_state_ and athletics_enemy_id_, so both have to
 * be final before that call.
 */
#include "src/legacy/BattleField/KzBattleFieldForAthletics.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Athletic/KzAthleticDefine.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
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

namespace {
constexpr int kFaceRight = 1, kFaceLeft = -1;
}

KzBattleFieldForAthletics::KzBattleFieldForAthletics(KzBattleScene* scene,
                                                     std::shared_ptr<KzBattleBundle> bundle)
    : KzBattleField(scene, std::move(bundle)) {
    parse_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto model = kz_arg<std::shared_ptr<KzAttackerModel>>(values, 0); model && *model)
            on_parse(**model);
    });
    create_player_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto role = kz_arg<std::shared_ptr<KzBattleRole>>(values, 0); role && *role)
            on_create_player(*role);
    });
    add_listener(KzBattleFieldEvent::ON_PARSE, parse_);
    add_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, create_player_);
    using T = KzBattleFieldTask;
    // The step stays in the table with an empty body, as this battle has no monsters to create.
    task_classes_[T::CREATE_MONSTER] = [] { return std::make_shared<KzBFTInstant>([](KzBattleField&) {}); };
    task_classes_[T::START_AI] = [] {
        return std::make_shared<KzBFTInstant>([](KzBattleField& field) {
            // The step is handed the base field, so the cast is what reaches start_ai(); a field
            // of another class is left alone.
            if (auto* arena = dynamic_cast<KzBattleFieldForAthletics*>(&field)) arena->start_ai();
        });
    };
}

KzBattleFieldForAthletics::~KzBattleFieldForAthletics() {
    destroy();
}

void KzBattleFieldForAthletics::destroy() {
    // The destructor calls this again after an explicit destroy(), so the flag lets the listener
    // removal and the base teardown run once. The send closure in send_result() reads the same
    // flag.
    if (destroyed_athletics_) return;
    destroyed_athletics_ = true;
    remove_listener(KzBattleFieldEvent::ON_PARSE, parse_);
    remove_listener(KzBattleFieldEvent::ON_CREATE_PLAYER, create_player_);
    KzBattleField::destroy();
}

void KzBattleFieldForAthletics::on_parse(KzAttackerModel& model) {
    // Current and maximum hit points get the same factor, so a fighter keeps its share of health:
    // 800 of 1000 becomes 2400 of 3000.
    model.set_hp(model.get_hp() * 3);
    model.set_max_hp(model.get_max_hp() * 3);
    const KzSceneRecord& scene = prop_scene();
    const double floor_width = static_cast<double>(scene.tile_width * scene.grid_width);
    if (model.is_player()) {
        model.set_face(kFaceRight);
    } else {
        model.set_face(kFaceLeft);
        // Mirrors the start position across the floor. With 100 tiles of width 32 the floor is
        // 3200 wide, and a fighter born at 400 moves to 2800.
        model.set_born_x(floor_width - model.get_born_x());
    }
}

void KzBattleFieldForAthletics::on_create_player(const std::shared_ptr<KzBattleRole>& role) {
    const KzAttackerModel* model = role->get_model();
    if (!model || model->is_player()) return;
    register_local_role(role);
    update_enemy_hp_display(role);
    // Stays empty until a non-owner role is created, in which case pass_packet() sends 0. Each
    // further opponent role overwrites it.
    athletics_enemy_id_ = static_cast<uint32_t>(model->get_player_id());
}

void KzBattleFieldForAthletics::add_next_room() {
    auto& m = *model_;
    // Current equals maximum for both room and wave, so the first wave is also the last.
    m.max_room_ = 1;
    m.current_room_ = 1;
    m.max_wave_ = 1;
    m.current_wave_ = 1;
}

void KzBattleFieldForAthletics::start_ai() {
    const int64_t own = get_owner_player_id();
    for (const auto& entry : model_->players_) {
        // The owner's entry is skipped, so this step hands no AI to the player's own fighters.
        if (static_cast<int64_t>(entry.player_id_) == own) continue;
        for (const auto& model : entry.models_) {
            auto role = find_role(model->get_oid());
            // A model can be listed without a role on the field; it is passed over.
            if (!role) continue;
            auto ai = std::make_shared<KzAI>(role->get_ai_view());
            role->set_ai(ai);
            ai->start();
        }
    }
}

void KzBattleFieldForAthletics::enter_settlement() {
    if (end_task_flow_) {
        // The local copy keeps the flow alive through stop() and destroy(), while the member is
        // already empty for code that looks at it in between.
        auto flow = end_task_flow_;
        end_task_flow_.reset();
        flow->stop();
        flow->destroy();
    }
    send_result();
}

korin::Packet KzBattleFieldForAthletics::pass_packet() const {
    const uint32_t enemy = athletics_enemy_id_.value_or(0);
    // A win is the one state that reports success; a defeat, a time-out or any other state reports
    // failure.
    const uint32_t flag = game_state_ == KzBattleFieldState::WIN ? KzAthleticDefine::ATHLETICOP_SUCCESS
                                                                 : KzAthleticDefine::ATHLETICOP_FAILED;
    korin::Packet packet(PT_STAGE_PASS);
    KzStageResult::write_head(packet, static_cast<uint32_t>(scene_id_));
    packet.writeUint(enemy);
    packet.writeUint(flag);
    // The digest covers the same two values written just above, in the same order, so a change to
    // either field must be made in both places.
    packet.writeString(KzStageResult::digest_of(enemy, flag));
    return packet;
}

void KzBattleFieldForAthletics::send_result() {
    if (auto layers = kz_layer_mng()) layers->set_wait();
    // The closure may be kept and run after this field is gone. The life token is therefore tested
    // first, before the other two checks read members. The packet is built when the closure runs,
    // from the state at that moment.
    auto send = [this, life = life_token()]() -> std::optional<bool> {
        if (life.expired() || destroyed_athletics_ || !socket_) return false;
        return socket_->send_msg(pass_packet());
    };
    // Without a login controller the closure runs once, here, and its result is dropped.
    if (auto login = kz_login_controller())
        login->register_recon_func(send, true);
    else
        send();
}

void KzBattleFieldForAthletics::back_button_handler(KzEventDispatcher*, const KzArgs&) {
    // The fighters' AIs stop before the flows go. The cast passes over registered refs that are
    // not full battle roles, and roles without an AI are skipped.
    for (const auto& [oid, ref] : collision_manager_->roles_)
        if (auto role = std::dynamic_pointer_cast<KzBattleRole>(ref); role && role->get_ai())
            role->get_ai()->stop();
    for (auto* flow : {&task_flow_, &end_task_flow_}) {
        if (!*flow) continue;
        auto keep = *flow;
        flow->reset();
        keep->stop();
        keep->destroy();
    }
    // Must precede send_result(), because pass_packet() derives the failure flag from this state.
    game_state_ = KzBattleFieldState::LOSE;
    send_result();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldForAthletics", [] {
    KzBattleFieldMng::file_class("KzBattleFieldForAthletics",
                                 [](KzBattleScene* scene, std::shared_ptr<KzBattleBundle> b) {
                                     return std::make_shared<KzBattleFieldForAthletics>(scene, std::move(b));
                                 });
    return std::any{};
});
