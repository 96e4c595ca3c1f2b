/*
 * Turns item packets into changes of the bag and equipment maps and passes each change on to the
 * open character sheet. Requests only send; the maps change when a server message arrives. A
 * handler reads its whole packet and checks isBad before it stores anything, so a malformed
 * message leaves the records as they were. Bag and equipment share the same record objects with
 * the views, and a record's index_ must match the map key it is filed under. The controller also
 * owns the sheet, another player's sheet and the invite window, whose callbacks hold it weakly.
 */
#include "src/legacy/Figure/KzFigureController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Figure/KzInviteView.hpp"
#include "src/legacy/Figure/KzOtherFigureView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

const utility::Trace log_figure("[KzFigureController]");
using R = korin::PacketReader;

// The fixed part of a partner entry of ST_OTHER_ALL_PTN: five uints, five ubytes, a string
// and the three counts that follow (attributes, orbs, then container, cells and items).
constexpr size_t kPartnerBytes = 5 * R::kUint + 3 * R::kUbyte + R::kString + 5 * R::kUbyte;
// Sizes of one attribute pair and one soul entry, given to checkCount with the count the packet
// states, before a vector is sized from it.
constexpr size_t kPairBytes = R::kUshort + R::kInt;
constexpr size_t kSoulBytes = 4 * R::kUint;

// A count byte followed by that many item blocks. The result is usable only after the caller has
// found the reader not bad.
std::vector<KzItemVoPtr> read_blocks(R& in) {
    std::vector<KzItemVoPtr> items(in.checkCount(in.readUbyte(), ITEM_BLOCK_MIN_BYTES));
    for (auto& item : items) item = read_item_block(in);
    return items;
}

}  // namespace

// Looked up in the session at each call, so code that runs later meets the current login's
// controller or nullptr, not a stale one.
std::shared_ptr<KzFigureController> kz_figure_controller() {
    return KzSession::get<KzFigureController>(KzFigureController::MEMBER);
}

namespace {

// Without the menu, a tap on another player asks the session's controller for the details.
class KzDetailsMenu final : public KzPlayerMenu {
public:
    void open_mutual_view(KzPlayer& figure) override {
        auto self = kz_figure_controller();
        if (auto id = figure.get_player_id(); self && id) self->get_otherplayer_details(*id);
    }
};

}  // namespace

// The controller is made anew per login while the installed menu is kept by pointer, hence the
// static object, which outlives every controller. A menu already installed is left in place.
KzFigureController::KzFigureController() {
    static KzDetailsMenu details;
    if (!KzUpcall<KzPlayerMenu>::get()) KzUpcall<KzPlayerMenu>::install(&details);
}

// Sums over cells, so stacks of 20 and 5 give 25. An id constant that does not resolve becomes -1
// in place of an item id.
int KzFigureController::get_shendan_num() const {
    const int64_t elixir = KzIdConst::resolve("II_TOOL_MEDICINAL_01").value_or(-1);
    int total = 0;
    for (const auto& [cell, item] : bag_item_list_)
        if (item && item->id_ == elixir) total += item->item_num_;
    return total;
}

// Needs both the item's table row and the partner's model, because the job and level checks
// compare the two. A missing one is logged and answers false without a floating message.
bool KzFigureController::send_pt_equip_item(const KzItemVo& item, int partner_id) {
    const auto* row = propItem().get(item.id_);
    auto players = kz_player_mng();
    auto partner = players ? players->get_partner_model(partner_id) : nullptr;
    if (!row || !partner) {
        log_figure("send_pt_equip_item, no item row or partner " + std::to_string(partner_id));
        return false;
    }
    // A job or level the model lacks is checked as 0.
    if (auto refusal =
            item_equip_refusal(*row, partner->get_job().value_or(0), partner->get_level().value_or(0))) {
        show_floating_message(*refusal);
        return false;
    }
    // The item is named by its bag cell, not its id, and the row's ItemKind2 goes out as the slot.
    // The order and widths of the writes are the message format.
    auto p = Packet::create(PT_EQUIP_ITEM);
    p->writeByte(static_cast<int8_t>(item.index_));
    p->writeByte(static_cast<int8_t>(row->ItemKind2));
    p->writeUint(static_cast<uint32_t>(partner_id));
    send_to_game_server(*p);
    return true;
}

