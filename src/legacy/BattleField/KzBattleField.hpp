#pragma once
// The context of one battle: it owns the battle kernel (a private battle scheduler that only
// the timeline advances, the timeline with its driver, the command and collision managers and
// the senders), the battle data, the roles by team, the battle screen built from the layout
// "battle_scene" with its gamepad, the combo counter, the two pools of flying damage numbers,
// the game state and the two task flows (the main flow: data, assets, layout, players, rooms
// and waves; the end flow: end of battle, end effect, closing drama). Battle modes are
// subclasses; the bundle's rules listen to its events.
//
// Clocks: element updates, the camera, the 0.2 s depth re-sort, the heartbeat and the
// battle timer run on the battle scheduler (battle time); the combo reset, the damage
// numbers' flights, dramas, the count-down overlay and the end effect's wait run on the
// engine's global scheduler (real time).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/Scheduler.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleHudContext.hpp"
#include "src/legacy/Battle/KzBattleRoleWorld.hpp"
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
class KzBattleRole;
class KzBattleElement;
struct KzBattleStatePanel;
class KzBattleGamepad;
class KzBattleMap;
class KzBattleTimer;
class KzBattleFieldLogic;
class KzBattleRule;
class KzCountDownLayer;
class KzLoadingView;
class KzLabelBMFont;
class KzNetwork;
class KzAttackerTables;
class KzBattlePassView;
class KzExiter;
class UIStage;
class UILayer;
class UIControl;
struct KzSceneRecord;

