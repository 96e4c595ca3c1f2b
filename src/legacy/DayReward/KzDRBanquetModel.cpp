/*
 * Fills the banquet state from a server packet; the order of the reads is the packet's layout and
 * must not change.
 */
#include "src/legacy/DayReward/KzDRBanquetModel.hpp"

#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"

KzDRBanquetModel::KzDRBanquetModel(korin::PacketReader& in) {
    my_banquet_state_ = in.readUint();
    my_banquet_level_ = in.readUint();
    my_banquet_left_times_ = in.readUint();
    // The remaining fields keep their defaults here: no host, level 1, no countdown and no guests.
    if (my_banquet_state_ == KzDRBanquetDefine::BANQUET_STATE_READY) return;
    banquet_host_pid_ = in.readUint();
    banquet_host_name_ = in.readString();
    banquet_level_ = in.readUint();
    set_count_down_time(in.readUint());
    set_participator_list(in);
}

void KzDRBanquetModel::set_count_down_time(int64_t seconds) {
    // Storing the end as a clock time lets a countdown be worked out afresh at any moment.
    count_down_time_ = seconds;
    count_down_end_time_ = kz_dayreward_now() + seconds;
}

void KzDRBanquetModel::set_participator_list(korin::PacketReader& in) {
    // A guest is at least three uints and an empty string.
    const uint32_t n = in.readCount(14);
    std::vector<KzDRBanquetGuest> guests;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) {
        KzDRBanquetGuest g;
        g.name_ = in.readString();
        g.pid_ = in.readUint();
        g.res_id_ = in.readUint();
        g.job_ = in.readUint();
        guests.push_back(std::move(g));
    }
    // Guests are gathered in a local list, so a packet that breaks off leaves the former list and
    // count untouched.
    if (in.isBad()) return;
    participator_list_ = std::move(guests);
    participator_count_ = static_cast<int64_t>(participator_list_.size());
}
