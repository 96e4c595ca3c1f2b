#include "src/legacy/BattleField/KzBattleField.hpp"

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleRoleRef.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Model/KzDataAttackerTables.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"

KzBattleField::KzBattleField(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : scene_(scene), bundle_(bundle ? std::move(bundle) : std::make_shared<KzBattleBundle>()) {
    scene_id_ = scene_ ? scene_->scene_id_ : 0;
    if (bundle_->rules) rules_ = *bundle_->rules;
    tables_ = &KzDataAttackerTables::shared();
    model_ = std::make_unique<KzBattleFieldModel>(this);
    command_manager_ = std::make_unique<KzBattleCommandMng>(this);
    collision_manager_ = std::make_unique<KzBattleCollisionMng>(this);
    local_sender_ = std::make_unique<KzBattleLocalSender>(this);
    sender_ = std::make_unique<KzBattleLocalSender>(this);
    socket_ = g_socket();
    battle_scheduler_ = std::make_shared<engine::Scheduler>();
    battle_action_manager_ = std::make_shared<engine::ActionManager>();
    // The battle's actions run in battle time: the battle scheduler drives their manager.
    battle_scheduler_->scheduleUpdate(battle_action_manager_.get(), 0,
                                      [am = battle_action_manager_.get()](double dt) { am->update(dt); });
    battle_timeline_ = std::make_unique<KzBattleTimeline>(this);
    battle_timeline_->set_driver(std::make_shared<KzBattleLocalDriver>());
    kz_fill_base_task_classes(*this);
    add_listener(KzBattleFieldEvent::PAUSE_AI,
                 KzHandler([this](KzEventDispatcher*, const KzArgs&) { pause_ai(); }));
    add_listener(KzBattleFieldEvent::RESUME_AI,
                 KzHandler([this](KzEventDispatcher*, const KzArgs&) { resume_ai(); }));
    const std::string rule(80, '#');
    Log::writeline(rule);
    Log::writeline(rule);
    Log::writeline("Start new battle: ", scene_id_);
}

KzBattleField::~KzBattleField() = default;

std::vector<nlohmann::json> KzBattleField::descriptors(const std::vector<std::string>& names) {
    std::vector<nlohmann::json> out;
    for (const auto& n : names) out.push_back({{"name", n}});
    return out;
}

void KzBattleField::init() {
    task_flow_ = create_stardard_task_flow();
    end_task_flow_ = create_stardard_end_task_flow();
    flow_done_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { on_task_flow_complete(); });
    end_flow_done_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { on_end_task_flow_complete(); });
    task_flow_->add_listener(KzTaskEvent::COMPLETE, flow_done_);
    end_task_flow_->add_listener(KzTaskEvent::COMPLETE, end_flow_done_);
    task_flow_->start();
}

std::shared_ptr<KzBattleFieldTaskFlow> KzBattleField::create_stardard_task_flow() {
    using T = KzBattleFieldTask;
    return create_task_flow(
        descriptors({T::REQUEST_DATA, T::LOAD_ASSET, T::LOAD_ROLE_ASSET, T::CREATE_LAYOUT, T::SHIELD_CONTROL,
                     T::OPNEING_ANIMATION, T::CREATE_PLAYER, T::BATTLE_TASK}));
}

std::shared_ptr<KzBattleFieldTaskFlow> KzBattleField::create_stardard_end_task_flow() {
    using T = KzBattleFieldTask;
    return create_task_flow(descriptors(
        {T::BATTLE_END, T::PLAY_END_EFFECT, T::SHIELD_CONTROL, T::DRAMA_AT_END, T::UNSHIELD_CONTROL}));
}

std::shared_ptr<KzBattleFieldTaskFlow> KzBattleField::create_task_flow(
    const std::vector<nlohmann::json>& list, std::shared_ptr<KzBattleFieldTaskFlow> flow) {
    if (!flow) flow = std::make_shared<KzBattleFieldTaskFlow>();
    flow->set_context(this);
    for (const auto& d : list)
        if (auto t = instantiate_task(d)) flow->add_task(t);
    return flow;
}

std::shared_ptr<KzBattleFieldTask> KzBattleField::instantiate_task(const nlohmann::json& descriptor) {
    if (!descriptor.contains("name") || !descriptor["name"].is_string())
        korin::assertFail("task descriptor has no name");
    const std::string name = descriptor["name"];
    auto it = task_classes_.find(name);
    if (it == task_classes_.end() || !it->second) return nullptr;
    auto task = it->second();
    task->set_name(name);
    task->class_ = name;
    task->set_descriptor(descriptor);
    return task;
}

void KzBattleField::create_layout() {}

void KzBattleField::start_game() {
    korin::kzAssert(battle_update_id_ == engine::Scheduler::INVALID_ID, "game already started");
    KzBattleUtil::reset();
    battle_update_id_ = schedule([](double dt) { KzBattleUtil::update(dt); });
    game_state_ = KzBattleFieldState::RUNNING;
}

void KzBattleField::stop_game() {
    unschedule(battle_update_id_);
    battle_update_id_ = engine::Scheduler::INVALID_ID;
    battle_timeline_->reset();
    game_state_ = KzBattleFieldState::IDLE;
}

