/*
 * Turns the server's chat and announcement packets into records, window lines and banner entries.
 * A handler reads its whole packet first and gives up on a bad one before any state changes; then
 * the record goes into a ring, to the open window if the handler asks for it, and usually on to
 * the banner queue. Looped announcements take the same road, started by timers instead of packets.
 * Opening the window starts a coroutine that replays both rings into it line by line while new
 * packets keep arriving, so arrival numbers decide whether a line comes from the replay or from
 * its handler. The static initialisers at the end enter the handlers in the session under their
 * names.
 */
#include "src/legacy/GameChat/KzChatController.hpp"

#include <algorithm>
#include <utility>

#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/korin/warn/Warn.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GameChat/KzChatWindow.hpp"
#include "src/legacy/GameChat/KzRollAnnountView.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

const utility::Trace log_chat("[KzChatController]");

// A repeat interval of 0 would show the announcement every frame; one second is the shortest
// period the looped announcements run at.
constexpr uint32_t kMinLoopInterval = 1;

}  // namespace

// Counts characters by their first bytes and cuts before the one that would exceed the limit. With
// limit 1 and "éa" (three bytes), byte 0 makes the count 1, byte 1 is a continuation and is passed
// over, and byte 2 starts a second character, so the first two bytes come back. The increment sits
// behind the && on purpose: it must not run for continuation bytes.
std::string kz_cap_text(const std::string& text, size_t limit) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == limit)
            return text.substr(0, i);
    }
    // Reached when the text has at most `limit` characters, an empty text included.
    return text;
}

// The timer callbacks hold weak pointers and would do nothing after this, but the timers
// themselves would stay with the timer manager.
KzChatController::~KzChatController() {
    cancel_loop_timers();
}

std::shared_ptr<KzChatController> kz_chat_controller() {
    return KzSession::get<KzChatController>(KzChatController::MEMBER);
}

int64_t KzChatController::now() {
    return KzSession::now_seconds();
}

// ---- rings ----

uint64_t KzChatController::push_ring(Ring& ring, std::array<uint64_t, RING_SIZE>& seq, int& index,
                                     std::shared_ptr<KzChatMsgModel> record) {
    // The position wraps from 49 to 0. Both rings draw their numbers from the one counter, which
    // is raised before it is stored: the first record gets 1, and 0 stays the mark of a slot never
    // filled.
    index = (index + 1) % RING_SIZE;
    ring[index] = std::move(record);
    seq[index] = ++arrivals_;
    return arrivals_;
}

// The slot after the write position holds the oldest record once the ring is full; before that it
// is empty and skipped. With index 3 the walk takes slots 4 to 49, then 0 to 3, so k must run up
// to RING_SIZE itself to include the newest.
std::vector<std::shared_ptr<KzChatMsgModel>> KzChatController::ring_records(const Ring& ring, int index) {
    std::vector<std::shared_ptr<KzChatMsgModel>> out;
    for (int k = 1; k <= RING_SIZE; ++k) {
        const auto& r = ring[(index + k) % RING_SIZE];
        if (r) out.push_back(r);
    }
    return out;
}

// Marks the line as not the player's own, which makes the chat window place its bubble at the left
// edge.
std::shared_ptr<KzChatMsgModel> KzChatController::system_record(const std::string& text) {
    auto record = std::make_shared<KzChatMsgModel>();
    record->msg_ = text;
    record->header_res_id_ = 1;
    record->is_owner_ = false;
    record->is_gm_ = true;
    return record;
}

void KzChatController::add_system_record(const std::shared_ptr<KzChatMsgModel>& record, bool to_window) {
    push_ring(system_msg_, system_seq_, system_msg_index_, record);
    if (to_window && gamechat_view_) gamechat_view_->add_system_message(record);
}

// ---- server messages ----

