#pragma once
// The per-login owner of public chat: reads world chat, system lines, floating texts and
// announcements from the game server, keeps the last 50 world and the last 50 system records
// in two rings for the chat window, runs the server's looped announcements on timers and
// feeds the scrolling banner over every scene. It sends the player's chat lines (through the
// word filter) and GM commands.
//
// Rings: 50 slots and a write position starting at 0; a record advances the position first
// and is stored there, so the first record lands in slot 1 and the 51st replaces the oldest.
// Replay walks from the slot after the write position round to the write position.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Misc/KzChatText.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"

namespace korin {
class Packet;
}
class KzTimer;
class KzChatWindow;
class KzRollAnnountView;
class KzNode;

inline constexpr int CHAt_CHANNEL_WORLD = 1;
inline constexpr int CHAt_CHANNEL_SYSTEM = 2;

// Texts of other players and of the server, as the chat and the notices show them: a packet
// string may hold 65,535 bytes, far beyond a line of the banner or a bubble. Longer texts are
// cut at these lengths, in characters.
inline constexpr size_t CHAT_MAX_TEXT_CHARS = 200;
inline constexpr size_t CHAT_MAX_NAME_CHARS = 24;
// The text cut to at most `limit` UTF-8 characters, never inside a character.
std::string kz_cap_text(const std::string& text, size_t limit = CHAT_MAX_TEXT_CHARS);

// One entry of the banner: the header (drawn first, in the header colour) and the text.
struct KzAnnounceEntry {
    std::optional<std::string> header_;
    std::string msg_;
};

// One looped announcement of the server's list. Times are Unix seconds.
struct KzLoopAnnounce {
    uint32_t annouce_id_ = 0;
    uint32_t start_tick_ = 0;
    uint32_t end_tick_ = 0;
    uint32_t interval_ = 0;  // seconds between showings
    std::string content_;
    std::string link_;
};

class KzChatController : public std::enable_shared_from_this<KzChatController> {
public:
    static constexpr const char* MEMBER = "KzChatController";
    static constexpr int RING_SIZE = 50;
    using Ring = std::array<std::shared_ptr<KzChatMsgModel>, RING_SIZE>;

    KzChatController() = default;
    ~KzChatController();
    KzChatController(const KzChatController&) = delete;
    KzChatController& operator=(const KzChatController&) = delete;

    // ---- server messages ----
    void on_chat(korin::Packet& packet);
    void on_message(korin::Packet& packet);
    void on_text(korin::Packet& packet);
    void on_chat_announce(korin::Packet& packet);
    void on_chat_notice(korin::Packet& packet);
    void on_loop_announce_list(korin::Packet& packet);

    // ---- requests ----
    // The text goes out with every character of a listed word starred. Answers what
    // send_msg answers (false on a dead connection).
    bool send_chat(int channel, const std::string& text, std::optional<int> color = std::nullopt);
    // The command unchanged, its leading "/" included.
    bool send_gmcmd(const std::string& command);

    // ---- chat window ----
    void open_chat_view();
    void close_chat_view();
    // No mini chat panel exists; nothing to open.
    void open_ui_chatview() {}

    // ---- announcements and banner ----
    void add_announce_msg(const std::string& text);
    void add_gundong_announce(KzAnnounceEntry entry);
    void open_annouce_view();
    // Hands the whole queue over and leaves it empty.
    std::deque<KzAnnounceEntry> get_announce_msg();
    void remove_announce_view();
    void close_announce_view() { remove_announce_view(); }

    // ---- session hooks ----
    void destroy();
    void release();

    // Records of a ring, oldest first, empty slots skipped.
    static std::vector<std::shared_ptr<KzChatMsgModel>> ring_records(const Ring& ring, int index);
    // Device clock in whole Unix seconds (the session's clock, replaceable in tests).
    static int64_t now();

    Ring world_msg_{};
    int world_msg_index_ = 0;
    int world_msg_max_num_ = RING_SIZE;
    Ring system_msg_{};
    int system_msg_index_ = 0;
    int system_msg_max_num_ = RING_SIZE;
    // Keyed by list position 1..n.
    std::map<int, KzLoopAnnounce> loop_announce_list_;
    std::map<int, std::shared_ptr<KzTimer>> loop_announce_timer_list_;
    // Banner entries not yet taken by the banner, oldest first. Their texts (headers included)
    // hold at most ANNOUNCE_QUEUE_MAX_BYTES: past that a newer entry pushes the oldest out.
    // Only a flood reaches it: a pass of the banner takes everything that waits.
    static constexpr size_t ANNOUNCE_QUEUE_MAX_BYTES = 64 * 1024;
    std::deque<KzAnnounceEntry> announce_msg_;
    std::shared_ptr<KzRollAnnountView> announce_view_;
    std::shared_ptr<KzChatWindow> gamechat_view_;
    std::shared_ptr<KzNode> ui_chat_view_;
    std::unique_ptr<KzLoadDelay> load_delay_;

private:
    // Stores the record in the ring and answers its arrival number.
    uint64_t push_ring(Ring& ring, std::array<uint64_t, RING_SIZE>& seq, int& index,
                       std::shared_ptr<KzChatMsgModel> record);
    static std::shared_ptr<KzChatMsgModel> system_record(const std::string& text);
    void add_system_record(const std::shared_ptr<KzChatMsgModel>& record, bool to_window);
    void cancel_loop_timers();
    void start_loop_announce(int position);
    void fire_loop_announce(int position);
    KzLoadDelay::Body replay(KzLoadDelay& loader);

    // Arrival numbers of the records in each slot. A replay skips records that arrived after
    // its window opened: their handlers already added them to the window.
    std::array<uint64_t, RING_SIZE> world_seq_{};
    std::array<uint64_t, RING_SIZE> system_seq_{};
    uint64_t arrivals_ = 0;
    // The bytes of text in announce_msg_, and whether its bound has dropped an entry since the
    // banner last took it.
    static size_t announce_size(const KzAnnounceEntry& entry);
    size_t announce_bytes_ = 0;
    bool announce_flooded_ = false;
};

// KzSession.KzChatController; nullptr while the session has none.
std::shared_ptr<KzChatController> kz_chat_controller();