// Nothing changes here; the item moves back to the bag when on_unequip_item runs.
void KzFigureController::send_pt_unequip_item(int slot, int partner_id) {
    auto p = Packet::create(PT_UNEQUIP_ITEM);
    p->writeByte(static_cast<int8_t>(slot));
    p->writeUint(static_cast<uint32_t>(partner_id));
    send_to_game_server(*p);
}

void KzFigureController::send_use_item(const KzItemVo& item, int partner_id) {
    auto p = Packet::create(PT_USE_ITEM);
    p->writeByte(static_cast<int8_t>(item.index_));
    p->writeUint(static_cast<uint32_t>(partner_id));
    send_to_game_server(*p);
}

// Container and cell travel as one byte each, the count as a full int, so a large stack's count is
// not cut down to a byte.
void KzFigureController::send_delete_item(int container_type, int cell, int count) {
    auto p = Packet::create(PT_DELETE_ITEM);
    p->writeByte(static_cast<int8_t>(container_type));
    p->writeByte(static_cast<int8_t>(cell));
    p->writeInt(count);
    send_to_game_server(*p);
}

void KzFigureController::send_adjust_item() {
    auto p = Packet::create(PT_ADJUST_ITEM);
    p->writeByte(static_cast<int8_t>(BACKPACK_TYPE_BAG));
    send_to_game_server(*p);
}

// The answer comes through on_other_all_partner, which opens the sheet.
void KzFigureController::get_otherplayer_details(int player_id) {
    auto p = Packet::create(PT_GET_PLAYER_DETAILS);
    p->writeUint(static_cast<uint32_t>(player_id));
    send_to_game_server(*p);
}

void KzFigureController::send_invite_partner(int sn) {
    auto p = Packet::create(PT_PTN_INVITE);
    p->writeUint(static_cast<uint32_t>(sn));
    send_to_game_server(*p);
}

// Closes a sheet still open, shows a new one and subscribes it to the attribute changes of all
// partners. The subscription's id is kept so that close_figure can end it.
void KzFigureController::open_figure() {
    if (figure_view_) figure_view_->close();
    auto view = std::make_shared<KzFigureView>();
    figure_view_ = view;
    view->show();
    // The controller owns the view and the view owns this callback, so a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<KzFigureController> self = kz_figure_controller();
    view->set_close_callback([self] {
        if (auto me = self.lock()) me->close_figure();
    });
    if (auto d = kz_dispacher()) {
        partner_dispacher_id_ =
            d->registe_all_partner_dispacher([self](int partner, uint16_t code, int value) {
                // A change can arrive after the sheet has gone, so both the controller and the
                // view are checked.
                auto me = self.lock();
                if (me && me->figure_view_) me->figure_view_->attr_dispacher(partner, code, value);
            });
    }
}

// Runs from the sheet's close callback. Clearing the id after the deletion makes a second call do
// nothing.
void KzFigureController::close_figure() {
    figure_view_.reset();
    if (partner_dispacher_id_) {
        if (auto d = kz_dispacher()) d->delete_all_partner_dispacher(*partner_dispacher_id_);
        partner_dispacher_id_.reset();
    }
}

void KzFigureController::set_adjust_btn_enable(bool flag) {
    if (figure_view_) figure_view_->set_adjust_btn_enable(flag);
}

// Only one such sheet is held: details arriving while one is open close it and open a new one.
void KzFigureController::open_other_player_detailsview(std::shared_ptr<KzPlayerModel> player,
                                                       std::vector<std::shared_ptr<KzPlayerModel>> partners) {
    if (other_details_view_) other_details_view_->close();
    auto view = std::make_shared<KzOtherFigureView>(std::move(player), std::move(partners));
    other_details_view_ = view;
    view->show();
}