void KzChatController::on_chat(korin::Packet& packet) {
    // The reads must follow the order of the fields in the packet. The record stays local until
    // the isBad check, so a short packet leaves no trace in the ring, the window or the banner.
    korin::PacketReader in(packet);
    auto record = std::make_shared<KzChatMsgModel>();
    record->channel_ = in.readUbyte();
    record->color_ = in.readUbyte();
    record->player_id_ = in.readUint();
    record->job_ = in.readUbyte();
    record->level_ = static_cast<int>(in.readUint());
    record->sex_ = in.readUbyte();
    record->vip_ = in.readUbyte();
    record->gm_level_ = in.readUbyte();
    record->player_name_ = kz_cap_text(in.readString(), CHAT_MAX_NAME_CHARS);
    record->msg_ = kz_cap_text(in.readString());
    record->ath_rank_ = static_cast<int>(in.readUint());
    if (in.isBad()) return;  // the connection reports it
    // Without a player manager or an owner id, `own` stays empty and the line counts as another
    // player's. The id is widened to 64 bits for the comparison, so a negative id cannot match a
    // large unsigned one.
    std::optional<int> own;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng")) own = players->get_player_owner_id();
    record->is_owner_ = own && static_cast<int64_t>(*own) == record->player_id_;

    push_ring(world_msg_, world_seq_, world_msg_index_, record);
    if (gamechat_view_) gamechat_view_->add_world_message(record);
    add_gundong_announce({"[" + record->player_name_ + "]:", record->msg_});
}

void KzChatController::on_message(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const std::string text = kz_cap_text(in.readString());
    if (in.isBad()) return;  // the connection reports it
    add_system_record(system_record(text), true);
    add_gundong_announce({"[系统]:", text});
}

void KzChatController::on_text(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const std::string text = kz_cap_text(in.readString());
    // The read still matters: it lets the isBad check below also cover a packet that ends before
    // its second string.
    in.readString();         // carried by the server, not used
    if (in.isBad()) return;  // the connection reports it
    // Goes to the ring but not to an open window, since the text is shown as a floating message
    // right below.
    add_system_record(system_record(text), false);
    // The notify node is the fallback for the time when there is no layer manager; with neither,
    // the text is kept in the ring alone.
    if (auto layers = kz_layer_mng()) {
        layers->show_message(text);
    } else if (auto notify = g_notify_node()) {
        notify->show_message(text);
    }
}

void KzChatController::on_chat_announce(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const std::string text = kz_cap_text(in.readString());
    if (in.isBad()) return;  // the connection reports it
    add_announce_msg(text);
}

void KzChatController::on_chat_notice(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const std::string text = kz_cap_text(in.readString());
    in.readUbyte();          // duration, not used
    if (in.isBad()) return;  // the connection reports it
    add_announce_msg(text);
}

void KzChatController::on_loop_announce_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // The whole list is read before anything changes: a short list leaves the running
    // announcements as they were.
    using R = korin::PacketReader;
    // The argument is made up of the fields one entry has in the loop below, four uints and two
    // strings. It must change together with them.
    const uint32_t n = in.readCount(4 * R::kUint + 2 * R::kString);
    std::map<int, KzLoopAnnounce> list;
    for (uint32_t i = 1; i <= n; ++i) {
        KzLoopAnnounce a;
        a.annouce_id_ = in.readUint();
        a.start_tick_ = in.readUint();
        a.end_tick_ = in.readUint();
        a.interval_ = in.readUint();
        a.content_ = kz_cap_text(in.readString());
        a.link_ = kz_cap_text(in.readString());
        list[static_cast<int>(i)] = std::move(a);
    }
    if (in.isBad()) return;  // the connection reports it
    // The old timers must go before the list is replaced. They are keyed by position, not by
    // announcement id, so a timer left over from the old entry 1 would go on to show the text of
    // the new entry 1.
    cancel_loop_timers();
    loop_announce_list_ = std::move(list);
    for (const auto& [position, entry] : loop_announce_list_) start_loop_announce(position);
}

