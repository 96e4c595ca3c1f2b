#pragma once
// The context of one battle: it owns the battle kernel (a private battle scheduler that only
// the timeline advances, the timeline with its driver, the command and collision managers and
// the senders), the battle data, the game state and the two task flows (the main flow: data,
// assets, layout, players, rooms and waves; the end flow). Battle modes are subclasses; the
// bundle's rules listen to its events.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleHudContext.hpp"
#include "src/legacy/BattleField/KzBattleFieldModel.hpp"
#include "src/legacy/BattleField/KzBattleFieldTask.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Scene/KzBattleBundle.hpp"

namespace engine {
class ActionManager;
}
namespace korin {
class Packet;
}
class KzBattleScene;
class KzBattleLocalSender;
class KzBattleSender;
class KzNetwork;
class KzAttackerTables;

class KzBattleField : public KzEventDispatcher, public KzBattleContext, public KzBattleHudContext {
public:
    using TaskClass = std::function<std::shared_ptr<KzBattleFieldTask>()>;
    // 0: no battle-scheduler entry.
    using Entry = engine::ScheduleId;

    KzBattleField(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);
    ~KzBattleField() override;

    virtual void init();
    void destroy() override;

    // Flows.
    virtual std::shared_ptr<KzBattleFieldTaskFlow> create_stardard_task_flow();
    virtual std::shared_ptr<KzBattleFieldTaskFlow> create_stardard_end_task_flow();
    virtual std::shared_ptr<KzBattleFieldTaskFlow> create_task_flow(const std::vector<nlohmann::json>& descriptors,
                                                                    std::shared_ptr<KzBattleFieldTaskFlow> flow = nullptr);
    // Asserts "task descriptor has no name" for a descriptor without a name.
    virtual std::shared_ptr<KzBattleFieldTask> instantiate_task(const nlohmann::json& descriptor);
    // Descriptors from step names.
    static std::vector<nlohmann::json> descriptors(const std::vector<std::string>& names);

    virtual void create_layout();

    // Game state.
    virtual void start_game();
    virtual void stop_game();
    virtual void tick() {}
    virtual void win_game();
    virtual void over_game();
    void over_time() override;
    virtual void enter_end_process();
    virtual void enter_settlement();
    virtual void check_end(const std::shared_ptr<KzBattleRoleRef>& role);
    virtual void send_result() {}

    // Battle-scheduler entries; interval 0: every battle frame. The callback gets seconds.
    virtual Entry schedule(std::function<void(double)> callback, double interval = 0, bool paused = false);
    virtual void unschedule(Entry entry);

    virtual void register_local_role(const std::shared_ptr<KzBattleRoleRef>& role);
    bool is_local_role(const KzBattleRoleRef& role) const override;

    virtual void add_next_room();
    virtual void add_next_wave();

    virtual void pause_ai() {}
    virtual void resume_ai() {}

    // Lockstep drive packets: server timestamp, then (while running) the commands.
    virtual void on_receive_driver(KzNetwork* socket, korin::Packet& packet);
    virtual void send_select_reward(uint32_t index);

    // KzBattleContext / KzBattleHudContext.
    std::shared_ptr<engine::Scheduler> get_battle_scheduler() const override { return battle_scheduler_; }
    KzBattleTimeline* get_battle_timeline() const override { return battle_timeline_.get(); }
    KzBattleCommandMng* get_command_manager() const override { return command_manager_.get(); }
    KzBattleCollisionMng* get_collision_manager() const override { return collision_manager_.get(); }

    bool is_running_state() const { return game_state_ == "running"; }

    // Inputs.
    KzBattleScene* scene_;
    int scene_id_ = 0;
    std::shared_ptr<KzBattleBundle> bundle_;
    std::vector<std::string> rules_;

    // Kernel, in construction order.
    std::unique_ptr<KzBattleFieldModel> model_;
    std::unique_ptr<KzBattleCommandMng> command_manager_;
    std::unique_ptr<KzBattleCollisionMng> collision_manager_;
    std::unique_ptr<KzBattleLocalSender> local_sender_;
    std::unique_ptr<KzBattleSender> sender_;
    std::shared_ptr<KzNetwork> socket_;
    std::shared_ptr<engine::Scheduler> battle_scheduler_;
    std::shared_ptr<engine::ActionManager> battle_action_manager_;
    std::unique_ptr<KzBattleTimeline> battle_timeline_;
    // Rows of the fighter models read from the battle data: the game's tables, unless a
    // test hands its own.
    const KzAttackerTables* tables_ = nullptr;

    std::vector<std::shared_ptr<KzBattleRoleRef>> locals_;

    std::map<std::string, TaskClass> task_classes_;
    std::shared_ptr<KzBattleFieldTaskFlow> task_flow_;
    std::shared_ptr<KzBattleFieldTaskFlow> end_task_flow_;
    std::string game_state_ = "idle";
    bool playing_drama_ = false;
    Entry heartbeat_ = engine::Scheduler::INVALID_ID;
    Entry map_update_id_ = engine::Scheduler::INVALID_ID;
    Entry battle_update_id_ = engine::Scheduler::INVALID_ID;

private:
    void on_task_flow_complete();
    void on_end_task_flow_complete();
    static void stop_flow(std::shared_ptr<KzBattleFieldTaskFlow>& flow);

    KzHandler flow_done_;
    KzHandler end_flow_done_;
};