void KzFigureController::open_invite_view() {
    if (invite_view_) invite_view_->close();
    invite_view_ = std::make_shared<KzInviteView>();
    invite_view_->show();
}

// The member is emptied before close runs, so anything close sets off already finds no invite
// window here.
void KzFigureController::close_invite_view() {
    auto view = std::move(invite_view_);
    invite_view_.reset();
    if (view) view->close();
}

// Drops the references without calling close on the windows.
void KzFigureController::forget_views() {
    figure_view_.reset();
    other_details_view_.reset();
    invite_view_.reset();
}

// Returns the model's live map, so what a handler writes through it stays in the partner's record.
// The text in what names the calling handler in the log.
std::map<int, KzItemVoPtr>* KzFigureController::partner_equip(int partner_id, const char* what) {
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id) : nullptr;
    if (!equip) log_figure(std::string(what) + ", no partner " + std::to_string(partner_id));
    return equip;
}

// ---- server messages ----

void KzFigureController::on_item_bag(korin::Packet& packet) {
    R in(packet);
    const int partner_id = static_cast<int>(in.readUint());
    const int container = in.readUbyte();
    const int cells = in.readUbyte();
    const auto items = read_blocks(in);
    // Nothing has been stored up to here, so a bad packet keeps the former bag and cell count.
    if (in.isBad()) return;
    // Only container 1 sets the number of usable cells; the count sent with other containers is
    // read and dropped.
    if (container == 1) valid_cell_ = cells;
    // Partner 0 stands for the bag, whose list is replaced as a whole: the old records are
    // cleared, and cells the message does not name end up empty.
    if (partner_id == 0) {
        bag_item_list_.clear();
        for (const auto& item : items) bag_item_list_[item->index_] = item;
    } else if (auto* equip = partner_equip(partner_id, "on_item_bag")) {
        for (const auto& item : items) (*equip)[item->index_] = item;
    }
    // The bag page is rebuilt rather than patched, since any cell may have changed.
    if (figure_view_) figure_view_->reset_bag_view();
}

void KzFigureController::on_bag_valid(korin::Packet& packet) {
    R in(packet);
    in.readUbyte();  // container type
    const int cells = in.readUbyte();
    if (in.isBad()) return;
    // A count of 0 is ignored and the former number of usable cells stays.
    if (cells > 0) valid_cell_ = cells;
}

void KzFigureController::on_equip_item(korin::Packet& packet) {
    R in(packet);
    in.readUbyte();  // result
    const int partner_id = static_cast<int>(in.readUint());
    const int cell = in.readUbyte();
    const int slot = in.readUbyte();
    if (in.isBad()) return;
    auto* equip = partner_equip(partner_id, "on_equip_item");
    if (!equip) return;
    // Both records are taken before either map is written, as the swap overwrites the slot. The
    // count test comes first because [] alone would insert a null entry for an empty slot or cell.
    KzItemVoPtr worn = equip->count(slot) ? (*equip)[slot] : nullptr;
    KzItemVoPtr moved = bag_item_list_.count(cell) ? bag_item_list_[cell] : nullptr;
    if (!moved) {
        log_figure("on_equip_item, empty bag cell " + std::to_string(cell));
        return;
    }
    // index_ is a bag cell while the item lies in the bag and a slot while it is worn. Equipping
    // from cell 7 into slot 2 gives the moved item index 2 and the item it replaces index 7.
    moved->index_ = slot;
    (*equip)[slot] = moved;
    if (worn) {
        worn->index_ = cell;
        bag_item_list_[cell] = worn;
    } else {
        bag_item_list_.erase(cell);
    }
    // The cell is removed before the replaced item is added: add_bag_item on a shown cell changes
    // only count and record, so the old icon would stay.
    if (figure_view_) {
        figure_view_->add_partner_equip(partner_id, moved);
        figure_view_->remove_bag_item(cell);
        if (worn) figure_view_->add_bag_item(worn);
    }
}