// ---- looped announcements ----

void KzChatController::cancel_loop_timers() {
    // The map is moved out first, so the member is already empty while the timers are deleted. The
    // clear is needed because a moved-from map is valid but not guaranteed to be empty.
    auto timers = std::move(loop_announce_timer_list_);
    loop_announce_timer_list_.clear();
    for (auto& [position, timer] : timers) KzTimerMng::del_timer(timer);
}

// Works in two stages: a first timer waits for the start and removes itself, then a repeating one
// calls fire_loop_announce. The position must be in the list, as at() throws otherwise; the caller
// takes it from the list itself.
void KzChatController::start_loop_announce(int position) {
    const KzLoopAnnounce& a = loop_announce_list_.at(position);
    const int64_t t = now();
    // Widened from uint32_t so that the comparisons with the clock and the subtraction are signed
    // and cannot wrap.
    const int64_t start = a.start_tick_;
    const int64_t end = a.end_tick_;
    // An announcement whose end has been reached gets no timer at all.
    if (end <= t) return;
    // With the clock at 1000, a start of 1060 waits 60 seconds, while a start of 900 that has not
    // ended yet waits one second.
    const double delay = start < t ? 1.0 : static_cast<double>(start - t);
    // A weak pointer keeps a waiting timer from holding the controller alive after the session has
    // let go of it. It needs the controller to be owned by a shared_ptr.
    std::weak_ptr<KzChatController> weak = weak_from_this();
    loop_announce_timer_list_[position] = KzTimerMng::add_timer(delay, [weak, position](double) {
        auto self = weak.lock();
        if (!self) return;
        // Deleting the timer here is what makes the first stage run once. The slot must be free
        // before the repeating timer takes it over, or the handle to the first one would be lost
        // and it could no longer be cancelled.
        auto it = self->loop_announce_timer_list_.find(position);
        if (it != self->loop_announce_timer_list_.end()) {
            KzTimerMng::del_timer(it->second);
            self->loop_announce_timer_list_.erase(it);
        }
        auto entry = self->loop_announce_list_.find(position);
        if (entry == self->loop_announce_list_.end()) return;
        const double period = std::max(entry->second.interval_, kMinLoopInterval);
        // No text is shown at the start itself; this stage just arms the repeating timer, whose
        // calls bring the text.
        self->loop_announce_timer_list_[position] = KzTimerMng::add_timer(period, [weak, position](double) {
            if (auto s = weak.lock()) s->fire_loop_announce(position);
        });
    });
}

void KzChatController::fire_loop_announce(int position) {
    auto entry = loop_announce_list_.find(position);
    if (entry == loop_announce_list_.end()) return;
    const KzLoopAnnounce a = entry->second;
    // An end equal to the current second still keeps the timer: it is deleted once the clock has
    // gone past the end.
    if (static_cast<int64_t>(a.end_tick_) < now()) {
        auto it = loop_announce_timer_list_.find(position);
        if (it != loop_announce_timer_list_.end()) {
            KzTimerMng::del_timer(it->second);
            loop_announce_timer_list_.erase(it);
        }
    }
    add_announce_msg(a.content_ + a.link_);
}

// ---- requests ----

bool KzChatController::send_chat(int channel, const std::string& text, std::optional<int> color) {
    // A missing colour travels as 0. Channel and colour go out as one byte each, so values outside
    // that range would not survive the cast.
    auto socket = g_socket();
    if (!socket) return false;
    auto packet = Packet::create(PT_CHAT);
    packet->writeByte(static_cast<int8_t>(channel));
    packet->writeByte(static_cast<int8_t>(color.value_or(0)));
    // The filter is a replaceable function; while none is set the text goes out as typed.
    packet->writeString(korin::Warn::createNoWarning ? korin::Warn::createNoWarning(text) : text);
    return socket->send_msg(*packet);
}

