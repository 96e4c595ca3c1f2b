/*
 * Supplies the steps a battle runs through and the table that names them. Battle, room and wave
 * flows nest, each reading its step names from the model when it is prepared. REQUEST_DATA fills
 * the model, the loaders fetch sheets, the creators turn models into roles, and WAVE_START then
 * waits until something outside completes it. A step ends by calling complete, while stop takes
 * back what it left running, such as a listener or loader. Room and wave numbers move on during
 * ROOM_END and WAVE_END, and the steps after them rely on that.
 */
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"

#include <algorithm>
#include <set>

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleAnimation.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleLoadDelay.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/BattleField/KzBattleFieldDrama.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/Core/KzAssetLoader.hpp"
#include "src/legacy/Core/KzAssetMng.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Data/prop_action_overview.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Model/KzDataAttackerTables.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

// ---- the battle data ----

void KzBFTRequestData::start() {
    listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs& values) {
        if (auto p = kz_arg<std::shared_ptr<korin::Packet>>(values, 0); p && *p) on_enter_stage(**p);
    });
    auto& socket = context_->socket_;
    if (!socket) return;
    // Listening starts before the request goes out, so the answer cannot arrive unheard.
    socket->add_listener(ST_ENTER_STAGE, listener_);
    korin::Packet packet(PT_NTF_TELEPORT_COMPLETE);
    // -3 in the unsigned field, as the town sends after a teleport.
    packet.writeUint(static_cast<uint32_t>(-3));
    socket->send_msg(packet);
}

void KzBFTRequestData::stop() {
    if (context_->socket_ && listener_) context_->socket_->remove_listener(ST_ENTER_STAGE, listener_);
}

namespace {

// Least wire sizes of the records of ST_ENTER_STAGE, against which their counts are checked.
using R = korin::PacketReader;
constexpr std::size_t kPlayerBytes = R::kUint + R::kInt;  // player id, fighter count
// player id, name, partner id and type, oid, update index, team, sn, value pairs, skills
constexpr std::size_t kFighterBytes = R::kUint + R::kString + 6 * R::kUint + R::kUbyte + R::kUint;
constexpr std::size_t kRoomBytes = R::kUint;      // wave count
constexpr std::size_t kWaveBytes = 3 * R::kUint;  // group, level interval, monster count
// oid, update index, combatant, eleven values, spawn index
constexpr std::size_t kMonsterBytes = 15 * R::kUint;

}  // namespace

void KzBFTRequestData::on_enter_stage(korin::Packet& packet) {
    auto& field = *context_;
    auto& model = *field.model_;
    // The whole battle data is read before any of it reaches the model: a malformed packet is
    // dropped as if it had not come, and the step keeps waiting.
    korin::PacketReader in(packet);
    const uint32_t scene_id = in.readUint();
    std::vector<KzBattlePlayerEntry> players(in.readCount(kPlayerBytes));
    for (auto& entry : players) {
        entry.player_id_ = in.readUint();
        entry.partner_count_ = in.readInt();
        // This count arrives as a signed number that is also kept in the entry, so it is checked
        // after reading instead of through readCount.
        const uint32_t fighters = in.checkCount(entry.partner_count_, kFighterBytes);
        // The loop also ends when the reader turns bad, so a truncated packet does not go on
        // producing empty fighters.
        for (uint32_t f = 0; f < fighters && !in.isBad(); ++f) {
            auto m = std::make_shared<KzAttackerModel>(&field, field.tables_);
            // A fighter without its table row is left out; its record has been read whole.
            if (m->init_player_by_packet(in)) entry.models_.push_back(m);
        }
    }
    std::vector<std::vector<KzBattleWaveRecord>> rooms(in.readCount(kRoomBytes));
    for (auto& room : rooms) {
        room.resize(in.readCount(kWaveBytes));
        for (auto& wave : room) {
            // Every wave of a room carries the room's wave count: in a room of three waves, each
            // record holds 3.
            wave.max_wave_ = static_cast<int64_t>(room.size());
            wave.mi_ = in.readUint();
            wave.level_interval_ = in.readUint();
            const uint32_t count = in.readCount(kMonsterBytes);
            // Each monster takes the spawn row its record names in the wave's group.
            const std::vector<KzWaveEntry> spawns = KzDataAttackerTables::wave_entries(wave.mi_);
            for (uint32_t i = 0; i < count && !in.isBad(); ++i) {
                auto m = std::make_shared<KzAttackerModel>(&field, field.tables_);
                if (m->init_monster_by_packet(in, spawns, scene_id)) wave.monsters_.push_back(m);
            }
        }
    }
    if (in.isBad()) return;  // the connection reports it

    // The listener is removed before the model is filled, so a second ST_ENTER_STAGE cannot append
    // the players again.
    stop();
    scene_id_ = scene_id;
    for (auto& entry : players) {
        for (auto& m : entry.models_) {
            model.new_assets_.push_back(m);
            // Dispatched before any role exists, so a mode can still change hit points, facing or
            // start position on the model and have CREATE_PLAYER pick it up.
            field.dispatch_event(KzBattleFieldEvent::ON_PARSE, {m});
        }
        // The entry is moved only after its fighters have been walked through, since the move
        // empties it.
        model.players_.push_back(std::move(entry));
    }
    // With no rooms in the packet the model keeps its default of one room and has no wave records,
    // and CREATE_MONSTER then completes without creating anything.
    if (!rooms.empty()) {
        model.max_room_ = static_cast<int64_t>(rooms.size());
        model.monsters_ = std::move(rooms);
    }
    // Runs once the room count and the waves are in place, because a mode's override may replace
    // them, as the robbery field does with its single room.
    field.add_next_room();
    field.dispatch_event(KzBattleFieldEvent::PARSE_COMPLETE);
    complete();
}

