#pragma once
// One arena entry, an offered opponent or one of the top five, read from a packet in the
// order of its fields.
#include <cstdint>
#include <string>

namespace korin {
class PacketReader;
}

class KzAthleticModel {
public:
    // Least wire size of an entry, against which an entry count is checked.
    static constexpr std::size_t WIRE_BYTES = 4 + 2 + 4 * 4;

    void read(korin::PacketReader& in);

    uint32_t player_id_ = 0;
    std::string player_name_;
    uint32_t player_level_ = 0;
    uint32_t rank_ = 0;
    // The combatant row whose figure shows this player.
    uint32_t player_sn_ = 0;
    // Combat power.
    uint32_t player_gs_ = 0;
};

// One row of the hero board.
struct KzAthleticHero {
    uint32_t player_id_ = 0;
    std::string player_name_;
    uint32_t player_level_ = 0;
    uint32_t player_job_ = 0;
    uint32_t player_sex_ = 0;
    uint32_t rank_ = 0;
    uint32_t series_ = 0;
    // 1: online; anything else: offline.
    uint32_t online_ = 0;

    static constexpr std::size_t WIRE_BYTES = 4 + 2 + 6 * 4;
};
