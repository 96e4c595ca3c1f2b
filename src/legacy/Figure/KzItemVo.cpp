/*
 * Turns item blocks from a packet into records and back. Reader and writer must keep the same
 * field order and widths, since nothing in the block marks where a field begins. The save type
 * goes first because it alone decides whether the equipment part follows.
 */
#include "src/legacy/Figure/KzItemVo.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "src/legacy/GlobalDefine.hpp"

KzItemVo::Hole* KzItemVo::hole(int number) {
    // Holes count from 1: with two holes, 2 gives position 1, while 0 and 3 give nullptr.
    if (number < 1 || number > static_cast<int>(hole_list_.size())) return nullptr;
    return &hole_list_[static_cast<size_t>(number - 1)];
}

const KzItemVo::Hole* KzItemVo::hole(int number) const {
    return const_cast<KzItemVo*>(this)->hole(number);
}

KzItemVoPtr read_item_block(korin::PacketReader& in) {
    using R = korin::PacketReader;
    auto item = std::make_shared<KzItemVo>();
    item->save_type_ = in.readUbyte();
    item->id_ = in.readInt();
    item->index_ = in.readUbyte();
    item->item_num_ = in.readUbyte();
    item->item_bind_ = in.readUbyte();
    if (item->save_type_ == ITEM_ST_EQUIP) {
        item->strengthen_level_ = static_cast<int>(in.readUint());
        item->engrave_level_ = in.readUbyte();
        item->engrave_exp_ = static_cast<int>(in.readUint());
        // A hole takes a uint and a ubyte; the count passes checkCount with that size before the
        // list is sized by it.
        item->hole_num_ = static_cast<int>(in.checkCount(in.readUbyte(), R::kUint + R::kUbyte));
        item->hole_list_.resize(static_cast<size_t>(item->hole_num_));
        for (auto& h : item->hole_list_) {
            h.id_ = static_cast<int>(in.readUint());
            h.level_ = in.readUbyte();
        }
    }
    return item;
}

void write_item_block(korin::Packet& out, const KzItemVo& item) {
    out.writeUbyte(static_cast<uint8_t>(item.save_type_));
    out.writeInt(item.id_);
    out.writeUbyte(static_cast<uint8_t>(item.index_));
    out.writeUbyte(static_cast<uint8_t>(item.item_num_));
    out.writeUbyte(static_cast<uint8_t>(item.item_bind_));
    if (item.save_type_ != ITEM_ST_EQUIP) return;
    // Unset equipment fields go out as level 1, engrave level 1 and experience 0.
    out.writeUint(static_cast<uint32_t>(item.strengthen_level_.value_or(1)));
    out.writeUbyte(static_cast<uint8_t>(item.engrave_level_.value_or(1)));
    out.writeUint(static_cast<uint32_t>(item.engrave_exp_.value_or(0)));
    // The list decides how many holes are written; hole_num_ is not consulted.
    out.writeUbyte(static_cast<uint8_t>(item.hole_list_.size()));
    for (const auto& h : item.hole_list_) {
        out.writeUint(static_cast<uint32_t>(h.id_));
        out.writeUbyte(static_cast<uint8_t>(h.level_));
    }
}