// ---- plain steps and flows ----

void KzBFTInstant::start() {
    // A step without work still completes, so the flow does not stall on it.
    if (work_) work_(*context_);
    complete();
}

// The names are computed here and not when the flow is made, so they reflect the room and wave
// current at this moment. Each name is looked up through the field, which lets a mode swap or drop
// a step without touching the flow.
void KzBFTBuiltFlow::prepare() {
    for (auto& d : KzBattleField::descriptors(names_(*context_)))
        if (auto t = context_->instantiate_task(d)) add_task(t);
}

// ---- sheets ----

const std::vector<std::string>& KzBFTLoadAsset::battle_sheets() {
    static const std::vector<std::string> sheets = {
        "res/images/copyscene/copyscene.plist",    "res/images/battle/battle_resource.plist",
        "res/images/battle/battle_drama.plist",    "res/images/battle/battle_skill_icons.plist",
        "res/images/topeffect/borneffect.plist",   "res/images/font/jishi_number.plist",
        "res/images/font/normal_atk_number.plist", "res/images/exit/act_exit.plist"};
    return sheets;
}

KzBFTLoadAsset::~KzBFTLoadAsset() {
    if (loader_) loader_->destroy();
}

void KzBFTLoadAsset::prepare() {
    // A fresh loader for each preparation, since finishing or stopping gives up the one before.
    loader_ = std::make_shared<KzAssetLoader>();
}

void KzBFTLoadAsset::run_loader() {
    auto loader = loader_;
    loader->add_listener(KzAssetLoaderEvent::COMPLETE,
                         KzHandler([this, loader](KzEventDispatcher*, const KzArgs&) {
                             // After stop, loader_ is empty and no longer equals the captured
                             // loader, so a late completion does not complete a stopped step.
                             if (loader_ != loader) return;
                             // Emptied before complete, so a stop or destructor that follows does
                             // not destroy the loader a second time.
                             loader_.reset();
                             loader->destroy();
                             complete();
                         }));
    // Started after the listener is in place, so a load that finishes at once is still noticed.
    loader->start();
}

void KzBFTLoadAsset::start() {
    auto& field = *context_;
    // A scene without an asset entry adds no paths; the common battle sheets are loaded
    // regardless.
    if (const auto* scene = KzAssetMng::get_scene_asset(field.scene_id_)) loader_->add_all_path(*scene);
    loader_->add_all_path(battle_sheets());
    loader_->add_listener(KzAssetLoaderEvent::PROGRESS,
                          KzHandler([&field](KzEventDispatcher*, const KzArgs& v) {
                              // Progress is shown only while the field has a loading display and
                              // the event really carries a number.
                              const double* percent = kz_arg<double>(v, 0);
                              if (percent && field.loading_) field.loading_->update_press(*percent);
                          }));
    // Listeners receive the loader before it starts, which is their chance to add paths of their
    // own.
    field.dispatch_event(KzBattleFieldEvent::LOAD_ASSET, {static_cast<KzBattleFieldTask*>(this), loader_});
    run_loader();
}

