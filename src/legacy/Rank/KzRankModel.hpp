#pragma once
// The leaderboards as the server last sent them, by board id (1 arena, 2 level, 3 wealth,
// 4 combat power): each board's rows in the order they came, the player's own place on it
// (0: not on the board) and its row count; and the worships used, one count for all boards.
// It lives from login to the next login, so the window shows the boards again on reopening.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korin {
class Packet;
}

struct KzRankRow {
    uint32_t id = 0;
    std::string name;
    uint32_t level = 0;
    uint32_t gs = 0;
    uint32_t gold = 0;
};

class KzRankModel {
public:
    // Reads a whole ST_RANK_ANS and replaces that board; answers its id, or nothing when the
    // reply is cut short (the model is left as it was).
    std::optional<uint32_t> set_rank_data(korin::Packet& packet);
    void set_kiss(uint32_t count) { kiss_num_ = count; }
    uint32_t get_kiss() const { return kiss_num_.value_or(0); }
    // The board's rows; nothing before its first reply.
    const std::vector<KzRankRow>* get_rank(uint32_t tbl_id) const;
    uint32_t get_my_rank(uint32_t tbl_id) const;
    uint32_t get_rank_num(uint32_t tbl_id) const;

private:
    std::map<uint32_t, std::vector<KzRankRow>> rank_map_;
    std::map<uint32_t, uint32_t> my_rank_;
    std::map<uint32_t, uint32_t> rank_num_;
    std::optional<uint32_t> kiss_num_;
};
