/*
 * Sends the forge's requests, applies the server's answers and works out which forge buttons have
 * work waiting. An answer is read in full and checked with isBad before any state changes; then
 * the worn item or the hole records in KzStoveMng are updated, and some handlers go on to refresh
 * the open window through stove_view_. The waiting flags are computed afresh on each call from the
 * main partner's equipment, the bag, the silver and those hole records, so nothing has to be
 * invalidated. Packet handlers are bound by name in the static block at the end.
 */
#include "src/legacy/Stove/KzStoveController.hpp"

#include <algorithm>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Stove/KzEngraveView.hpp"
#include "src/legacy/Stove/KzEquipButton.hpp"
#include "src/legacy/Stove/KzInlayView.hpp"
#include "src/legacy/Stove/KzStoveMng.hpp"
#include "src/legacy/Stove/KzStoveStrengthenView.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

namespace {
const utility::Trace log_stove("[KzStoveController]");
using R = korin::PacketReader;

// Sets the flag of every worn item's forge button by the rule.
template <class Rule>
KzStoveController::ButtonFlags per_button(Rule rule) {
    // Buttons without a worn item keep false, and so does the whole array when there is no main
    // partner.
    KzStoveController::ButtonFlags flags{};
    auto main = kz_main_partner();
    if (!main) return flags;
    for (const auto& [slot, item] : main->equip_list_) {
        // A missing item is looked up as slot 0. The dereference on the next line relies on
        // button_of_slot giving nothing above 0 for it, and the index relies on a result of at
        // most 6; button 1 lands in flags[0].
        const int button = KzStoveMng::button_of_slot(item ? item->index_ : 0);
        if (button > 0) flags[static_cast<size_t>(button - 1)] = rule(*main, *item);
    }
    return flags;
}

bool any(const KzStoveController::ButtonFlags& flags) {
    return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

// Finds the item a partner wears in a slot, or nullptr if the partner, the slot or the item is
// missing. The pointer is borrowed from the equipment list, so use it at once and don't keep it.
KzItemVo* worn(int partner_id, int slot) {
    auto players = kz_player_mng();
    auto* equip = players ? players->get_partner_equip(partner_id) : nullptr;
    if (!equip) return nullptr;
    auto it = equip->find(slot);
    return it == equip->end() ? nullptr : it->second.get();
}

}  // namespace

std::shared_ptr<KzStoveController> kz_stove_controller() {
    return KzSession::get<KzStoveController>(KzStoveController::MEMBER);
}

void KzStoveController::open_stove() {
    // An older window is closed before the new one takes its place in stove_view_.
    if (stove_view_) stove_view_->close();
    auto view = std::make_shared<KzStoveView>();
    stove_view_ = view;
    view->show();
    // Makes the next inlay answer that finds a window run the guide check and select the first
    // tab; see on_inlay_info.
    is_first_load_ = true;
    // The controller owns the window and the window owns this callback, so a strong pointer here
    // would form a cycle that keeps both alive.
    std::weak_ptr<KzStoveController> self = kz_stove_controller();
    view->set_close_callback([self] {
        if (auto me = self.lock()) me->close_stove();
    });
}

void KzStoveController::send_strengthen(int partner_id, int slot) {
    auto p = Packet::create(PT_STRENGTHEN);
    p->writeUint(static_cast<uint32_t>(partner_id));
    p->writeUint(static_cast<uint32_t>(slot));
    send_to_game_server(*p);
}

void KzStoveController::send_inlay_info(int partner_id) {
    log_stove("send_inlay_info " + std::to_string(partner_id));
    auto p = Packet::create(PT_INLAY_INFO);
    p->writeUint(static_cast<uint32_t>(partner_id));
    send_to_game_server(*p);
}

// Partner and slot go out as 32-bit values but the hole as a single byte. Order and widths are the
// wire format and must not change on one side alone; send_inlay_upgrade uses the same layout under
// another packet type.
void KzStoveController::send_inlay(int partner_id, int slot, int hole) {
    auto p = Packet::create(PT_INLAY);
    p->writeUint(static_cast<uint32_t>(partner_id));
    p->writeUint(static_cast<uint32_t>(slot));
    p->writeByte(static_cast<int8_t>(hole));
    send_to_game_server(*p);
}

void KzStoveController::send_inlay_upgrade(int partner_id, int slot, int hole) {
    auto p = Packet::create(PT_INLAY_UPGRADE);
    p->writeUint(static_cast<uint32_t>(partner_id));
    p->writeUint(static_cast<uint32_t>(slot));
    p->writeByte(static_cast<int8_t>(hole));
    send_to_game_server(*p);
}

void KzStoveController::send_inlay_stone_merge(int cell, int count) {
    auto p = Packet::create(PT_INLAY_STONE_MERGE);
    p->writeUint(static_cast<uint32_t>(cell));
    p->writeUint(static_cast<uint32_t>(count));
    send_to_game_server(*p);
}

// Unlike the hole requests, this one writes all four values as 32-bit fields.
void KzStoveController::send_engrave(int partner_id, int slot, int type, int count) {
    auto p = Packet::create(PT_ENGRAVE);
    p->writeUint(static_cast<uint32_t>(partner_id));
    p->writeUint(static_cast<uint32_t>(slot));
    p->writeUint(static_cast<uint32_t>(type));
    p->writeUint(static_cast<uint32_t>(count));
    send_to_game_server(*p);
}

// ---- answers ----

void KzStoveController::on_strengthen(korin::Packet& packet) {
    R in(packet);
    const int slot = static_cast<int>(in.readUint());
    const int item_id = static_cast<int>(in.readUint());
    const int level = static_cast<int>(in.readUint());
    if (in.isBad()) return;
    auto main = kz_main_partner();
    KzItemVoPtr record;
    if (main)
        if (auto it = main->equip_list_.find(slot); it != main->equip_list_.end()) record = it->second;
    if (!record) {
        log_stove("on_strengthen, no item in slot " + std::to_string(slot));
        return;
    }
    // Changes the shared record itself, so other holders of the pointer see the new id and level
    // without being told.
    record->id_ = item_id;
    record->strengthen_level_ = level;
    if (auto view = stove_view_) {
        const int button = KzStoveMng::button_of_slot(slot);
        if (button > 0 && view->equip_button_array_[static_cast<size_t>(button - 1)])
            view->equip_button_array_[static_cast<size_t>(button - 1)]->set_itemVo(record);
        if (auto page = view->strengthen_layer_) {
            // main can't be null here, because record was found through it.
            page->update(main->get_partner_id().value_or(0), view->equip_index_, true);
            page->show_upgrade_effect();
            // The strengthen button is enabled again only on a page that is visible now.
            if (page->get_is_visible().value_or(false) && page->streng_btn_)
                page->streng_btn_->set_enable(true);
        }
    }
    auto d = kz_dispacher();
    auto owner = kz_owner_model();
    if (d && owner)
        if (const auto* list = d->get_dispacher(KzAttrCode::SILVER)) {
            // The callbacks run from a copy, so one that adds or removes listeners can't
            // invalidate the loop.
            const auto callbacks = list->callbacks;
            for (const auto& [id, callback] : callbacks)
                if (callback) callback(owner->get_silver().value_or(0));
        }
}

// Replaces the partner's hole records as a whole: slots absent from the answer are gone
// afterwards, and a slot sent twice keeps its last values.
void KzStoveController::on_inlay_info(korin::Packet& packet) {
    R in(packet);
    const int partner_id = static_cast<int>(in.readUint());
    // The second argument is the size of one entry: a slot number plus two holes of two bytes and
    // two uints each. With 4-byte uints that makes 4 + 2 * 10 = 24 bytes, which lets the reader
    // check the count against the data. It must change together with the reads below.
    const size_t count = in.checkCount(in.readUbyte(), R::kUint + 2 * (2 * R::kUbyte + 2 * R::kUint));
    // Filled locally and moved into the manager only after the isBad check, so a truncated packet
    // leaves the old records in place.
    KzStoveMng::PartnerInlay entry;
    for (size_t i = 0; i < count; ++i) {
        const int slot = static_cast<int>(in.readUint());
        auto& holes = entry[slot];
        for (auto& h : holes) {
            h.status = in.readUbyte();
            h.current_num = static_cast<int>(in.readUint());
            h.id = static_cast<int>(in.readUint());
            h.lev = in.readUbyte();
        }
    }
    if (in.isBad()) return;
    if (auto mng = kz_stove_mng()) mng->inlay_info_list_[partner_id] = std::move(entry);
    if (auto view = stove_view_) {
        // Runs once per opened window. An answer that arrives while no window is open leaves the
        // flag alone.
        if (is_first_load_) {
            view->check_guide_tips();
            view->select_tab(1);
        }
        is_first_load_ = false;
        // The page is fetched after select_tab, and the records are stored before it, so the
        // refresh reads the new data.
        if (auto page = view->inlay_layer_) page->update(partner_id, view->equip_index_, true);
    }
}

// Shared by the inlay and upgrade answers, which have the same layout; what only names the caller
// in the log. It writes the gem into the worn item's hole and refreshes no page. The hole records
// in KzStoveMng, with their statuses and counts, are replaced in on_inlay_info instead.
void KzStoveController::on_hole(korin::Packet& packet, const char* what) {
    R in(packet);
    const int partner_id = static_cast<int>(in.readUint());
    const int slot = static_cast<int>(in.readUint());
    const int hole = in.readUbyte();
    const int gem = static_cast<int>(in.readUint());
    const int level = in.readUbyte();
    if (in.isBad()) return;
    auto* item = worn(partner_id, slot);
    auto* record = item ? item->hole(hole) : nullptr;
    if (!record) {
        log_stove(std::string(what) + ", no hole " + std::to_string(hole) + " in slot " +
                  std::to_string(slot));
        return;
    }
    record->id_ = gem;
    record->level_ = level;
    log_stove(std::string(what) + " " + std::to_string(partner_id) + " " + std::to_string(slot) + " " +
              std::to_string(hole) + " " + std::to_string(gem) + " " + std::to_string(level));
}

void KzStoveController::on_inlay(korin::Packet& packet) {
    on_hole(packet, "on_inlay");
}

void KzStoveController::on_inlay_upgrade(korin::Packet& packet) {
    on_hole(packet, "on_inlay_upgrade");
}

void KzStoveController::on_inlay_stone_merge(korin::Packet& packet) {
    R in(packet);
    const auto result = in.readUint();
    // Only result 1 has an effect; the bag view is then reset if the figure window exists.
    if (in.isBad() || result != 1) return;
    if (auto figure = kz_figure_controller())
        if (figure->figure_view_) figure->figure_view_->reset_bag_view();
}

void KzStoveController::on_engrave(korin::Packet& packet) {
    R in(packet);
    const int partner_id = static_cast<int>(in.readUint());
    const int slot = static_cast<int>(in.readUint());
    const int level = in.readUbyte();
    const int exp = static_cast<int>(in.readUint());
    if (in.isBad()) return;
    auto* item = worn(partner_id, slot);
    if (!item) {
        log_stove("on_engrave, no item in slot " + std::to_string(slot));
        return;
    }
    // Read before it is overwritten, so that the effect plays only on a rise: from level 2 to 3 it
    // plays, while gaining experience within level 2 only refreshes the page. An unset level
    // counts as 0.
    const int old_level = item->engrave_level_.value_or(0);
    item->engrave_level_ = level;
    item->engrave_exp_ = exp;
    if (auto view = stove_view_)
        if (auto page = view->engrave_layer_) {
            page->update(partner_id, view->equip_index_, true);
            if (old_level < level) page->show_upgrade_effect();
        }
    log_stove("on_engrave " + std::to_string(partner_id) + " " + std::to_string(slot) + " " +
              std::to_string(level) + " " + std::to_string(exp));
}

void KzStoveController::on_build_equip(korin::Packet& packet) {
    log_stove("on_build_equip, " + std::to_string(packet.fields().size()) + " bytes left as they are");
}

// ---- what is waiting ----

int KzStoveController::get_engrave_amount(int64_t stone_id) {
    auto figure = kz_figure_controller();
    if (!figure) return 0;
    int total = 0;
    for (const auto& [cell, item] : figure->get_bag_item_list())
        if (item && item->id_ == stone_id) total += item->item_num_;
    return total;
}

// An item without a strengthen level, or without a further step in the table, can't be
// strengthened. Otherwise strengthen_refusal decides, and an empty refusal means yes.
bool KzStoveController::can_strengthen(const KzItemVo& item, int wearer_level, int64_t silver) {
    if (!item.strengthen_level_) return false;
    const auto step = strengthen_step(propStrengthen(), item.id_, *item.strengthen_level_);
    return step && !strengthen_refusal(*step, *item.strengthen_level_, wearer_level, silver);
}

KzStoveController::ButtonFlags KzStoveController::can_strengthen_tbl() const {
    auto owner = kz_owner_model();
    // Read once for all buttons; with no owner or no known silver it counts as 0.
    const int64_t silver = owner ? owner->get_silver().value_or(0) : 0;
    return per_button([silver](const KzPlayerModel& main, const KzItemVo& item) {
        return can_strengthen(item, main.get_level().value_or(0), silver);
    });
}

KzStoveController::ButtonFlags KzStoveController::can_inlay_tbl() const {
    auto mng = kz_stove_mng();
    auto main = kz_main_partner();
    if (!mng || !main) return {};
    auto entry = mng->inlay_info_list_.find(main->get_partner_id().value_or(0));
    if (entry == mng->inlay_info_list_.end()) return {};
    // The reference stays valid because per_button runs the rule before it returns and nothing in
    // between changes the list.
    const auto& holes_by_slot = entry->second;
    return per_button([&holes_by_slot](const KzPlayerModel&, const KzItemVo& item) {
        auto it = holes_by_slot.find(item.index_);
        if (it == holes_by_slot.end()) return false;
        for (const auto& h : it->second)
            if (h.status == 1 || h.status == 3) return true;
        return false;
    });
}

// Looks up the stone that belongs to the item's slot and asks for at least one in the bag; a slot
// outside the table gives false.
KzStoveController::ButtonFlags KzStoveController::can_engrave_tbl() const {
    return per_button([](const KzPlayerModel&, const KzItemVo& item) {
        const auto& stones = KzStoveMng::EQUIP_TO_ENGRAVE();
        auto it = stones.find(item.index_);
        return it != stones.end() && get_engrave_amount(it->second) > 0;
    });
}

bool KzStoveController::has_equip_upgrade() const {
    return any(can_strengthen_tbl());
}
bool KzStoveController::has_equip_inlay() const {
    return any(can_inlay_tbl());
}
bool KzStoveController::has_equip_engrave() const {
    return any(can_engrave_tbl());
}

namespace {
// Runs during static initialisation and files the class with the session together with its
// handlers. A new on_ method receives no packets through this table until it is added here under
// its name.
const bool filed = [] {
    KzSession::file_member<KzStoveController>(
        KzStoveController::MEMBER, KzPacketMethodTable<KzStoveController>()
                                       .on("on_strengthen", &KzStoveController::on_strengthen)
                                       .on("on_inlay_info", &KzStoveController::on_inlay_info)
                                       .on("on_inlay", &KzStoveController::on_inlay)
                                       .on("on_inlay_upgrade", &KzStoveController::on_inlay_upgrade)
                                       .on("on_inlay_stone_merge", &KzStoveController::on_inlay_stone_merge)
                                       .on("on_engrave", &KzStoveController::on_engrave)
                                       .on("on_build_equip", &KzStoveController::on_build_equip));
    return true;
}();
const KzModuleRegistrar reg("legacy.Stove.KzStoveController", [] { return std::any{}; });
}  // namespace