void KzBFTLoadAsset::stop() {
    if (auto loader = std::move(loader_)) loader->destroy();
}

void KzBFTLoadRoleAsset::start() {
    auto& model = *context_->model_;
    // Each kind counts once per set; a kind's paths are all the sheets of all its actions.
    auto sheets = [](const std::set<int64_t>& kinds) {
        std::vector<KzAssetMng::ActionRequest> requests;
        for (int64_t k : kinds) requests.push_back({static_cast<int>(k), {}});
        return KzAssetMng::get_action_assets(requests);
    };
    // Sheets are compared by path, because different kinds may share them. With A and B dead, B
    // also living and A and C new, and no shared paths, nothing is released (A is wanted again, B
    // is in use) and only C is loaded.
    std::set<int64_t> dead_kinds, living_kinds, new_kinds;
    for (const auto& m : model.old_assets_) (m->is_dead() ? dead_kinds : living_kinds).insert(m->get_kid());
    for (const auto& m : model.new_assets_)
        if (!m->is_dead()) new_kinds.insert(m->get_kid());
    const auto to_release_all = sheets(dead_kinds), in_use = sheets(living_kinds),
               to_load_all = sheets(new_kinds);

    released_.clear();
    loaded_.clear();
    for (const auto& p : to_release_all)
        if (!in_use.count(p) && !to_load_all.count(p)) released_.push_back(p);
    // A path that a dead kind also used is still in the cache, since the loop above keeps whatever
    // the new kinds need, so it is not loaded again.
    for (const auto& p : to_load_all)
        if (!in_use.count(p) && !to_release_all.count(p)) loaded_.push_back(p);
    // Unused sheets go before the new ones are loaded, so the two sets need not be held together.
    for (const auto& p : released_) KzCache::remove_asset(p);

    // Dead models leave the list only now; the sets above needed them to find the sheets to
    // release.
    std::erase_if(model.old_assets_, [](const auto& m) { return m->is_dead(); });
    for (const auto& m : model.new_assets_) {
        // A linear search instead of a set keeps the order of arrival while still entering each
        // model once.
        if (std::find(model.old_assets_.begin(), model.old_assets_.end(), m) == model.old_assets_.end())
            model.old_assets_.push_back(m);
        KzBattleAnimationMng::preload(static_cast<int>(m->get_kid()));
    }
    // Cleared so that the next room's step handles only what arrives after this point.
    model.new_assets_.clear();

    // Nothing to load, as when a room reuses the kinds already present, so the step ends without
    // starting the loader.
    if (loaded_.empty()) {
        complete();
        return;
    }
    loader_->add_all_path(loaded_);
    run_loader();
}

// ---- fighters ----

void KzBFTCreatePlayer::start() {
    auto& field = *context_;
    for (auto& entry : field.model_->players_) {
        for (auto& model : entry.models_) {
            // A kind without a row in the action overview keeps the portrait it had.
            if (const auto* row = prop_action_overview().get(model->get_kid()))
                model->portrait_ = row->portrait;
            auto role = KzBattleRole::create(model->get_oid(), model.get());
            role->set_sender(field.sender_.get());
            role->set_position(model->get_born_x(), model->get_born_z());
            // The owner is set before the event, since listeners compare the new role with
            // owner_role_. The role joins the floor after the event, so they see it before the
            // managers know it.
            if (model->is_player()) field.set_owner(role);
            field.dispatch_event(KzBattleFieldEvent::ON_CREATE_PLAYER, {role});
            field.add_role(role);
        }
    }
    complete();
}

KzBFTCreateMonster::~KzBFTCreateMonster() = default;

