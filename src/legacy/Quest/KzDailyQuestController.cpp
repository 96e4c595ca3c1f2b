/*
 * Keeps the server's last report on the daily quests and turns it into what the interface shows. A
 * report enters through on_daily_quest_update(), is stored by backup_info(), then goes to the open
 * pane and the quest log; the tracker entry and the guide read the same three stored values later.
 * The accept, finish, give-up, update and refresh commands just send a packet type, so the stored
 * values change when the next report arrives and not on the tap.
 */
#include "src/legacy/Quest/KzDailyQuestController.hpp"

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Quest/KzDailyQuestView.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Quest/KzQuestView.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"

namespace {

const utility::Trace log_daily("[KzDailyQuestController]");

// The message is its type alone, with no body. Without a socket it is dropped silently and not
// queued.
void send_type(uint16_t type) {
    auto packet = Packet::create(type);
    if (auto& socket = g_socket()) socket->send_msg(*packet);
}

// The quest state the tracker and the log show for a status.
int quest_state_of(int status) {
    switch (status) {
        case QUEST_ACCEPT:
            return QUEST_STATE_ROLL;
        case QUEST_FINISH:
            return QUEST_STATE_COMPLETE;
        default:
            return QUEST_STATE_ACCEPT;
    }
}

}  // namespace

// idx counts from 1 and the table from 0, so idx 3 gives kinds[2], 观星. The rows must keep the
// order of the QUEST_* kinds. The table is static, so the pointer handed out stays valid.
const KzDailyKind* daily_kind(int idx) {
    static const KzDailyKind kinds[] = {
        {"强化装备", "强化装备1次"},      {"升级技能", "升级技能1次"},
        {"观星", "进行观星1次"},          {"摇钱树", "使用摇钱树1次"},
        {"竞技场", "进行竞技场1次"},      {"跨服PK赛", "进行跨服PK赛1次"},
        {"通关副本", "通关任意一个副本"}, {"100连击", "通关任意一个副本，并形成100连击"},
    };
    if (idx < 1 || idx > 8) return nullptr;
    return &kinds[idx - 1];
}

std::shared_ptr<KzDailyQuestController> kz_daily_quest_controller() {
    return KzSession::get<KzDailyQuestController>(KzDailyQuestController::MEMBER);
}

KzDailyQuestController::KzDailyQuestController() {
    install_services();
}

void KzDailyQuestController::install_services() {
    // The slots look the member up at each call, so a later session's controller answers.
    const auto open = [] {
        if (auto self = kz_daily_quest_controller()) self->open_daily_view();
    };
    KzUIConfig::file_entry("open_daily_quest", open);
}

void KzDailyQuestController::on_daily_quest_update(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int finish_num = static_cast<int>(in.readUint());
    const int idx = static_cast<int>(in.readUint());
    const int status = static_cast<int>(in.readUint());
    // Checked before anything is stored, so a short packet leaves the last good report whole.
    if (in.isBad()) {
        log_daily("short daily-quest update dropped");
        return;
    }
    // Stored first, because the pane made by the refresh below is filled from these values; with
    // one missing, set_view() would send another request instead.
    backup_info(finish_num, idx, status);
    if (daily_view_) daily_view_->update_info(finish_num, idx, status);
    // The log's list is rebuilt (which drops the pane) and its daily entry selected again,
    // which makes a pane filled from the stored state.
    if (auto quests = kz_quest_controller()) {
        quests->refresh_auto_quest();
        quests->fresh_quest_view_btn();
        if (quests->quest_view_) quests->quest_view_->select_daily_quest();
    }
}