bool KzChatController::send_gmcmd(const std::string& command) {
    auto socket = g_socket();
    if (!socket) return false;
    auto packet = Packet::create(PT_GMCMD);
    packet->writeString(command);
    return socket->send_msg(*packet);
}

// ---- chat window ----

void KzChatController::open_chat_view() {
    // Requiring the module comes before the replay, which needs the window factory. When the
    // registry does not know the module, the call goes on and the replay ends at its own factory
    // check.
    static const std::string kViewModule = ModuleRegistry::module_name("GameChat/KzChatView");
    if (ModuleRegistry::instance().has_module(kViewModule)) ModuleRegistry::instance().require(kViewModule);
    // The mini chat panel would be hidden here; none exists.
    // An open window keeps its replay: the new job would find the window and end at once,
    // and stopping the running one would leave the window short of the rest of its lines.
    if (gamechat_view_) return;
    // A job left from an earlier window is stopped before its replacement is made, so two replays
    // never feed the same window.
    if (load_delay_) load_delay_->stop();
    load_delay_ = std::make_unique<KzLoadDelay>([this](KzLoadDelay& loader) { return replay(loader); });
}

KzLoadDelay::Body KzChatController::replay(KzLoadDelay& loader) {
    if (gamechat_view_) co_return;
    auto& factory = KzChatWindow::factory();
    if (!factory) {
        log_chat("open_chat_view, no chat window module");
        co_return;
    }
    auto view = factory();
    if (!view) co_return;
    gamechat_view_ = view;
    view->show();
    // Records arriving from here on reach the window through their handlers.
    const uint64_t opened_at = arrivals_;

    // The start is saved because the write position moves on whenever a chat line arrives during a
    // delay. Say 70 records had arrived at opening and number 71 overwrites a slot not yet
    // visited: the walk finds 71 > 70 there and skips it, as its handler has already added it.
    const int world_start = world_msg_index_;
    for (int k = 1; k <= RING_SIZE; ++k) {
        // The window can be closed, or closed and opened anew, while the coroutine waits.
        // Comparing with the local pointer catches both, where a null check would miss the second.
        if (gamechat_view_ != view) co_return;
        const int slot = (world_start + k) % RING_SIZE;
        auto record = world_msg_[slot];
        if (!record || world_seq_[slot] > opened_at) continue;
        view->add_world_message(record);
        co_await loader.delay(1);
    }
    // Read after the world replay, so system lines may have moved it meanwhile. If it went from 5
    // to 7, the walk begins at slot 8 and ends with 6 and 7, whose numbers are above opened_at;
    // the order of the older lines is unharmed.
    const int system_start = system_msg_index_;
    for (int k = 1; k <= RING_SIZE; ++k) {
        if (gamechat_view_ != view) co_return;
        const int slot = (system_start + k) % RING_SIZE;
        auto record = system_msg_[slot];
        if (!record || system_seq_[slot] > opened_at) continue;
        view->add_system_message(record);
        co_await loader.delay(1);
    }
}

void KzChatController::close_chat_view() {
    // The replay is stopped first so that it cannot add lines to a closing window. Moving the
    // pointer out empties the member before close() runs, so a nested call finds no window to
    // close again, and the local keeps the window alive until close() returns.
    if (load_delay_) load_delay_->stop();
    if (auto view = std::move(gamechat_view_)) view->close();
    gamechat_view_.reset();
}

// ---- announcements and banner ----

void KzChatController::add_announce_msg(const std::string& text) {
    add_system_record(system_record(text), true);
    add_gundong_announce({"[公告]:", text});
}