void KzBFTCreateMonster::start() {
    auto& field = *context_;
    const KzBattleWaveRecord* wave = field.model_->current_wave_record();
    // Covers both a room and wave the data does not hold and a wave sent without monsters.
    if (!wave || wave->monsters_.empty()) {
        complete();
        return;
    }
    // The work runs over many frames, so it holds its own list of models and does not depend on
    // the wave record staying in place.
    std::vector<std::shared_ptr<KzAttackerModel>> models = wave->monsters_;
    auto work = [&field, models](KzBattleLoadDelay& loader) -> KzBattleLoadDelay::Work {
        for (const auto& model : models) {
            // The wait comes before each monster, the first included, which spreads the cost of
            // creation over frames: three monsters take three waits.
            co_await loader.delay(FRAMES_PER_MONSTER);
            auto role = KzBattleRole::create(model->get_oid(), model.get());
            // Nothing can hit it before its AI starts.
            role->set_protected(true);
            role->set_position(model->get_born_x(), model->get_born_z());
            // Monsters get the local sender, where player fighters get the field's sender.
            role->set_sender(field.local_sender_.get());
            field.register_local_role(role);
            // START_AI later takes the monsters from this list to lift their protection and give
            // them their AI.
            field.model_->new_monsters_.push_back(role);
            field.dispatch_event(KzBattleFieldEvent::ON_CREATE_MONSTER, {role});
            field.add_role(role);
            // After add_role: its fade-in runs on the battle's action manager, which the role
            // takes there (a manager change drops the actions of the one before).
            field.show_born_effect(role, model->get_sn(), model->get_born_x(), model->get_born_z());
        }
    };
    // The step completes when the work has gone through all monsters, not when start returns.
    delay_ = std::make_unique<KzBattleLoadDelay>(&field, work, [this] { complete(); });
}

void KzBFTCreateMonster::stop() {
    // Null when the wave was empty and start completed at once.
    if (delay_) delay_->stop();
}

// ---- count-down and rooms ----

void KzBFTCountDown::start() {
    auto& field = *context_;
    // Only wave 1 of room 1 counts down; any other wave passes straight through.
    if (!field.model_->is_first_wave()) {
        complete();
        return;
    }
    field.count_down_ = field.create_count_down(3, [this] { complete(); });
}

void KzBFTCountDown::stop() {
    context_->remove_count_dwon();
}

void KzBFTRoomStart::start() {
    auto& field = *context_;
    // The opening wave has the count-down as its lead-in; later rooms lift the cover that the
    // walk-out darkened.
    if (field.model_->is_first_wave()) {
        complete();
        return;
    }
    if (auto cover = field.layout_field("cover")) {
        // A fade still running would work against the new one.
        cover->stop_all_actions();
        cover->run_action(engine::FadeTo::create(FADE, 0));
    }
    // Kept in a member so that stop can cancel it; otherwise a stopped step would complete after
    // FADE seconds. The delay also completes the step when the layout has no cover.
    done_ = KzDelayFn([this](const KzArgs&) { complete(); });
    run_delay(FADE, done_);
}

void KzBFTRoomStart::stop() {
    if (done_) kill_delay(done_);
}

void KzBFTWaveStart::start() {
    auto& field = *context_;
    auto& model = *field.model_;
    // Holds for the first wave of every room, not just the battle's. The clock and the one-second
    // heartbeat then run through all waves of the room, until WAVE_END of the last one halts them.
    if (model.current_wave_ == 1) {
        if (auto timer = field.get_timer()) timer->resume();
        // The id is kept because WAVE_END needs it to cancel the heartbeat.
        field.heartbeat_ = field.schedule([f = &field](double) { f->tick(); }, 1);
        model.room_start_time_ = KzBattleUtil::second();
    }
    model.wave_start_time_ = KzBattleUtil::second();
    field.dispatch_event(KzBattleFieldEvent::WAVE_START);
    // Completed by the field's check_end or by a mode.
}

void KzBFTRoomEnd::start() {
    auto& field = *context_;
    // After the last room there is nowhere to walk to, so the step ends without a portal.
    if (field.model_->is_final_room()) {
        complete();
        return;
    }
    const KzSceneRecord& record = field.prop_scene();
    // Taken before add_next_room below, which moves the current room on; the portal belongs to the
    // room being left.
    const size_t room = static_cast<size_t>(field.model_->current_room_ - 1);
    auto map = field.get_map();
    if (!record.entercity.empty()) {
        // A room beyond the list uses the first exit: with two exits, the third room has index 2
        // and gets exit 0.
        const KzSceneExit& entry =
            room < record.entercity.size() ? record.entercity[room] : record.entercity.front();
        auto portal = KzExiter::create(entry, record);
        // The depth follows the vertical position, so the portal is sorted by where it stands.
        portal->z_ = portal->y_;
        if (auto bottom = map ? map->field_as<UILayer>("bottom_layer") : nullptr)
            bottom->add_child(std::static_pointer_cast<KzNode>(portal));
        // Set even when the map has no bottom layer, because complete uses this pointer to tell
        // that a room was really left.
        field.stage_exiter_ = portal;
    }
    if (map) map->show_next_room_arrows();
    field.add_next_room();
    // Waits: the mode completes it when the own side reaches the portal.
}