std::optional<KzDailyQuestController::DayQuest> KzDailyQuestController::get_day_quest() const {
    if (!kz_check_open(SYS_DAILY_TASK)) return std::nullopt;
    // Before the first report all three are -1: no kind matches, the status is outside 1..4, and
    // the entry keeps its general name and initial state.
    const int num = daily_finish_num_.value_or(-1);
    const int idx = daily_idx_.value_or(-1);
    const int status = daily_status_.value_or(-1);
    if (num >= daily_quest_max_num && status != QUEST_REFRESH) return std::nullopt;
    const auto* kind = daily_kind(idx);
    DayQuest entry{kind ? kind->name : "日常任务", 2};
    if (status >= QUEST_ACCEPT && status <= QUEST_REFRESH) entry.state = quest_state_of(status);
    // Set last, so the general name replaces the kind's when the report still carries an idx.
    if (status == QUEST_REFRESH) entry.name = "日常任务";
    return entry;
}

void KzDailyQuestController::open_daily_view() {
    auto quests = kz_quest_controller();
    if (!quests) return;
    quests->open_quest_view();
    if (quests->quest_view_) quests->quest_view_->select_daily_quest();
}

void KzDailyQuestController::set_view(const std::shared_ptr<KzDailyQuestView>& view) {
    // A pane is kept only once a report exists and while none is held, so close_daily_view() has
    // to let the old one go before a new one is taken.
    if (daily_finish_num_ && !daily_view_) daily_view_ = view;
    if (daily_finish_num_ && daily_idx_ && daily_status_) {
        if (daily_view_) daily_view_->update_info(*daily_finish_num_, *daily_idx_, *daily_status_);
        return;
    }
    // The answer reaches the screen through the update's own refresh.
    daily_quest_update();
}

void KzDailyQuestController::close_daily_view() {
    daily_view_.reset();
}

void KzDailyQuestController::daily_quest_guide() {
    if (auto quests = kz_quest_controller()) quests->close_quest_view();
    static const char* entries[] = {"open_stove",    "open_skill",       "open_destiny",
                                    "do_day_reward", "do_athletic_show", "open_pvp_view"};
    const int idx = daily_idx_.value_or(0);
    // Kinds 1..6 index the entries from 0: QUEST_PK, 6, calls entries[5], open_pvp_view. Kinds 7
    // and 8 are both met by clearing a stage, so they share the world map. With no report idx is 0
    // and only the log closes.
    if (idx >= QUEST_STRENGTHEN && idx <= QUEST_PK) {
        KzUIConfig::call(entries[idx - 1]);
    } else if (idx == QUEST_STAGE || idx == QUEST_HIT) {
        if (auto map = kz_worldmap_controller()) map->syn_open_worldmap();
    }
}

void KzDailyQuestController::backup_info(int finish_num, int idx, int status) {
    daily_finish_num_ = finish_num;
    daily_idx_ = idx;
    daily_status_ = status;
}

void KzDailyQuestController::daily_quest_accept() {
    send_type(PT_DAILY_QUEST_ACCEPT);
}
void KzDailyQuestController::daily_quest_finish() {
    send_type(PT_DAILY_QUEST_FINISH);
}
void KzDailyQuestController::daily_quest_giveup() {
    send_type(PT_DAILY_QUEST_GIVEUP);
}
void KzDailyQuestController::daily_quest_update() {
    send_type(PT_DAILY_QUEST_UPDATE);
}
void KzDailyQuestController::daily_quest_refresh() {
    send_type(PT_DAILY_QUEST_REFRERSH);
}

// Only the pane is let go; the last report stays stored in the controller.
void KzDailyQuestController::release() {
    daily_view_.reset();
}

void KzDailyQuestController::destroy() {
    daily_view_.reset();
}

namespace {
// The bool exists to run the lambda during static initialisation, which files the class and its
// packet handler under the member name that kz_daily_quest_controller() looks up.
const bool filed = [] {
    using C = KzDailyQuestController;
    KzSession::file_member<C>(
        C::MEMBER, KzPacketMethodTable<C>().on("on_daily_quest_update", &C::on_daily_quest_update));
    return true;
}();
const KzModuleRegistrar reg("legacy.Quest.KzDailyQuestController", [] { return std::any{}; });
}  // namespace
