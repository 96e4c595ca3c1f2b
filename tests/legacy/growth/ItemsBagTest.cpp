// Item records, the item block and the bag's messages: what the client keeps is exactly what
// the server's messages state, and an equip request leaves only when the wearer may wear it.
#include "tests/legacy/growth/GrowthFixture.hpp"

namespace growth_test {
namespace {

// Each case goes out through write_item_block and back through read_item_block, and is compared
// field by field. The byte count is pinned as well, so a field added to both sides in the same way
// would still show up as a change of the wire format.
TEST(ItemBlock, RoundTripsEquipmentWithItsHolesAndOtherItemsWithoutThem) {
    struct Case {
        const char* what;
        KzItemVoPtr item;
        size_t bytes;
    };
    // The two equipment records differ in their holes: one has a filled hole and an empty one, the
    // other has none. An empty hole {0, 0} must survive the trip, because the position in the list
    // tells which hole it is.
    auto holed = record(30006, 3, 1, true, 7);
    holed->engrave_level_ = 12;
    holed->engrave_exp_ = 300;
    holed->hole_list_ = {{11005, 5}, {0, 0}};
    auto bare = record(30006, 4, 1, true);
    bare->hole_num_ = 0;
    bare->hole_list_.clear();
    // The first 8 bytes are common to all items: one for the save type, four for the id and three
    // single-byte fields. Equipment adds 4 + 1 + 4 for strengthening, engraving level and
    // engraving experience, one byte for the hole count and five per hole. That makes 28 bytes
    // with two holes and 18 without.
    const Case cases[] = {
        {"a gem stack", record(11001, 17, 5), 8},
        {"equipment with two holes", holed, 8 + 4 + 1 + 4 + 1 + 2 * 5},
        {"equipment without holes", bare, 8 + 4 + 1 + 4 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        korin::Packet out(ST_ITEM_BAG);
        write_item_block(out, *c.item);
        korin::Packet in(ST_ITEM_BAG, out.body());
        EXPECT_EQ(in.fields().size(), c.bytes);
        korin::PacketReader r(in);
        auto back = read_item_block(r);
        ASSERT_FALSE(r.isBad());
        // Nothing may be left over, since blocks follow one another in a list message and a stray
        // byte would shift every later item.
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(back->save_type_, c.item->save_type_);
        EXPECT_EQ(back->id_, c.item->id_);
        EXPECT_EQ(back->index_, c.item->index_);
        EXPECT_EQ(back->item_num_, c.item->item_num_);
        EXPECT_EQ(back->item_bind_, c.item->item_bind_);
        EXPECT_EQ(back->strengthen_level_, c.item->strengthen_level_);
        EXPECT_EQ(back->engrave_level_, c.item->engrave_level_);
        EXPECT_EQ(back->engrave_exp_, c.item->engrave_exp_);
        // The count is compared with the length of the source's list and not with its hole_num_,
        // so the count that was read has to agree with the holes actually written.
        EXPECT_EQ(back->hole_num_, static_cast<int>(c.item->hole_list_.size()));
        EXPECT_EQ(back->hole_list_, c.item->hole_list_);
        // Cut short anywhere, the block reads bad instead of a record.
        for (size_t cut = 1; cut < c.bytes; ++cut) {
            // The cuts leave from bytes - 1 down to 1 byte. Equipment cut to exactly 8 bytes is as
            // long as a complete gem stack, yet must read bad, because its leading save type
            // promises the equipment fields.
            std::vector<uint8_t> body = out.body();
            body.resize(body.size() - cut);
            korin::Packet shorter(ST_ITEM_BAG, body);
            korin::PacketReader rs(shorter);
            read_item_block(rs);
            EXPECT_TRUE(rs.isBad()) << "cut " << cut;
        }
    }
}

// The bytes are written by hand in the block's order, since write_item_block would take the count
// from a real list. 200 holes would need 1000 more bytes and none follow.
TEST(ItemBlock, AHoleCountTheBytesCannotHoldReadsBad) {
    korin::Packet out(ST_ITEM_BAG);
    out.writeUbyte(ITEM_ST_EQUIP);
    out.writeInt(30006);
    for (int i = 0; i < 3; ++i) out.writeUbyte(1);
    out.writeUint(1);
    out.writeUbyte(1);
    out.writeUint(0);
    out.writeUbyte(200);  // 200 holes, none written
    korin::Packet in(ST_ITEM_BAG, out.body());
    korin::PacketReader r(in);
    auto item = read_item_block(r);
    EXPECT_TRUE(r.isBad());
    // A record comes back even from a bad read, so callers have to ask isBad() before they use it.
    // Its hole list must stay empty and not hold 200 blank entries.
    EXPECT_TRUE(item->hole_list_.empty());
}

TEST_F(GrowthTest, AnEquipRequestLeavesOnlyForAWearerOfTheLevel) {
    // Every piece of the data fits every job; the job text is the rules' (their own test).
    const int tier2 = item_id("II_EQUIP_WEAPON_QINGFENG_01_T2");  // level 21
    const int tier1 = item_id("II_EQUIP_WEAPON_QINGFENG_06");     // level 1
    struct Case {
        int item, level;
        bool sent;
    };
    // Level 12 is below the 21 the piece needs and is refused. Level 21 passes, so the limit is
    // inclusive. Two of the three cases send, which is the count expected after the flush.
    const Case cases[] = {{tier2, 12, false}, {tier2, 21, true}, {tier1, 1, true}};
    size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        main->level_ = c.level;
        auto item = record(c.item, 6, 1, true);
        EXPECT_EQ(figure->send_pt_equip_item(*item, PARTNER), c.sent);
        if (c.sent) ++expected;
    }
    // The first case alone produces a refusal, and it must be the one about the level. The job
    // text has to stay away, or the wrong rule stopped the request.
    EXPECT_TRUE(said("角色等级不足，不能使用该装备"));
    EXPECT_FALSE(said("该职业不能使用此装备"));
    flush();
    ASSERT_EQ(capture.count(PT_EQUIP_ITEM), expected);
    // The front packet belongs to the level 21 case, the first one that sent. Both sends name cell
    // 6.
    korin::Packet sent = capture.of(PT_EQUIP_ITEM).front();
    korin::PacketReader r(sent);
    EXPECT_EQ(r.readUbyte(), 6);  // bag cell
    EXPECT_EQ(r.readUbyte(), 3);  // the weapon's slot
    EXPECT_EQ(r.readUint(), static_cast<uint32_t>(PARTNER));
    // No partner model: nothing leaves.
    EXPECT_FALSE(figure->send_pt_equip_item(*record(tier1, 6, 1, true), 999));
}

// The two kinds of list follow different rules. A bag list is the whole truth and drops what it
// does not name, while a partner's list overwrites the slots it names and leaves the rest.
TEST_F(GrowthTest, AFullListReplacesTheBagAndAPartnersListKeepsTheSlotsItDoesNotName) {
    const int weapon = item_id("II_EQUIP_WEAPON_QINGFENG_06"), cap = item_id("II_EQ_CAP_01");
    send_list(0, 1, 30, {record(11001, 1, 5), record(weapon, 2, 1, true)});
    EXPECT_EQ(figure->get_valid_cell(), 30);
    ASSERT_EQ(figure->get_bag_item_list().size(), 2u);
    EXPECT_EQ(figure->get_bag_item_list()[1]->item_num_, 5);
    EXPECT_EQ(figure->get_bag_item_list()[2]->index_, 2);
    // Container type 2 leaves the usable cells; type 1 with 0 locks them all.
    send_list(0, 2, 50, {record(11001, 3, 1)});
    EXPECT_EQ(figure->get_valid_cell(), 30);
    ASSERT_EQ(figure->get_bag_item_list().size(), 1u);
    send_list(0, 1, 0, {});
    EXPECT_EQ(figure->get_valid_cell(), 0);
    EXPECT_TRUE(figure->get_bag_item_list().empty());
    // ST_BAG_VALID with 0 changes nothing, above 0 sets the count.
    auto valid = [&](int cells) {
        deliver(*figure, &KzFigureController::on_bag_valid, ST_BAG_VALID, [&](korin::Packet& p) {
            p.writeUbyte(1);
            p.writeUbyte(static_cast<uint8_t>(cells));
        });
    };
    // The second call comes after a non-zero count on purpose, so a handler that stored the 0
    // would be caught. In a type 1 list the same 0 does lock every cell.
    valid(40);
    valid(0);
    EXPECT_EQ(figure->get_valid_cell(), 40);

    send_list(PARTNER, 2, 0, {record(weapon, 3, 1, true), record(cap, 2, 1, true)});
    // This list names slot 3 alone, so the weapon there changes while the cap in slot 2 stays.
    send_list(PARTNER, 2, 0, {record(weapon + 1, 3, 1, true)});
    ASSERT_EQ(main->equip_list_.size(), 2u);
    EXPECT_EQ(main->equip_list_[3]->id_, weapon + 1);
    EXPECT_EQ(main->equip_list_[2]->id_, cap);
}

// The records themselves move between the bag and the worn list. The pointer comparisons show that
// no copy is made, and index_ must follow each move, because it holds the cell or slot the record
// now sits in.
TEST_F(GrowthTest, EquippingSwapsWithTheWornPieceAndUnequippingMovesItToTheNamedCell) {
    const int weapon = item_id("II_EQUIP_WEAPON_QINGFENG_06");
    auto bag = [&]() -> KzFigureController::Bag& { return figure->get_bag_item_list(); };
    // The equip message gives the bag cell before the slot, while the unequip message further down
    // gives the slot before the cell. Both numbers are single bytes, so swapping them would not be
    // noticed by the reader.
    auto equip = [&](int cell, int slot) {
        deliver(*figure, &KzFigureController::on_equip_item, ST_EQUIP_ITEM, [&](korin::Packet& p) {
            p.writeUbyte(1);
            p.writeUint(PARTNER);
            p.writeUbyte(static_cast<uint8_t>(cell));
            p.writeUbyte(static_cast<uint8_t>(slot));
        });
    };
    auto first = record(weapon, 4, 1, true), second = record(weapon + 1, 5, 1, true);
    bag()[4] = first;
    bag()[5] = second;
    equip(4, 3);  // into an empty slot: the cell empties
    EXPECT_EQ(main->equip_list_[3], first);
    EXPECT_EQ(first->index_, 3);
    // Absence is tested with count(), because operator[] on the map would insert an empty entry
    // for the cell and change the bag under test.
    EXPECT_FALSE(bag().count(4));
    equip(5, 3);  // into an occupied slot: the former piece takes the new one's cell
    EXPECT_EQ(main->equip_list_[3], second);
    EXPECT_EQ(bag()[5], first);
    EXPECT_EQ(first->index_, 5);

    deliver(*figure, &KzFigureController::on_unequip_item, ST_UNEQUIP_ITEM, [&](korin::Packet& p) {
        p.writeUbyte(1);
        p.writeUint(PARTNER);
        p.writeUbyte(3);
        p.writeUbyte(9);
    });
    EXPECT_FALSE(main->equip_list_.count(3));
    EXPECT_EQ(bag()[9], second);
    EXPECT_EQ(second->index_, 9);
}

TEST_F(GrowthTest, DeletionsAndCreatedItemsChangeTheCellsTheyName) {
    auto& bag = figure->get_bag_item_list();
    bag[1] = record(11001, 1, 5);
    // The number in the message is what remains in the cell, not what is taken away: from a stack
    // of 5, a 2 leaves 2, and a 0 removes the record.
    auto remove = [&](int container, int cell, int count) {
        deliver(*figure, &KzFigureController::on_delete_item, ST_DELETE_ITEM, [&](korin::Packet& p) {
            p.writeUbyte(1);
            p.writeUbyte(static_cast<uint8_t>(container));
            p.writeUbyte(static_cast<uint8_t>(cell));
            p.writeInt(count);
        });
    };
    remove(2, 1, 0);  // another container: nothing
    remove(1, 7, 0);  // an empty cell: nothing
    // The stack must still be there after the two messages that do not concern it. The assertion
    // also keeps the dereference below from meeting an empty entry.
    ASSERT_TRUE(bag.count(1));
    remove(1, 1, 2);
    EXPECT_EQ(bag[1]->item_num_, 2);
    remove(1, 1, 0);
    EXPECT_FALSE(bag.count(1));

    // One equipment stack listed for two cells: two records, each with holes of its own.
    const int weapon = item_id("II_EQUIP_WEAPON_QINGFENG_06");
    // The stack's own values come first: strengthening 4, engraving experience 30 and two holes.
    // Then comes the number of places, 2, and a cell with a count for each, here cells 11 and 12.
    // The save type takes four bytes here, against one in the item block.
    deliver(*figure, &KzFigureController::on_create_item, ST_CREATE_ITEM, [&](korin::Packet& p) {
        p.writeUbyte(1);
        p.writeUbyte(1);
        p.writeUint(static_cast<uint32_t>(weapon));
        p.writeUint(1);
        p.writeUint(ITEM_ST_EQUIP);
        p.writeUint(4);
        p.writeUbyte(2);
        p.writeUint(30);
        p.writeUbyte(2);
        for (int h = 0; h < 2; ++h) {
            p.writeUint(11001);
            p.writeUbyte(1);
        }
        p.writeUint(2);
        p.writeUbyte(11);
        p.writeUint(1);
        p.writeUbyte(12);
        p.writeUint(1);
    });
    ASSERT_TRUE(bag.count(11) && bag.count(12));
    EXPECT_EQ(bag[11]->strengthen_level_, 4);
    EXPECT_EQ(bag[12]->engrave_exp_, 30);
    // Changing a gem in the record of cell 11 would also change cell 12 if the two records shared
    // their holes.
    bag[11]->hole(1)->id_ = 11002;
    EXPECT_EQ(bag[12]->hole(1)->id_, 11001);

    // The elixir is counted over every stack.
    const int elixir = item_id("II_TOOL_MEDICINAL_01");
    bag[20] = record(elixir, 20, 7);
    bag[33] = record(elixir, 33, 3);
    EXPECT_EQ(figure->get_shendan_num(), 10);
}

// The optional list has three states to keep apart: no answer yet, an answer with partners and an
// answer with none. The numbers keep the server's order, so {3, 1, 2} must not come out sorted.
TEST_F(GrowthTest, TheRecruitableListIsReplacedAndAnEmptyOneIsKeptEmpty) {
    EXPECT_FALSE(figure->can_invite_list_.has_value());
    auto list = [&](std::vector<uint32_t> sns) {
        deliver(*figure, &KzFigureController::on_can_invite_list, ST_PTN_CAN_INVITE, [&](korin::Packet& p) {
            p.writeUbyte(static_cast<uint8_t>(sns.size()));
            for (auto sn : sns) p.writeUint(sn);
        });
    };
    list({3, 1, 2});
    EXPECT_EQ(*figure->can_invite_list_, (std::vector<int>{3, 1, 2}));
    list({});
    ASSERT_TRUE(figure->can_invite_list_.has_value());
    EXPECT_TRUE(figure->can_invite_list_->empty());
}

TEST_F(GrowthTest, TheRequestsCarryTheirFieldsInOrder) {
    figure->send_pt_unequip_item(3, PARTNER);
    figure->send_use_item(*record(11001, 8, 1), PARTNER);
    figure->send_delete_item(BACKPACK_TYPE_BAG, 8, 5);
    figure->send_adjust_item();
    figure->get_otherplayer_details(4242);
    figure->send_invite_partner(17);
    flush();
    // Reads one captured request by the given field widths, 1 for a byte and anything else for
    // four bytes. A wrong number of packets yields an empty list, so front() is not called on
    // nothing, and leftover bytes fail the test.
    auto fields = [&](uint16_t type, const std::vector<int>& widths) {
        EXPECT_EQ(capture.count(type), 1u) << type;
        if (capture.count(type) != 1) return std::vector<int64_t>{};
        korin::Packet p = capture.of(type).front();
        korin::PacketReader r(p);
        std::vector<int64_t> out;
        for (int w : widths) out.push_back(w == 1 ? r.readUbyte() : static_cast<int64_t>(r.readInt()));
        EXPECT_EQ(r.remaining(), 0u) << type;
        return out;
    };
    EXPECT_EQ(fields(PT_UNEQUIP_ITEM, {1, 4}), (std::vector<int64_t>{3, PARTNER}));
    // The request names the item by its cell, 8, and not by its id 11001.
    EXPECT_EQ(fields(PT_USE_ITEM, {1, 4}), (std::vector<int64_t>{8, PARTNER}));
    EXPECT_EQ(fields(PT_DELETE_ITEM, {1, 1, 4}), (std::vector<int64_t>{BACKPACK_TYPE_BAG, 8, 5}));
    EXPECT_EQ(fields(PT_ADJUST_ITEM, {1}), (std::vector<int64_t>{BACKPACK_TYPE_BAG}));
    EXPECT_EQ(fields(PT_GET_PLAYER_DETAILS, {4}), (std::vector<int64_t>{4242}));
    EXPECT_EQ(fields(PT_PTN_INVITE, {4}), (std::vector<int64_t>{17}));
}

}  // namespace
}  // namespace growth_test
