/*
 * Fills the arena record from a packet, reading the fields in wire order and then turning the
 * fight records latest first.
 */
#include "src/legacy/Athletic/KzAthleticRoleModel.hpp"

#include <algorithm>

#include "platform/native/PacketReader.hpp"

void KzAthleticRoleModel::read(korin::PacketReader& in) {
    rank_ = in.readUint();
    series_ = in.readUint();
    cd_time_ = in.readUint();
    gs_ = in.readUint();
    record_num_ = in.readCount(KzAthleticFightRecord::WIRE_BYTES);
    record_list_.clear();
    // A bad reader ends the loop early, so record_list_ can hold fewer entries than record_num_;
    // walk the list by its own size.
    for (uint32_t i = 0; i < record_num_ && !in.isBad(); ++i) {
        KzAthleticFightRecord r;
        r.challenger_ = in.readUint();
        r.unused_ = in.readUint();
        r.other_name_ = in.readString();
        r.win_ = in.readUint();
        r.rank_before_ = in.readUint();
        r.rank_after_ = in.readUint();
        r.seconds_ago_ = in.readUint();
        record_list_.push_back(std::move(r));
    }
    // The last record to arrive is shown first.
    std::reverse(record_list_.begin(), record_list_.end());
}
