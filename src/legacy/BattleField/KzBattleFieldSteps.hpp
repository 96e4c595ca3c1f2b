#pragma once
// The step classes of the battle flows that the field's task_classes_ names.
#include <functional>

#include "src/legacy/BattleField/KzBattleFieldTask.hpp"

namespace korin {
class Packet;
}

class KzBFTRequestData : public KzBattleFieldTask {
public:
    void start() override;
    void stop() override;
    uint32_t scene_id_ = 0;

private:
    void on_enter_stage(korin::Packet& packet);
    KzHandler listener_;
};

// A step that does its one thing and completes at once.
class KzBFTInstant : public KzBattleFieldTask {
public:
    explicit KzBFTInstant(std::function<void(KzBattleField&)> work) : work_(std::move(work)) {}
    void start() override;

private:
    std::function<void(KzBattleField&)> work_;
};

// A flow that builds its steps from the field's data when it starts.
class KzBFTBuiltFlow : public KzBattleFieldTaskFlow {
public:
    explicit KzBFTBuiltFlow(std::function<std::vector<std::string>(KzBattleField&)> names) : names_(std::move(names)) {}
    void prepare() override;

private:
    std::function<std::vector<std::string>(KzBattleField&)> names_;
};

class KzBFTWaveStart : public KzBattleFieldTask {
public:
    void start() override;
};

class KzBFTRoomEnd : public KzBattleFieldTask {
public:
    void start() override;
};

void kz_fill_base_task_classes(KzBattleField& field);