void KzBattleField::win_game() {
    if (!task_flow_) return;
    game_state_ = KzBattleFieldState::WIN;
    enter_end_process();
}

void KzBattleField::over_game() {
    if (!task_flow_) return;
    game_state_ = KzBattleFieldState::LOSE;
    enter_end_process();
}

void KzBattleField::over_time() {
    if (!task_flow_) return;
    game_state_ = KzBattleFieldState::OVER_TIME;
    enter_end_process();
}

void KzBattleField::stop_flow(std::shared_ptr<KzBattleFieldTaskFlow>& flow) {
    if (!flow) return;
    auto keep = flow;
    flow.reset();
    keep->stop();
    keep->destroy();
}

void KzBattleField::enter_end_process() {
    unschedule(heartbeat_);
    heartbeat_ = engine::Scheduler::INVALID_ID;
    stop_flow(task_flow_);
    if (end_task_flow_) end_task_flow_->start();
}

void KzBattleField::enter_settlement() {
    stop_flow(end_task_flow_);
    if (game_state_ == KzBattleFieldState::WIN || game_state_ == KzBattleFieldState::OVER_TIME) send_result();
}

void KzBattleField::on_task_flow_complete() {
    win_game();
}
void KzBattleField::on_end_task_flow_complete() {
    enter_settlement();
}

void KzBattleField::check_end(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (!role) return;
    collision_manager_->unregister_role(role);
    // The own side is team 1 (players and friendly spawns); its enemies are team -1.
    auto main_count = [this](int team) {
        size_t n = 0;
        for (const auto& r : collision_manager_->get_team(team)) {
            const int t = r->get_partner_type();
            n += !r->is_dead() && (t == PARTNER_TYPE_PLAYER || t == PARTNER_TYPE_MONSTER);
        }
        return n;
    };
    if (main_count(-1) == 0) {
        if (task_flow_ && task_flow_->running_task_ &&
            task_flow_->running_task_->get_name() == KzBattleFieldTask::WAVE_START)
            task_flow_->running_task_->complete();
    } else if (main_count(1) == 0) {
        over_game();
    }
}

KzBattleField::Entry KzBattleField::schedule(std::function<void(double)> callback, double interval,
                                             bool paused) {
    return battle_scheduler_->schedule(std::move(callback), interval, paused);
}

void KzBattleField::unschedule(Entry entry) {
    if (entry != engine::Scheduler::INVALID_ID && battle_scheduler_) battle_scheduler_->unschedule(entry);
}

void KzBattleField::register_local_role(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (role && !is_local_role(*role)) locals_.push_back(role);
}

bool KzBattleField::is_local_role(const KzBattleRoleRef& role) const {
    for (const auto& r : locals_)
        if (r.get() == &role) return true;
    return false;
}

void KzBattleField::add_next_room() {
    auto& m = *model_;
    m.current_room_ += 1;
    m.current_wave_ = 0;
    if (m.current_room_ > m.max_room_) return;
    const size_t room = static_cast<size_t>(m.current_room_ - 1);
    m.max_wave_ = room < m.monsters_.size() ? static_cast<int64_t>(m.monsters_[room].size()) : 0;
    if (room < m.monsters_.size())
        for (auto& wave : m.monsters_[room])
            for (auto& mon : wave.monsters_) m.new_assets_.push_back(mon);
    add_next_wave();
}

void KzBattleField::add_next_wave() {
    model_->current_wave_ += 1;
}

void KzBattleField::on_receive_driver(KzNetwork*, korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t timestamp = in.readUint();
    if (in.isBad()) return;
    if (game_state_ == KzBattleFieldState::RUNNING) {
        // Read the whole drive first: a malformed one is dropped, not applied in part.
        std::vector<std::pair<uint32_t, std::string>> commands;
        const uint32_t n = in.readCount(korin::PacketReader::kUint + korin::PacketReader::kString);
        commands.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t local = in.readUint();
            commands.emplace_back(local, in.readString());
        }
        if (in.isBad()) return;
        for (auto& [local, command] : commands) command_manager_->push(timestamp, local, command);
    }
    if (auto& driver = battle_timeline_->get_driver()) driver->tick(timestamp);
}

void KzBattleField::send_select_reward(uint32_t index) {
    korin::Packet packet(PT_STAGE_SELECT_REWARD);
    packet.writeUint(index);
    if (g_socket()) g_socket()->send_msg(packet);
}

void KzBattleField::destroy() {
    if (is_destroyed()) return;
    Log::writeline("Complete new battle: ", scene_id_);
    const std::string rule(80, '-');
    Log::writeline(rule);
    Log::writeline(rule);
    KzBattleUtil::reset();
    unschedule(map_update_id_);
    stop_flow(task_flow_);
    stop_flow(end_task_flow_);
    locals_.clear();
    battle_timeline_->destroy();
    battle_scheduler_->unscheduleAll();
    collision_manager_->destroy();
    command_manager_->destroy();
    KzEventDispatcher::destroy();
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleField", [] { return std::any{}; });
