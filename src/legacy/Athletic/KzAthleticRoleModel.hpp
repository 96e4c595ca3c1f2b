#pragma once
// The player's own arena record: rank, winning streak, the cool-down left when it arrived,
// combat power and the fight records, the one received last first.
#include <cstdint>
#include <string>
#include <vector>

namespace korin {
class PacketReader;
}

struct KzAthleticFightRecord {
    // 1: the player challenged; anything else: the other player did.
    uint32_t challenger_ = 0;
    uint32_t unused_ = 0;
    std::string other_name_;
    // 1: the player won; anything else is a loss.
    uint32_t win_ = 0;
    uint32_t rank_before_ = 0;
    uint32_t rank_after_ = 0;
    // Seconds since the fight.
    uint32_t seconds_ago_ = 0;

    static constexpr std::size_t WIRE_BYTES = 4 * 2 + 2 + 4 * 4;
};

class KzAthleticRoleModel {
public:
    void read(korin::PacketReader& in);

    uint32_t rank_ = 0;
    uint32_t series_ = 0;
    // Seconds of cool-down left when the record arrived; 0 once it ran out or was cleared.
    uint32_t cd_time_ = 0;
    uint32_t gs_ = 0;
    uint32_t record_num_ = 0;
    std::vector<KzAthleticFightRecord> record_list_;
};
