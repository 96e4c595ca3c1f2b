/*
 * Carries the treasure hunt between the server and the panel: requests go out as packets, and
 * answers change model_ first and then refresh view_. treasure_search remembers the page and locks
 * the button, and on_treasure_search settles the draw on that page. The handlers with work to do
 * ignore messages until a model exists, and they check that a message was read completely before
 * changing anything, so a truncated one leaves the old state. The model outlives the panel until
 * destroy or release, which is why view_ is tested separately.
 */
#include "src/legacy/VipTreasure/KzVipTreasureController.hpp"

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Figure/KzFigureController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureView.hpp"

namespace {
using R = korin::PacketReader;

void send_empty(uint16_t type) {
    send_to_game_server(*Packet::create(type));
}
}  // namespace

std::shared_ptr<KzVipTreasureController> kz_vip_treasure_controller() {
    return KzSession::get<KzVipTreasureController>(KzVipTreasureController::MEMBER);
}

std::shared_ptr<KzVipTreasureView> KzVipTreasureController::open_view() {
    treasure_enter();
    // A new model drops the rings and records of an earlier opening. It is filled with the bag's
    // tokens before the panel is built on it.
    model_ = std::make_shared<KzVipTreasureModel>();
    std::vector<std::pair<int64_t, int64_t>> bag;
    if (auto figure = kz_figure_controller())
        for (const auto& [cell, item] : figure->get_bag_item_list())
            if (item) bag.emplace_back(item->id_, item->item_num_);
    model_->init_xunbaofu(bag);
    view_ = std::make_shared<KzVipTreasureView>(model_);
    return view_;
}

void KzVipTreasureController::close_view() {
    // Without this test, destroy or release after a close would send the leave request a second
    // time.
    if (!view_) return;
    treasure_leave();
    // Stopped explicitly, because the caller of open_view may still hold the panel and dropping
    // this reference need not destroy it.
    view_->stop_building();
    view_.reset();
}

bool KzVipTreasureController::treasure_search(int page) {
    if (!model_) return false;
    // Set before the tests. The server's answer names no page, so on_search works on the one
    // remembered here; a search refused below moves it too.
    model_->set_cur_page(page);
    if (model_->get_xunbaofu_num(page) <= 0) {
        show_floating_message("寻宝符不足");
        return false;
    }
    auto owner = kz_owner_model();
    // The page number is also the VIP level it requires. A missing owner or level counts as 0, so
    // page 5 refuses level 4.
    if ((owner ? owner->get_vip().value_or(0) : 0) < page) {
        show_floating_message("需要vip" + std::to_string(page));
        return false;
    }
    auto p = Packet::create(PT_VIP_TREASURE_SEARCH);
    p->writeUint(static_cast<uint32_t>(page));
    send_to_game_server(*p);
    if (view_) view_->lock_btn(true);
    return true;
}

void KzVipTreasureController::treasure_enter() {
    send_empty(PT_VIP_TREASURE_ENTER);
}
void KzVipTreasureController::treasure_leave() {
    send_empty(PT_VIP_TREASURE_LEAVE);
}
void KzVipTreasureController::treasure_status() {
    send_empty(PT_VIP_TREASURE_STATUS);
}
void KzVipTreasureController::treasure_self_record() {
    send_empty(PT_VIP_TREASURE_SELF_RECORD);
}
void KzVipTreasureController::treasure_all_record() {
    send_empty(PT_VIP_TREASURE_ALL_RECORD);
}

void KzVipTreasureController::on_treasure_status(korin::Packet& packet) {
    if (!model_) return;
    R in(packet);
    in.readUint();  // the button status
    // The rings gather here and reach the model only when all MAX_VIP_LV of them are read. Each
    // takes 1 + 12 x 3 = 37 numbers.
    std::map<int, std::vector<KzTreasureCell>> rings;
    for (int n = 0; n < MAX_VIP_LV; ++n) {
        const int page = static_cast<int>(in.readUint());
        std::vector<KzTreasureCell> cells(MAX_GZ_NUM);
        for (auto& cell : cells) {
            cell.itemID = in.readUint();
            cell.remain = in.readUint();
            cell.rewrard_num = in.readUint();
        }
        if (in.isBad()) return;
        rings[page] = std::move(cells);
    }
    for (auto& [page, cells] : rings) model_->set_data_map(page, std::move(cells));
    if (view_) view_->show_cur_page();
}

void KzVipTreasureController::on_treasure_search(korin::Packet& packet) {
    if (!model_) return;
    R in(packet);
    const int64_t id = in.readUint();
    const int64_t count = in.readUint();
    if (in.isBad()) return;
    // The server refused the search (its hint says why): nothing was drawn or spent, and the
    // button the search locked is free again.
    if (id == 0) {
        if (view_) view_->lock_btn(false);
        return;
    }
    // The model goes first, so that the panel refreshes after the token has been deducted.
    model_->on_search(id, count);
    if (view_) {
        view_->move_to_item(id);
        view_->update_xunbaofu_num();
    }
}

void KzVipTreasureController::on_treasure_boradcast(korin::Packet& packet) {
    if (!model_) return;
    R in(packet);
    in.readUint();  // type
    in.readUint();  // index
    const int64_t id = in.readUint();
    const int64_t count = in.readUint();
    const std::string name = in.readString();
    if (in.isBad()) return;
    auto owner = kz_owner_model();
    // The player's own finds are recorded by on_treasure_search; here they would appear again
    // among the other players' finds.
    if (owner && owner->get_player_name() == name) return;
    auto prize = KzVipTreasureModel::prize_name(id);
    if (!prize) return;
    // The break inside makes two lines of text, yet the capped list counts them as one record.
    model_->add_other_record(name + "找到了" + "\n" + *prize + "X" + std::to_string(count));
    if (view_) view_->update_other_record();
}

void KzVipTreasureController::on_treasure_self_record(korin::Packet& packet) {
    if (!model_) return;
    R in(packet);
    const uint32_t n = in.readCount(2 * R::kUint);
    std::vector<std::pair<int64_t, int64_t>> records;
    for (uint32_t i = 0; i < n; ++i) {
        // The id is read in its own statement because C++ does not fix the order in which call
        // arguments are evaluated; two reads in one call could swap id and count.
        const int64_t id = in.readUint();
        records.emplace_back(id, in.readUint());
    }
    if (in.isBad()) return;
    model_->set_my_record(records);
    if (view_) view_->update_my_record();
}

void KzVipTreasureController::destroy() {
    close_view();
    model_.reset();
}

void KzVipTreasureController::release() {
    close_view();
    model_.reset();
}

namespace {
// Files the member and its packet handlers during static initialisation; the bool exists only to
// make the lambda run.
const bool filed = [] {
    using C = KzVipTreasureController;
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_treasure_status", &C::on_treasure_status)
                                             .on("on_treasure_search", &C::on_treasure_search)
                                             .on("on_treasure_boradcast", &C::on_treasure_boradcast)
                                             .on("on_treasure_self_record", &C::on_treasure_self_record)
                                             .on("on_treasure_all_record", &C::on_treasure_all_record)
                                             .on("on_treasure_enter", &C::on_treasure_enter)
                                             .on("on_treasure_leave", &C::on_treasure_leave));
    return true;
}();
const KzModuleRegistrar reg("legacy.VipTreasure.KzVipTreasureController", [] { return std::any{}; });
}  // namespace
