#pragma once
// The player's own guild: its record, the member list (paged here, ten a page), the
// contributor ranking, the money tree's detail, the status replies, the player's permissions
// (from the own character's guild id and position) and every request that changes a guild.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Guild/KzTableRecord.hpp"
#include "src/legacy/Player/KzDispacher.hpp"

namespace korin {
class Packet;
class PacketReader;
}  // namespace korin
class KzPlayerModel;

// A list shown a page at a time, pages counted from 0.
struct KzPagedList {
    KzTableRecords records;
    int page_size_ = 10;
    int cur_page_ = 0;
    int total_page_ = 0;
    int total_num_ = 0;
    std::optional<KzTableRecords> page_data_;

    void add_page_info(int page_size);
    void reset_page_data();
};

struct KzGuildStatus {
    uint32_t type = 0;
    uint32_t flag = 0;
    std::string text;  // what to show; empty: nothing
};

class KzGuildModel : public KzDispacher {
public:
    KzGuildModel();

    // The device clock in Unix seconds; tests replace it.
    static std::function<int64_t()>& clock();

    // ---- records ----
    static KzTableRecordPtr deserialize_member(korin::PacketReader& in);
    // "在线", or how long ago the last login was: within one, three, five, seven days, or more.
    static std::string get_login_status_str(int64_t login_status, int64_t last_login_time, int64_t now);
    static void add_transform_str(KzTableRecord& member, int64_t now);
    // The log lines newest first, each ending with a line break.
    static std::string log_text(const std::vector<std::string>& lines);

    // ---- permissions, from the own character ----
    bool has_join_guild() const;
    bool get_is_chief() const;
    bool is_upon_deputy_level() const;
    bool get_can_kick() const { return is_upon_deputy_level(); }
    bool get_can_appoint() const { return get_is_chief(); }
    bool get_can_watering() const;
    bool get_can_harvest() const;
    int get_guild_id() const;
    int64_t get_cur_silver() const;

    // ---- requests: false and a text when a local check refuses ----
    void get_guild_info();
    void get_member_list();
    std::pair<bool, std::string> send_create_guild(const std::string& guild_name, const std::string& guild_aim);
    std::pair<bool, std::string> apply_guild(const KzPlayerModel* player, const KzTableRecord& guild);
    void send_apply_guild(uint32_t guild_id);
    void send_apply_confirm(uint32_t player_id, uint32_t result);
    void disband_guild();
    void exit_member();
    void kick_member(uint32_t pid);
    void get_contribution_list(uint32_t guild_id);
    std::pair<bool, std::string> add_contribution(uint32_t contribution_type, uint32_t num);
    void update_guild_info(uint32_t type, const std::string& text, const std::string& itext = "");
    void update_guild_announce(const std::string& text) { update_guild_info(2, text); }
    void change_position(std::optional<uint32_t> player_id, std::optional<uint32_t> position);
    void watering_tree();
    void harvest_tree();
    void get_moneytree_detail();

    // ---- replies: false when the packet is cut short (nothing changes) ----
    bool on_get_guild_info(korin::Packet& packet);
    // The own guild, or nothing outside one.
    KzTableRecordPtr get_cur_player_guild() const;
    bool on_get_member_list(korin::Packet& packet);
    std::optional<KzTableRecords> on_get_contribution_list(korin::Packet& packet);
    std::optional<KzGuildStatus> on_guildop_status(korin::Packet& packet);
    KzTableRecordPtr on_get_moneytree_detail(korin::Packet& packet);
    std::optional<std::pair<uint32_t, uint32_t>> on_guild_moneytree_op(korin::Packet& packet);

    // The paged list moved by one page: the new page, or nothing when it cannot move.
    static std::optional<KzTableRecords> next_page(KzPagedList& list);
    static std::optional<KzTableRecords> pre_page(KzPagedList& list);
    void clear_data();

    KzTableHeader header_tbl_;
    KzTableHeader contribution_list_header_;
    KzTableHeader boss_member_rank_header_;
    std::optional<KzPagedList> member_list_;
    KzTableRecordPtr guild_;
    std::vector<std::pair<uint32_t, std::string>> guild_deputies_;
    std::optional<KzTableRecords> contribution_list_;
    KzTableRecordPtr my_contribution_;
    int member_page_size_ = 10;
};
