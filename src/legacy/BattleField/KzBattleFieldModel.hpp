#pragma once
// The battle's data: the players and the monsters of every room and wave as the server sent
// them, the current room and wave, and which fighter models have their sprite sheets loaded.
#include <cstdint>
#include <memory>
#include <vector>

class KzAttackerModel;
class KzBattleField;
class KzBattleRole;

struct KzBattlePlayerEntry {
    uint32_t player_id_ = 0;
    int32_t partner_count_ = 0;
    std::vector<std::shared_ptr<KzAttackerModel>> models_;
};

struct KzBattleWaveRecord {
    int64_t max_wave_ = 0;
    uint32_t mi_ = 0;
    uint32_t level_interval_ = 0;  // seconds
    std::vector<std::shared_ptr<KzAttackerModel>> monsters_;
};

class KzBattleFieldModel {
public:
    explicit KzBattleFieldModel(KzBattleField*) {}

    bool is_first_room() const { return current_room_ == 1; }
    bool is_final_room() const { return current_room_ >= max_room_; }
    bool is_first_wave() const { return is_first_room() && current_wave_ == 1; }
    bool is_final_wave() const { return is_final_room() && current_wave_ >= max_wave_; }

    // The wave record of the current room and wave; nullptr when the data holds none.
    KzBattleWaveRecord* current_wave_record();

    std::vector<KzBattlePlayerEntry> players_;
    // monsters_[room - 1][wave - 1]
    std::vector<std::vector<KzBattleWaveRecord>> monsters_;
    std::vector<std::shared_ptr<KzBattleRole>> new_monsters_;
    // Insertion-ordered sets: loading order follows arrival.
    std::vector<std::shared_ptr<KzAttackerModel>> new_assets_;
    std::vector<std::shared_ptr<KzAttackerModel>> old_assets_;
    int64_t max_room_ = 1;
    int64_t max_wave_ = 1;
    int64_t current_room_ = 0;
    int64_t current_wave_ = 0;
    double wave_start_time_ = 0;
    double room_start_time_ = 0;
};
