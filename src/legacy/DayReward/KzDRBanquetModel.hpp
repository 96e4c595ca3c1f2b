#pragma once
// The player's banquet as the server reports it: the own state, the own banquet level (raised
// by refreshes), the banquets left today, and, while a banquet runs, its host, its level, its
// countdown and its guests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/native/PacketReader.hpp"

struct KzDRBanquetGuest {
    std::string name_;
    uint32_t pid_ = 0;
    uint32_t res_id_ = 0;
    uint32_t job_ = 0;
};

class KzDRBanquetModel {
public:
    // Reads the banquet state block (the reader stands after ST_BANQUET_INFO's login flag);
    // the part after the banquets left is there only when the own state is not ready.
    explicit KzDRBanquetModel(korin::PacketReader& in);

    void set_my_banquet_state(uint32_t v) { my_banquet_state_ = v; }
    void set_my_banquet_level(int64_t v) { my_banquet_level_ = v; }
    void set_my_banquet_left_times(int64_t v) { my_banquet_left_times_ = v; }
    void set_banquet_level(int64_t v) { banquet_level_ = v; }
    void set_host_name(const std::string& v) { banquet_host_name_ = v; }
    // Also sets the end: now + seconds.
    void set_count_down_time(int64_t seconds);
    void set_participator_count(int64_t v) { participator_count_ = v; }
    // Reads a guest list (uint n, n × string name, uint player id, uint res id, uint job) and
    // replaces the count and the list.
    void set_participator_list(korin::PacketReader& in);

    uint32_t my_banquet_state_ = 0;
    int64_t my_banquet_level_ = 1;
    int64_t my_banquet_left_times_ = 0;
    uint32_t banquet_host_pid_ = 0;
    std::string banquet_host_name_;
    int64_t banquet_level_ = 1;
    int64_t count_down_time_ = 0;
    int64_t count_down_end_time_ = 0;
    int64_t participator_count_ = 0;
    std::vector<KzDRBanquetGuest> participator_list_;
};
