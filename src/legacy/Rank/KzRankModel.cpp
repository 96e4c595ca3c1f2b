/*
 * Turns a leaderboard reply into rows and files them, with the own rank and the row count, in
 * three maps under one board id. All three are written together after the whole reply has been
 * read, so they describe the same reply.
 */
#include "src/legacy/Rank/KzRankModel.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::optional<uint32_t> KzRankModel::set_rank_data(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t tbl_id = in.readUint();
    const uint32_t my_rank = in.readUint();
    // A row takes at least four numbers and a string's length.
    const uint32_t n = in.readCount(4 * korin::PacketReader::kUint + korin::PacketReader::kString);
    std::vector<KzRankRow> rows;
    // Checked before reserve, so that a bad count never sizes the vector.
    if (in.isBad()) return std::nullopt;
    rows.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        KzRankRow row;
        row.id = in.readUint();
        row.name = in.readString();
        row.level = in.readUint();
        row.gs = in.readUint();
        row.gold = in.readUint();
        rows.push_back(std::move(row));
    }
    // Catches a reply that ends inside a row.
    if (in.isBad()) return std::nullopt;
    rank_map_[tbl_id] = std::move(rows);
    my_rank_[tbl_id] = my_rank;
    rank_num_[tbl_id] = n;
    return tbl_id;
}

// The pointer leads into the map, and the next reply for this board replaces the rows behind it.
const std::vector<KzRankRow>* KzRankModel::get_rank(uint32_t tbl_id) const {
    auto it = rank_map_.find(tbl_id);
    return it == rank_map_.end() ? nullptr : &it->second;
}

uint32_t KzRankModel::get_my_rank(uint32_t tbl_id) const {
    auto it = my_rank_.find(tbl_id);
    return it == my_rank_.end() ? 0 : it->second;
}

uint32_t KzRankModel::get_rank_num(uint32_t tbl_id) const {
    auto it = rank_num_.find(tbl_id);
    return it == rank_num_.end() ? 0 : it->second;
}

static KzModuleRegistrar registrar("legacy.Rank.KzRankModel", [] { return std::any{}; });
