/*
 * Decodes one fighter from a packet and formats the record and realm texts for the matching
 * screen's cards.
 */
#include "src/legacy/Pvp/KzPvpFighter.hpp"

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Data/prop_pk_level.hpp"

std::optional<KzPvpFighter> KzPvpFighter::read(korin::PacketReader& in) {
    KzPvpFighter f;
    // The fields carry no tags on the wire, so swapping two reads would shift the values after
    // them.
    f.dpid_ = in.readUint();
    f.player_id_ = in.readUint();
    f.player_name_ = in.readString();
    f.level_ = in.readUint();
    f.gs_ = in.readUint();
    f.job_ = in.readUint();
    f.jingjie_ = in.readUint();
    f.server_name_ = in.readString();
    f.pvp_win_num_ = in.readUint();
    f.pvp_fail_num_ = in.readUint();
    f.pvp_con_win_ = in.readUint();
    f.pvp_con_fail_ = in.readUint();
    if (in.isBad()) return std::nullopt;
    return f;
}

std::string kz_pvp_record_line(uint64_t wins, uint64_t losses) {
    const uint64_t games = wins + losses;
    // The guard avoids dividing by zero; 2 wins and 1 loss give 200 / 3, shown as 66%.
    const uint64_t percent = games == 0 ? 0 : wins * 100 / games;
    return std::to_string(games) + "战" + std::to_string(wins) + "胜 (" + std::to_string(percent) + "%)";
}

std::string kz_pvp_realm_name(int64_t jingjie) {
    const auto* row = propPkLevel().get(jingjie);
    return row ? row->Level : "";
}
