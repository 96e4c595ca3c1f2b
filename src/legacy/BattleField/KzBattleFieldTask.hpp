#pragma once
// One step of a battle flow, and the flow that runs steps in order while the root flow keeps
// track of the innermost running step (`running_task_`), so outside code (the field's
// check_end, the modes) can end a waiting step through the root.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/legacy/Core/KzTask.hpp"

class KzBattleField;

class KzBattleFieldTask : public KzTask {
public:
    static constexpr const char* REQUEST_DATA = "request_data";
    static constexpr const char* LOAD_ASSET = "load_asset";
    static constexpr const char* LOAD_ROLE_ASSET = "load_role_asset";
    static constexpr const char* CREATE_LAYOUT = "create_layout";
    static constexpr const char* OPNEING_ANIMATION = "opening_animation";
    static constexpr const char* BATTLE_TASK = "battle_task";
    static constexpr const char* ROOM_TASK = "room_task";
    static constexpr const char* ROOM_START = "room_start";
    static constexpr const char* ROOM_END = "room_end";
    static constexpr const char* PLAY_END_EFFECT = "play_end_effect";
    static constexpr const char* BATTLE_END = "battle_end";
    static constexpr const char* SHIELD_CONTROL = "shield_control";
    static constexpr const char* UNSHIELD_CONTROL = "unshield_control";
    static constexpr const char* CREATE_PLAYER = "create_player";
    static constexpr const char* CREATE_MONSTER = "create_monster";
    static constexpr const char* WAVE_TASK = "wave_task";
    static constexpr const char* WAVE_START = "wave_start";
    static constexpr const char* WAVE_END = "wave_end";
    static constexpr const char* DRAMA_AT_BEGIN = "drama_at_begin";
    static constexpr const char* DRAMA_AT_END = "drama_at_end";
    static constexpr const char* COUNT_DOWN = "count_down";
    static constexpr const char* REMOVE_COUNT_DOWN = "remove_count_dwon";
    static constexpr const char* SEND_READY = "send_ready";
    static constexpr const char* CREATE_GUIDE = "create_guide";
    static constexpr const char* START_AI = "start_ai";
    static constexpr const char* PAUSE_AI = "pause_ai";
    static constexpr const char* RESUME_AI = "resume_ai";

    // Runs right before start().
    virtual void prepare() {}
    // Ends the step (dispatches "complete"); a step that tidies up first overrides it, and
    // outside code ends a waiting step through this (the root flow's running_task_).
    virtual void complete() { KzTask::complete(); }

    void set_context(KzBattleField* context) { context_ = context; }
    KzBattleField* get_context() const { return context_; }
    void set_descriptor(nlohmann::json descriptor) { descriptor_ = std::move(descriptor); }
    const nlohmann::json& get_descriptor() const { return descriptor_; }
    void set_root(class KzBattleFieldTaskFlow* root) { root_ = root; }
    KzBattleFieldTaskFlow* get_root() const { return root_; }

    std::string class_;

protected:
    KzBattleField* context_ = nullptr;
    nlohmann::json descriptor_;
    KzBattleFieldTaskFlow* root_ = nullptr;
};

// Steps run by position; a step completing inside its own start leads straight to the next.
class KzBattleFieldTaskFlow : public KzBattleFieldTask {
public:
    KzBattleFieldTaskFlow();
    ~KzBattleFieldTaskFlow() override;

    void add_task(const std::shared_ptr<KzBattleFieldTask>& task);
    int count() const { return static_cast<int>(list_.size()); }
    // Position from 1; nullptr outside the list.
    std::shared_ptr<KzBattleFieldTask> get_task_at(int index) const;
    const std::shared_ptr<KzBattleFieldTask>& current_task() const { return current_task_; }
    int current_index() const { return current_index_; }

    void start() override;
    // Stops the running step and stops listening to it; running_task_ is not restored.
    void stop() override;
    virtual void setup_task(int index);
    virtual void task_complete_handler(KzBattleFieldTask* task);

    // On the root flow only: the innermost running step.
    KzBattleFieldTask* running_task_ = nullptr;
    KzBattleFieldTask* last_running_task_ = nullptr;

protected:
    // The root flow: this flow itself when it has no root.
    KzBattleFieldTaskFlow* root() { return root_ ? root_ : this; }

    std::vector<std::shared_ptr<KzBattleFieldTask>> list_;
    int current_index_ = 0;
    std::shared_ptr<KzBattleFieldTask> current_task_;
    KzHandler on_complete_;
};