void KzFigureController::on_unequip_item(korin::Packet& packet) {
    R in(packet);
    in.readUbyte();  // result
    const int partner_id = static_cast<int>(in.readUint());
    const int slot = in.readUbyte();
    const int cell = in.readUbyte();
    if (in.isBad()) return;
    // An unknown partner or an empty slot ends the handler before the bag is touched, so no null
    // record gets into it.
    auto* equip = partner_equip(partner_id, "on_unequip_item");
    if (!equip) return;
    auto it = equip->find(slot);
    if (it == equip->end() || !it->second) {
        log_figure("on_unequip_item, empty slot " + std::to_string(slot));
        return;
    }
    // This copy keeps the record alive when its map entry is erased on the next line.
    auto item = it->second;
    equip->erase(it);
    // The record takes its new cell number before it is filed and shown, since the bag view places
    // an item by index_.
    item->index_ = cell;
    bag_item_list_[cell] = item;
    if (figure_view_) {
        figure_view_->remove_partner_equip(partner_id, slot);
        figure_view_->add_bag_item(item);
    }
}

void KzFigureController::on_delete_item(korin::Packet& packet) {
    R in(packet);
    in.readUbyte();  // result
    const int container = in.readUbyte();
    const int cell = in.readUbyte();
    const int count = in.readInt();
    if (in.isBad()) return;
    // Only the bag is kept up to date here; a message for another container changes nothing.
    if (container != BACKPACK_TYPE_BAG) return;
    auto it = bag_item_list_.find(cell);
    if (it == bag_item_list_.end() || !it->second) return;
    auto item = it->second;
    // The count is what remains, not what was removed: for a stack of 20, a message with 15 leaves
    // 15 and one with 0 empties the cell.
    item->item_num_ = count;
    if (count <= 0) {
        bag_item_list_.erase(it);
        if (figure_view_) figure_view_->remove_bag_item(cell);
    } else if (figure_view_) {
        figure_view_->add_bag_item(item);
    }
}

void KzFigureController::on_create_item(korin::Packet& packet) {
    // The packet describes the item once and then lists the cells that hold it, so one message can
    // fill several cells with the same item.
    R in(packet);
    in.readUbyte();  // result
    in.readUbyte();  // container type: created items always go to the bag
    KzItemVo shared;
    shared.id_ = static_cast<int>(in.readUint());
    shared.item_bind_ = static_cast<int>(in.readUint());
    shared.save_type_ = static_cast<int>(in.readUint());
    // These fields are in the packet only for equipment. Reading them for another type, or
    // skipping them for this one, would shift every read after them.
    if (shared.save_type_ == ITEM_ST_EQUIP) {
        shared.strengthen_level_ = static_cast<int>(in.readUint());
        shared.engrave_level_ = in.readUbyte();
        shared.engrave_exp_ = static_cast<int>(in.readUint());
        // hole_num_ keeps the checked count and sizes the list, so the two agree.
        shared.hole_num_ = static_cast<int>(in.checkCount(in.readUbyte(), R::kUint + R::kUbyte));
        shared.hole_list_.resize(static_cast<size_t>(shared.hole_num_));
        for (auto& h : shared.hole_list_) {
            h.id_ = static_cast<int>(in.readUint());
            h.level_ = in.readUbyte();
        }
    }
    struct Cell {
        int cell, count;
    };
    // Each entry takes a byte for the cell and a uint for the count.
    std::vector<Cell> cells(in.readCount(R::kUbyte + R::kUint));
    for (auto& c : cells) {
        c.cell = in.readUbyte();
        c.count = static_cast<int>(in.readUint());
    }
    if (in.isBad()) return;
    for (const auto& c : cells) {
        // Each record is a copy, so two cells never share a hole entry.
        auto item = std::make_shared<KzItemVo>(shared);
        item->index_ = c.cell;
        // The stated count becomes the cell's whole count; it is not added to what was there.
        item->item_num_ = c.count;
        if (figure_view_) figure_view_->add_bag_item(item);
        bag_item_list_[c.cell] = item;
    }
}