void KzChatController::add_gundong_announce(KzAnnounceEntry entry) {
    // The size is taken before the move, which may leave the entry's strings empty.
    announce_bytes_ += announce_size(entry);
    announce_msg_.push_back(std::move(entry));
    // A flood of announcements must not grow the queue (and the banner's next row) without
    // end: past ANNOUNCE_QUEUE_MAX_BYTES of waiting text the oldest entries give way, with one
    // log line until the banner takes the queue.
    size_t dropped = 0;
    // If 65,500 bytes wait and an entry of 100 arrives, the total of 65,600 is over the 65,536
    // allowed; dropping an oldest entry of 80 brings it to 65,520 and the loop ends. The size test
    // keeps the newest entry even if it is over the bound alone, and keeps front() valid.
    while (announce_bytes_ > ANNOUNCE_QUEUE_MAX_BYTES && announce_msg_.size() > 1) {
        announce_bytes_ -= announce_size(announce_msg_.front());
        announce_msg_.pop_front();
        ++dropped;
    }
    if (dropped && !announce_flooded_) {
        announce_flooded_ = true;
        log_chat("banner queue over " + std::to_string(ANNOUNCE_QUEUE_MAX_BYTES) +
                 " bytes of text: the oldest waiting entries are dropped");
    }
    open_annouce_view();
}

void KzChatController::open_annouce_view() {
    // A banner that already exists is left alone and the new entry waits in the queue. Without a
    // notify node the entries wait too, and the next one added tries again.
    if (announce_view_) return;
    auto notify = g_notify_node();
    if (!notify) return;
    // The banner gets a weak pointer because the controller owns the banner; a shared one would
    // make a cycle that keeps both alive.
    announce_view_ = std::make_shared<KzRollAnnountView>(weak_from_this());
    notify->add_child(announce_view_);
    announce_view_->run_pass();
}

std::deque<KzAnnounceEntry> KzChatController::get_announce_msg() {
    // The byte count must fall to 0 together with the queue, or later entries would be dropped too
    // early. Clearing the flood flag allows a new log line for the next flood.
    announce_bytes_ = 0;
    announce_flooded_ = false;
    return std::exchange(announce_msg_, {});
}

// Counts bytes, not characters: "[Ann]:" with "hi" gives 6 + 2 = 8. Adding and dropping an entry
// must give the same number, or the unsigned total would drift and could wrap below zero.
size_t KzChatController::announce_size(const KzAnnounceEntry& entry) {
    return entry.header_.value_or("").size() + entry.msg_.size();
}

void KzChatController::remove_announce_view() {
    if (auto view = std::move(announce_view_)) {
        // The banner may have left its parent by itself, in which case the reference is all that
        // is left to drop.
        if (!view->is_removed()) view->remove_from_parent();
    }
    announce_view_.reset();
}

// ---- session hooks ----

void KzChatController::destroy() {
    // Ends everything that could still call back into the controller, then lets go of the views
    // without calling their close().
    cancel_loop_timers();
    if (load_delay_) load_delay_->stop();
    announce_view_.reset();
    gamechat_view_.reset();
    ui_chat_view_.reset();
}

void KzChatController::release() {
    // Lighter than destroy(): the looped announcements and the banner carry on, and just the
    // replay and the chat views are dropped.
    if (load_delay_) load_delay_->stop();
    gamechat_view_.reset();
    ui_chat_view_.reset();
}

namespace {

// The constant exists for its initialiser, which files the class and its handler table during
// static initialisation.
const bool filed = [] {
    KzSession::file_member<KzChatController>(
        KzChatController::MEMBER, KzPacketMethodTable<KzChatController>()
                                      .on("on_chat", &KzChatController::on_chat)
                                      .on("on_message", &KzChatController::on_message)
                                      .on("on_text", &KzChatController::on_text)
                                      .on("on_chat_announce", &KzChatController::on_chat_announce)
                                      .on("on_chat_notice", &KzChatController::on_chat_notice)
                                      .on("on_loop_announce_list", &KzChatController::on_loop_announce_list));
    return true;
}();
const KzModuleRegistrar reg_controller("legacy.GameChat.KzChatController", [] { return std::any{}; });

}  // namespace