void KzBFTRoomEnd::complete() {
    auto& field = *context_;
    // Empty after the final room, so that ending moves nobody and sends no ROOM_END event.
    if (field.stage_exiter_) {
        if (auto map = field.get_map()) map->hide_arrows_direction();
        field.stage_exiter_->remove_from_parent();
        // Released before the event, so listeners no longer find an exit, and a second completion
        // skips this block.
        field.stage_exiter_.reset();
        field.pass_standing_ = false;
        if (field.owner_role_) {
            // start has already called add_next_room, so this position is asked for with the new
            // room current.
            const auto [x, z] = field.get_born_pos();
            field.owner_role_->set_position(x, z);
        }
        // Touches are let through again for the next room.
        if (field.layout_) field.layout_->set_touch_children(true);
        field.dispatch_event(KzBattleFieldEvent::ROOM_END);
    }
    KzBattleFieldTask::complete();
}

// ---- the end ----

void KzBFTPlayEndEffect::prepare() {
    // A battle that ran out of time gets no end effect; the flow is left without steps.
    if (context_->game_state_ == KzBattleFieldState::OVER_TIME) return;
    // Built directly rather than through the task table, so name and class are filled in by hand.
    auto step = std::make_shared<KzBFTEndEffect>();
    step->set_name(KzBFTEndEffect::NAME);
    step->class_ = "EndEffect";
    add_task(step);
}

void KzBFTEndEffect::start() {
    auto& field = *context_;
    if (auto pad = field.layout_field("gamepad")) pad->set_visible(false);
    auto map = field.get_map();
    auto background = map ? map->field_as<UIImage>("background") : nullptr;
    // The background turns black while animations and shadows turn white, leaving the fighters as
    // silhouettes.
    if (background && background->core_) background->core_->setGLProgram(KzShaderMng::get_black_shader());
    const auto white = KzShaderMng::get_white_shader();
    for (const auto& a : KzBattleAnimationMng::get_all_animates()) a->setShaderProgram(white);
    for (const auto& e : field.elements_)
        if (e && e->shadow_) e->shadow_->set_shader(white);
    // Tells restore that there are shaders to put back.
    shaded_ = true;
    // Only the battle's scheduler is scaled, so what runs on other schedulers keeps its pace.
    field.battle_scheduler_->setTimeScale(TIME_SCALE);
    timer_ = KzTimerMng::add_timer(DURATION, [this](double) {
        // Taken out of timer_ before it is deleted, so a later stop finds nothing left to delete.
        if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
        complete();
    });
}

void KzBFTEndEffect::restore() {
    auto& field = *context_;
    // The shaders are put back once; the time scale below is reset in any case, which does no harm
    // when repeated.
    if (shaded_) {
        shaded_ = false;
        auto map = field.get_map();
        auto background = map ? map->field_as<UIImage>("background") : nullptr;
        const auto plain = KzShaderMng::get_default_shader();
        if (background && background->core_) background->core_->setGLProgram(plain);
        for (const auto& a : KzBattleAnimationMng::get_all_animates()) a->setShaderProgram(plain);
        for (const auto& e : field.elements_)
            if (e && e->shadow_) e->shadow_->set_shader(plain);
    }
    field.battle_scheduler_->setTimeScale(1);
}

void KzBFTEndEffect::complete() {
    // Colours and speed are back to normal before the flow moves on to the step after the effect.
    restore();
    KzBattleFieldTask::complete();
}

void KzBFTEndEffect::stop() {
    if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
    context_->battle_scheduler_->setTimeScale(1);
}

// ---- the table ----