void KzFigureController::on_other_all_partner(korin::Packet& packet) {
    R in(packet);
    auto player = std::make_shared<KzPlayerModel>();
    player->set_job(in.readUbyte());
    player->set_vip(in.readUbyte());
    player->set_athletic_rank(static_cast<int>(in.readUint()));
    player->set_guild_name(in.readString());
    // Holds one partner's attributes and items until the entire packet has been read; they are
    // applied to the model only after the isBad check.
    struct Entry {
        std::shared_ptr<KzPlayerModel> model;
        std::vector<std::pair<uint16_t, int>> pairs;
        std::vector<KzItemVoPtr> items;
    };
    // The count is checked against the fixed part of an entry, the least each can take up, before
    // any model is made.
    std::vector<Entry> entries(in.checkCount(in.readUbyte(), kPartnerBytes));
    for (auto& e : entries) {
        e.model = std::make_shared<KzPlayerModel>();
        auto& m = *e.model;
        m.partner_id_ = static_cast<int>(in.readUint());
        m.player_id_ = static_cast<int>(in.readUint());
        m.player_name_ = in.readString();
        m.res_id_ = static_cast<int>(in.readUint());
        m.sn_ = static_cast<int>(in.readUint());
        m.job_ = in.readUbyte();
        m.momentum_ = in.readUbyte();
        m.skill_ = static_cast<int>(in.readUint());
        m.is_role_ = in.readUbyte();
        e.pairs.resize(in.checkCount(in.readUbyte(), kPairBytes));
        for (auto& [code, value] : e.pairs) {
            code = in.readUshort();
            value = in.readInt();
        }
        m.soul_list_.resize(in.checkCount(in.readUbyte(), kSoulBytes));
        for (auto& soul : m.soul_list_) {
            soul.soul_index_ = static_cast<int>(in.readUint());
            soul.soul_id_ = static_cast<int>(in.readUint());
            soul.soul_level_ = static_cast<int>(in.readUint());
            soul.soul_exp_ = static_cast<int>(in.readUint());
        }
        // Read only to move past them: the item blocks that follow are filed by their own index_.
        in.readUbyte();  // container type
        in.readUbyte();  // usable cells
        e.items = read_blocks(in);
    }
    // A bad packet opens no sheet, and the models built so far are dropped with the entries.
    if (in.isBad()) return;
    std::vector<std::shared_ptr<KzPlayerModel>> partners;
    for (auto& e : entries) {
        for (const auto& [code, value] : e.pairs) e.model->set_val(code, value);
        // Worn items are filed by slot, the same keying the session's own partners use.
        for (const auto& item : e.items) e.model->equip_list_[item->index_] = item;
        partners.push_back(e.model);
    }
    open_other_player_detailsview(std::move(player), std::move(partners));
}

void KzFigureController::on_can_invite_list(korin::Packet& packet) {
    R in(packet);
    std::vector<int> list(in.checkCount(in.readUbyte(), R::kUint));
    for (auto& sn : list) sn = static_cast<int>(in.readUint());
    if (in.isBad()) return;
    // Each message replaces the list. An empty list is still a value, which sets "none to recruit"
    // apart from "not yet told".
    can_invite_list_ = std::move(list);
}

namespace {
// Runs at static initialisation, and the bool exists only to make that happen. It files the member
// with the session together with its handlers by name, so a new handler needs its own line in this
// table.
const bool filed = [] {
    KzSession::file_member<KzFigureController>(
        KzFigureController::MEMBER, KzPacketMethodTable<KzFigureController>()
                                        .on("on_item_bag", &KzFigureController::on_item_bag)
                                        .on("on_bag_valid", &KzFigureController::on_bag_valid)
                                        .on("on_equip_item", &KzFigureController::on_equip_item)
                                        .on("on_unequip_item", &KzFigureController::on_unequip_item)
                                        .on("on_delete_item", &KzFigureController::on_delete_item)
                                        .on("on_create_item", &KzFigureController::on_create_item)
                                        .on("on_other_all_partner", &KzFigureController::on_other_all_partner)
                                        .on("on_can_invite_list", &KzFigureController::on_can_invite_list));
    return true;
}();
const KzModuleRegistrar reg("legacy.Figure.KzFigureController", [] { return std::any{}; });
}  // namespace
