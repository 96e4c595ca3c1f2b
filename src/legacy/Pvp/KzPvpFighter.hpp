#pragma once
// One fighter of a cross-server start message (WTC_PVP_START / ST_PVP_START), in wire order,
// and the record line the matching screen shows for a fighter's cross-server results.
#include <cstdint>
#include <optional>
#include <string>

namespace korin {
class PacketReader;
}

struct KzPvpFighter {
    uint32_t dpid_ = 0;
    uint32_t player_id_ = 0;
    std::string player_name_;
    uint32_t level_ = 0;
    uint32_t gs_ = 0;
    uint32_t job_ = 0;
    uint32_t jingjie_ = 0;
    std::string server_name_;
    uint32_t pvp_win_num_ = 0;
    uint32_t pvp_fail_num_ = 0;
    uint32_t pvp_con_win_ = 0;
    uint32_t pvp_con_fail_ = 0;

    // The twelve fields; nothing when the packet ends first.
    static std::optional<KzPvpFighter> read(korin::PacketReader& in);
};

// "<games>战<wins>胜 (<percent>%)", the percentage cut to a whole number, 0 without games.
std::string kz_pvp_record_line(uint64_t wins, uint64_t losses);
// The realm's name: the Level column of the realm's row of propPkLevel ("" without one).
std::string kz_pvp_realm_name(int64_t jingjie);
