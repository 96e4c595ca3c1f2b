#pragma once
// The step classes of the battle flows that the field's task_classes_ names.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/BattleField/KzBattleFieldTask.hpp"

namespace korin {
class Packet;
}
class KzAssetLoader;
class KzBattleLoadDelay;
class KzTimer;

// The battle-data exchange: confirms the teleport, waits for ST_ENTER_STAGE and reads it
// whole before anything reaches the model.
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
    explicit KzBFTBuiltFlow(std::function<std::vector<std::string>(KzBattleField&)> names)
        : names_(std::move(names)) {}
    void prepare() override;

private:
    std::function<std::vector<std::string>(KzBattleField&)> names_;
};

// The scene's sheets and the battle's own, behind the loading view's bar.
class KzBFTLoadAsset : public KzBattleFieldTask {
public:
    // The battle's own sheets, loaded after the scene's in this order.
    static const std::vector<std::string>& battle_sheets();

    void prepare() override;
    void start() override;
    void stop() override;
    ~KzBFTLoadAsset() override;

    std::shared_ptr<KzAssetLoader> loader_;

protected:
    // Starts the loader and completes when it does.
    void run_loader();
};

// Keeps the sheets of fighter kinds still needed, frees those only dead fighters used, and
// loads those of new kinds.
class KzBFTLoadRoleAsset : public KzBFTLoadAsset {
public:
    void start() override;
    // The paths of the last exchange (tests read them).
    std::vector<std::string> released_;
    std::vector<std::string> loaded_;
};

class KzBFTCreatePlayer : public KzBattleFieldTask {
public:
    void start() override;
};

// One monster every 3 battle frames, protected until its AI starts.
class KzBFTCreateMonster : public KzBattleFieldTask {
public:
    static constexpr int FRAMES_PER_MONSTER = 3;
    void start() override;
    void stop() override;
    ~KzBFTCreateMonster() override;

private:
    std::unique_ptr<KzBattleLoadDelay> delay_;
};

class KzBFTCountDown : public KzBattleFieldTask {
public:
    void start() override;
    void stop() override;
};

// The next room's cover fades out (not in the battle's first room).
class KzBFTRoomStart : public KzBattleFieldTask {
public:
    static constexpr double FADE = 0.5;  // seconds, real time
    void start() override;
    void stop() override;

private:
    KzDelayFn done_;
};

class KzBFTWaveStart : public KzBattleFieldTask {
public:
    void start() override;
};

// At the end of a room that is not the last: the exit portal, the arrows, the next room's
// data; the step then waits until the own side has gone through the exit.
class KzBFTRoomEnd : public KzBattleFieldTask {
public:
    void start() override;
    void complete() override;
};

// The end effect: the floor in black and white silhouettes, battle time at a fifth, 4 s of
// real time.
class KzBFTEndEffect : public KzBattleFieldTask {
public:
    static constexpr const char* NAME = "end_effect";
    static constexpr double DURATION = 4;  // seconds, real time
    static constexpr double TIME_SCALE = 0.2;
    void start() override;
    void stop() override;
    void complete() override;

private:
    void restore();
    std::shared_ptr<KzTimer> timer_;
    bool shaded_ = false;
};

// The end effect's flow: without a step when the battle timed out.
class KzBFTPlayEndEffect : public KzBattleFieldTaskFlow {
public:
    void prepare() override;
};

void kz_fill_base_task_classes(KzBattleField& field);