namespace {

// Every registered monster of the battle, in object-id order.
std::vector<std::shared_ptr<KzBattleRole>> registered_monsters(KzBattleField& field) {
    // The result is a separate list of owning pointers, so starting or stopping an AI may change
    // the manager's roles without upsetting the caller's loop.
    std::vector<std::shared_ptr<KzBattleRole>> out;
    for (const auto& [oid, ref] : field.collision_manager_->roles_)
        if (auto role = std::dynamic_pointer_cast<KzBattleRole>(ref); role && role->is_monster())
            out.push_back(role);
    return out;
}

}  // namespace

// Gives each step name a factory instead of a finished step, so the same name can occur many times
// in a flow and yield a new object each time. A mode changes the battle by replacing or erasing
// entries after this has run.
void kz_fill_base_task_classes(KzBattleField& f) {
    using T = KzBattleFieldTask;
    auto instant = [](std::function<void(KzBattleField&)> work) {
        return [work] { return std::make_shared<KzBFTInstant>(work); };
    };
    auto& c = f.task_classes_;
    c[T::REQUEST_DATA] = [] { return std::make_shared<KzBFTRequestData>(); };
    c[T::LOAD_ASSET] = [] { return std::make_shared<KzBFTLoadAsset>(); };
    c[T::LOAD_ROLE_ASSET] = [] { return std::make_shared<KzBFTLoadRoleAsset>(); };
    c[T::CREATE_LAYOUT] = instant([](KzBattleField& x) { x.create_layout(); });
    c[T::SHIELD_CONTROL] = instant([](KzBattleField& x) {
        if (auto ui = std::dynamic_pointer_cast<UILayer>(x.layout_field("ui"))) ui->set_touch_children(false);
    });
    c[T::UNSHIELD_CONTROL] = instant([](KzBattleField& x) {
        if (auto ui = std::dynamic_pointer_cast<UILayer>(x.layout_field("ui"))) ui->set_touch_children(true);
    });
    c[T::CREATE_PLAYER] = [] { return std::make_shared<KzBFTCreatePlayer>(); };
    // One room flow for each room: three rooms give ROOM_TASK three times. The names are
    // identical, and each flow learns its room from the model.
    c[T::BATTLE_TASK] = [] {
        return std::make_shared<KzBFTBuiltFlow>([](KzBattleField& x) {
            return std::vector<std::string>(static_cast<size_t>(x.model_->max_room_), T::ROOM_TASK);
        });
    };
    c[T::ROOM_TASK] = [] {
        return std::make_shared<KzBFTBuiltFlow>([](KzBattleField& x) {
            // Controls are blocked from here until the wave flow releases them, so the player
            // cannot act while sheets load and monsters appear. A room of three waves has eight
            // steps: these three, three waves, then ROOM_END and PAUSE_AI.
            std::vector<std::string> n{T::SHIELD_CONTROL, T::LOAD_ROLE_ASSET, T::ROOM_START};
            for (int64_t w = 0; w < x.model_->max_wave_; ++w) n.push_back(T::WAVE_TASK);
            n.push_back(T::ROOM_END);
            n.push_back(T::PAUSE_AI);
            return n;
        });
    };
    c[T::WAVE_TASK] = [] {
        return std::make_shared<KzBFTBuiltFlow>([](KzBattleField& x) {
            // Without a drama, the opening wave gets ten steps; a second wave gets seven, lacking
            // the count-down, its removal and RESUME_AI.
            const auto& m = *x.model_;
            const bool first = m.is_first_wave();
            const bool later_wave = m.current_wave_ > 1;
            std::vector<std::string> n{T::CREATE_MONSTER};
            if (kz_has_drama_at_begin(x)) {
                // In a first wave the room flow has already blocked the controls and the new
                // monsters have no AI yet. A later wave opens amid running play, so controls and
                // AI are halted for the drama and released after it.
                if (later_wave) n.insert(n.end(), {T::SHIELD_CONTROL, T::PAUSE_AI});
                n.push_back(T::DRAMA_AT_BEGIN);
                if (later_wave) n.insert(n.end(), {T::UNSHIELD_CONTROL, T::RESUME_AI});
            }
            if (first) n.push_back(T::COUNT_DOWN);
            n.push_back(T::SEND_READY);
            if (first) n.push_back(T::REMOVE_COUNT_DOWN);
            // AI and controls start after the count-down and drama, so neither side gets a head
            // start.
            n.insert(n.end(), {T::CREATE_GUIDE, T::START_AI, T::UNSHIELD_CONTROL});
            // Undoes the PAUSE_AI that closed the room before, and tells listeners through its
            // event.
            if (m.current_wave_ == 1) n.push_back(T::RESUME_AI);
            n.insert(n.end(), {T::WAVE_START, T::WAVE_END});
            return n;
        });
    };
    c[T::CREATE_MONSTER] = [] { return std::make_shared<KzBFTCreateMonster>(); };
    c[T::COUNT_DOWN] = [] { return std::make_shared<KzBFTCountDown>(); };
    c[T::REMOVE_COUNT_DOWN] = instant([](KzBattleField& x) {
        if (x.model_->is_first_wave()) x.remove_count_dwon();
    });
    c[T::ROOM_START] = [] { return std::make_shared<KzBFTRoomStart>(); };
    c[T::SEND_READY] = instant([](KzBattleField& x) {
        // The battle is started once, in the opening wave, although every wave flow contains this
        // step.
        if (x.model_->is_first_wave()) x.start_game();
    });
    c[T::CREATE_GUIDE] = instant([](KzBattleField& x) {
        auto guide = kz_new_guide();
        if (x.model_->is_first_wave() && guide)
            guide->create_skill_guide(std::dynamic_pointer_cast<UILayer>(x.layout_field("gamepad")));
    });
    c[T::START_AI] = instant([](KzBattleField& x) {
        // Taken over as a whole, so monsters of a later wave get their AI from their own START_AI
        // and none is set up twice.
        auto monsters = std::move(x.model_->new_monsters_);
        x.model_->new_monsters_.clear();
        for (const auto& role : monsters) {
            auto ai = std::make_shared<KzAI>(role->get_ai_view());
            // Protection ends before the AI starts, so a monster that can act can also be hit.
            role->set_protected(false);
            role->set_ai(ai);
            ai->start();
        }
    });
    c[T::WAVE_START] = [] { return std::make_shared<KzBFTWaveStart>(); };
    c[T::WAVE_END] = instant([](KzBattleField& x) {
        // With three waves, the ends of waves 1 and 2 bring on the next wave; the end of wave 3
        // pauses the clock and cancels the heartbeat, which the next room's first wave starts
        // again.
        if (x.model_->current_wave_ < x.model_->max_wave_) {
            x.add_next_wave();
        } else {
            if (auto timer = x.get_timer()) timer->pause();
            x.unschedule(x.heartbeat_);
            // Marks that no heartbeat is running.
            x.heartbeat_ = engine::Scheduler::INVALID_ID;
        }
        x.dispatch_event(KzBattleFieldEvent::WAVE_END);
    });
    c[T::ROOM_END] = [] { return std::make_shared<KzBFTRoomEnd>(); };
    // The AI objects stay attached to their monsters, so RESUME_AI can start them again.
    c[T::PAUSE_AI] = instant([](KzBattleField& x) {
        for (const auto& role : registered_monsters(x))
            if (role->get_ai()) role->get_ai()->stop();
        x.dispatch_event(KzBattleFieldEvent::PAUSE_AI);
    });
    c[T::RESUME_AI] = instant([](KzBattleField& x) {
        for (const auto& role : registered_monsters(x))
            if (role->get_ai()) role->get_ai()->start();
        x.dispatch_event(KzBattleFieldEvent::RESUME_AI);
    });
    // Unlike PAUSE_AI this reaches every registered role that has an AI, player fighters included,
    // and sends no event.
    c[T::BATTLE_END] = instant([](KzBattleField& x) {
        if (auto guide = kz_new_guide()) guide->remove_gamepad_guide();
        for (const auto& [oid, ref] : x.collision_manager_->roles_)
            if (auto role = std::dynamic_pointer_cast<KzBattleRole>(ref); role && role->get_ai())
                role->get_ai()->stop();
        for (const char* name : {"level_label", "auto_fight_layer"})
            if (auto c = x.layout_field(name)) c->set_visible(false);
    });
    c[T::PLAY_END_EFFECT] = [] { return std::make_shared<KzBFTPlayEndEffect>(); };
    // Entered after the base steps, into the same table.
    kz_fill_drama_task_classes(f);
}
