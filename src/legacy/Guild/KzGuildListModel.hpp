#pragma once
// The ranked list of every guild, paged by the server ten at a time, and the search for a
// guild by name. It lives while the guild list screen is open.
#include <cstdint>
#include <optional>
#include <string>

#include "src/legacy/Guild/KzTableRecord.hpp"
#include "src/legacy/Player/KzDispacher.hpp"

namespace korin {
class PacketReader;
class Packet;
}  // namespace korin

class KzGuildListModel : public KzDispacher {
public:
    KzGuildListModel();

    // One guild-list record; nothing when the packet ends early.
    static KzTableRecordPtr deserialize_guild(korin::PacketReader& in);
    // The member count and limit as "n/limit", and "申" while there is room.
    static void add_guild_extension(KzTableRecord& guild);

    // PT_GUILD_LIST (start from 1, count).
    void send_get_guild_list(uint32_t start_pos, uint32_t num);
    void send_get_guild_page(int page);
    void send_get_pre_guild_page();
    void send_get_next_guild_page();
    // PT_GUILD_SEARCH (chief name, guild name).
    void search_guild(const std::string& chief_name, const std::string& guild_name);

    // ST_GUILD_LIST; false when the packet is cut short (nothing changes).
    bool on_get_guild_list(korin::Packet& packet);
    // ST_GUILD_SEARCH: found (a one-guild list on page 1 of 1), or false and the text.
    std::pair<bool, std::string> on_search_guild(korin::Packet& packet);
    void clear_data() { guild_list_.reset(); }

    KzTableHeader guild_list_header_;
    std::optional<KzTableRecords> guild_list_;
    int page_size_ = 10;
    int cur_page_ = 0;
    int total_page_ = 0;
};