class KzBattleField : public KzEventDispatcher,
                      public KzBattleContext,
                      public KzBattleHudContext,
                      public KzBattleRoleWorld {
public:
    using TaskClass = std::function<std::shared_ptr<KzBattleFieldTask>()>;
    // 0: no battle-scheduler entry.
    using Entry = engine::ScheduleId;

    static constexpr int MAX_LABEL_NUM = 50;
    static constexpr int STAGE_Z_ORDER = 400;
    static constexpr const char* NORMAL_NUMBER_FONT = "res/images/font/normal_atk_number.fnt";
    static constexpr const char* CRITICAL_NUMBER_FONT = "res/images/font/critical_atk_number.fnt";
    // Hits of the own character closer than this count once, seconds.
    static constexpr double COMBO_LOCK = 0.09;
    // A chain ends this long after its last counted hit, seconds.
    static constexpr double COMBO_RESET = 2;
    // The depth re-sort and HP-panel refresh, battle seconds.
    static constexpr double SORT_INTERVAL = 0.2;

    KzBattleField(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);
    ~KzBattleField() override;

    virtual void init();
    void destroy() override;

    // Flows.
    virtual std::shared_ptr<KzBattleFieldTaskFlow> create_stardard_task_flow();
    virtual std::shared_ptr<KzBattleFieldTaskFlow> create_stardard_end_task_flow();
    virtual std::shared_ptr<KzBattleFieldTaskFlow> create_task_flow(
        const std::vector<nlohmann::json>& descriptors,
        std::shared_ptr<KzBattleFieldTaskFlow> flow = nullptr);
    // Asserts "task descriptor has no name" for a descriptor without a name.
    virtual std::shared_ptr<KzBattleFieldTask> instantiate_task(const nlohmann::json& descriptor);
    // Descriptors from step names.
    static std::vector<nlohmann::json> descriptors(const std::vector<std::string>& names);

    // The battle screen from the layout "battle_scene" (the create_layout step).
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
    // The engine's frame interval, seconds.
    virtual void set_animation_interval(double seconds);

    // Battle-scheduler entries; interval 0: every battle frame. The callback gets seconds.
    virtual Entry schedule(std::function<void(double)> callback, double interval = 0, bool paused = false);
    virtual void unschedule(Entry entry);

    // Roles and elements.
    virtual void set_owner(const std::shared_ptr<KzBattleRole>& role);
    virtual void register_local_role(const std::shared_ptr<KzBattleRoleRef>& role);
    bool is_local_role(const KzBattleRoleRef& role) const override;
    // Through logic_.
    virtual void add_role(const std::shared_ptr<KzBattleRole>& role);
    virtual void remove_role(const std::shared_ptr<KzBattleRole>& role);
    virtual void add_element(const std::shared_ptr<KzBattleElement>& element);
    virtual void remove_element(const std::shared_ptr<KzBattleElement>& element);
    // Every active element, in update order.
    virtual void update_element(double delta);
    virtual void update_enemy_hp_display(const std::shared_ptr<KzBattleRole>& enemy);
    // The role of the object id among the field's roles, nullptr when none.
    std::shared_ptr<KzBattleRole> find_role(int64_t oid) const;

    virtual void add_next_room();
    virtual void add_next_wave();

    // Display.
    virtual void show_combo();
    virtual void unlock_combo();
    virtual void reset_combo();
    virtual void show_hurt_effect(int64_t hurt, std::optional<double> critical,
                                  const std::shared_ptr<KzBattleRole>& victim);
    virtual void fly_hurt_label(const std::shared_ptr<KzLabelBMFont>& label, const std::string& text,
                                double x, double y);
    virtual void show_born_effect(const std::shared_ptr<KzBattleRole>& role, int64_t sn, double x, double z);
    virtual void show_dead_effect(const std::shared_ptr<KzBattleRole>& role, double play_time);
    virtual std::shared_ptr<KzCountDownLayer> create_count_down(int count,
                                                                std::function<void()> end_callback);
    virtual void remove_count_dwon();

    // AI: the own character's auto-fight.
    virtual void pause_ai();
    virtual void resume_ai();
    virtual void start_my_ai();
    virtual void stop_my_ai();

    // Lockstep drive packets: server timestamp, then (while running) the commands.
    virtual void on_receive_driver(KzNetwork* socket, korin::Packet& packet);
    virtual void send_select_reward(uint32_t index);
    // The victory screen's card replies: ST_STAGE_SELECT_REWARD (picks left, card index, item
    // id, count) turns the card over; ST_STAGE_SHOW_REWARD (n × item id, count, card index)
    // hands the screen what the other cards held. Without an open victory screen a reply is
    // read and dropped.
    virtual void on_select_reward(korin::Packet& packet);
    virtual void on_show_reward(korin::Packet& packet);
    // The defeat screen over the battle, which leaves the stage when it closes (at once when
    // no defeat screen is built in).
    void show_defeat();

    // Layout handlers, bound by name.
    virtual void back_button_handler(KzEventDispatcher* target, const KzArgs& values);
    virtual void auto_fight_change_handler(KzEventDispatcher* target, const KzArgs& values);
    virtual void reload_button_click_handler(KzEventDispatcher* target, const KzArgs& values);

    // The scene record of the battle's scene (an empty one without a scene).
    const KzSceneRecord& prop_scene() const;
    // The control of the battle layout by name, nullptr when none.
    std::shared_ptr<UIControl> layout_field(const std::string& name) const;
    std::shared_ptr<KzBattleMap> get_map() const;
    std::shared_ptr<KzBattleTimer> get_timer() const;
    // The entry point of the current room in floor pixels: x = entry x × grid width,
    // z = (tile rows − entry y) × grid height.
    std::pair<double, double> get_born_pos() const override;
    std::pair<double, double> get_grid_size() const override;
    std::optional<std::pair<std::string, int64_t>> get_owner_name_and_level() const override;
    int64_t get_owner_player_id() const override;
    // The partner id of the own character's main partner record in the session's registry.
    std::optional<int64_t> get_main_partner_id() const override;

    // KzBattleContext / KzBattleHudContext.
    std::shared_ptr<engine::Scheduler> get_battle_scheduler() const override { return battle_scheduler_; }
    KzBattleTimeline* get_battle_timeline() const override { return battle_timeline_.get(); }
    KzBattleCommandMng* get_command_manager() const override { return command_manager_.get(); }
    KzBattleCollisionMng* get_collision_manager() const override { return collision_manager_.get(); }
    std::shared_ptr<UIStage> get_stage() const override { return stage_; }
    std::shared_ptr<KzNode> get_stage_exiter() const override;

    // KzBattleRoleWorld.
    void show_hurt_effect(int64_t hurt, std::optional<double> critical, KzBattleRole& victim) override;
    void send_hp(KzBattleRole& attacker, KzBattleRole& victim, int64_t hurt) override;
    void check_end(KzBattleRole& role) override;
    void update_enemy_hp_display(KzBattleRole& role) override;
    void show_dead_effect(KzBattleRole& role, double seconds) override;
    void remove_role(KzBattleRole& role) override;
    void add_element(KzBattleElement& element) override;
    void show_message(const std::string& text) override;
    bool is_in_my_team(const KzBattleRole& role) const override;
    // The cleared room's exit, for the walk out under auto-fight.
    std::optional<std::pair<double, double>> get_stage_exiter_pos() const override;
    bool is_in_stage_exiter(const KzBattleRole& role) const override;

    bool is_running_state() const { return game_state_ == "running"; }
    bool is_game_started() const { return battle_update_id_ != engine::Scheduler::INVALID_ID; }

    // Inputs.
    KzBattleScene* scene_;
    int scene_id_ = 0;
    std::shared_ptr<KzBattleBundle> bundle_;
    std::vector<std::string> rules_;
    // The rules made from rules_ by init, in that order.
    std::vector<std::shared_ptr<KzBattleRule>> battle_rules_;

    // Kernel, in construction order.
    std::unique_ptr<KzBattleFieldModel> model_;
    std::unique_ptr<KzBattleCommandMng> command_manager_;
    std::unique_ptr<KzBattleCollisionMng> collision_manager_;
    std::unique_ptr<KzBattleLocalSender> local_sender_;
    std::unique_ptr<KzBattleSender> sender_;
    std::unique_ptr<KzBattleFieldLogic> logic_;
    std::shared_ptr<KzNetwork> socket_;
    std::shared_ptr<engine::Scheduler> battle_scheduler_;
    std::shared_ptr<engine::ActionManager> battle_action_manager_;
    std::unique_ptr<KzBattleTimeline> battle_timeline_;
    // Rows of the fighter models read from the battle data: the game's tables, unless a
    // test hands its own.
    const KzAttackerTables* tables_ = nullptr;

    // Roles, in arrival order.
    std::vector<std::shared_ptr<KzBattleElement>> elements_;  // ascending update_idx_
    // The room update_element walks a copy of elements_ in, kept between steps.
    std::vector<std::shared_ptr<KzBattleElement>> elements_walk_;
    std::vector<std::shared_ptr<KzBattleRole>> roles_;
    std::vector<std::shared_ptr<KzBattleRoleRef>> locals_;
    std::vector<std::shared_ptr<KzBattleRole>> my_team_;
    std::shared_ptr<KzBattleRole> owner_role_;
    std::weak_ptr<KzBattleRole> enemy_current_display_;
    // The enemy panel's parts, found once per panel control (the enemy hit last changes often).
    std::shared_ptr<KzBattleStatePanel> enemy_panel_;

    // Screen.
    std::shared_ptr<KzLoadingView> loading_;
    std::shared_ptr<UIStage> stage_;
    std::shared_ptr<UILayer> layout_;
    std::unique_ptr<KzBattleGamepad> gamepad_;
    // A damage number and the role it flies over (empty while it rests).
    struct HurtLabel {
        std::shared_ptr<KzLabelBMFont> label;
        std::weak_ptr<KzBattleRole> owner;
        bool flying = false;
    };
    std::vector<HurtLabel> hurt_labels_;
    std::vector<HurtLabel> hurt_critical_labels_;
    int hurt_cache_idx_ = 1;
    int hurt_critical_cache_idx_ = 1;
    std::shared_ptr<KzCountDownLayer> count_down_;
    std::shared_ptr<KzExiter> stage_exiter_;
    bool pass_standing_ = false;
    // The open victory screen, from the server's pass reply on.
    std::shared_ptr<KzBattlePassView> pass_view_;

    // Flow and state.
    std::map<std::string, TaskClass> task_classes_;
    std::shared_ptr<KzBattleFieldTaskFlow> task_flow_;
    std::shared_ptr<KzBattleFieldTaskFlow> end_task_flow_;
    std::string game_state_ = "idle";
    bool playing_drama_ = false;
    Entry heartbeat_ = engine::Scheduler::INVALID_ID;
    Entry map_update_id_ = engine::Scheduler::INVALID_ID;
    Entry battle_update_id_ = engine::Scheduler::INVALID_ID;
    Entry sort_update_id_ = engine::Scheduler::INVALID_ID;

    // Combo.
    double combo_count_ = 0;
    double max_combos_ = 0;
    bool combo_locked_ = false;

protected:
    KzMethod find_class_method(const std::string& name) override;

private:
    void on_task_flow_complete();
    void on_end_task_flow_complete();
    static void stop_flow(std::shared_ptr<KzBattleFieldTaskFlow>& flow);
    std::shared_ptr<KzBattleRole> shared_role(KzBattleRole& role) const;
    void create_hurt_labels();

    KzHandler flow_done_;
    KzHandler end_flow_done_;
    KzHandler gamepad_click_;
    KzDelayFn reset_combo_fn_;
    KzDelayFn unlock_combo_fn_;
    bool destroyed_field_ = false;
};
