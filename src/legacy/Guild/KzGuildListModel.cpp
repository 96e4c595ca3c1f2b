/*
 * Turns guild list and search replies into table records and works out the paging from them.
 * Requests go out through the page methods, and the reply, not the request, moves the current
 * page. Both reply handlers read guilds with the same deserializer, which also adds the display
 * fields the table header refers to.
 */
#include "src/legacy/Guild/KzGuildListModel.hpp"

#include <algorithm>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Guild/KzGuildNet.hpp"
#include "src/legacy/Network/Packet.hpp"

// The first string of each entry matches a record field; guild_member_num_str and state come from
// add_guild_extension, the others straight from the packet.
KzGuildListModel::KzGuildListModel()
    : guild_list_header_{{"rank", "排名", 80, 46, std::nullopt},
                         {"guild_name", "名称", 147, 46, std::nullopt},
                         {"gs_total", "战力", 130, 46, std::nullopt},
                         {"guild_member_num_str", "成员", 130, 46, std::nullopt},
                         {"state", "状态", 70, 46, KzColor::TITLE}} {}

KzTableRecordPtr KzGuildListModel::deserialize_guild(korin::PacketReader& in) {
    auto g = std::make_shared<KzTableRecord>();
    // The reads follow the order of the fields in the packet, so moving one line shifts the values
    // of those after it.
    g->set("guild_id", in.readUint());
    g->set("rank", in.readUint());
    g->set("guild_name", in.readString());
    g->set("guild_tenet", in.readString());
    g->set("guild_announce", in.readString());
    g->set("guild_member_limit", in.readUint());
    g->set("guild_level", in.readUint());
    g->set("guild_reputation", in.readUint());
    g->set("chief_id", in.readUint());
    g->set("chief_name", in.readString());
    g->set("guild_member_num", in.readUint());
    g->set("guild_contribution", in.readUint());
    g->set("guild_contribution_limit", in.readUint());
    g->set("gs_total", in.readUint());
    // One check after the last read covers the whole record, so a partly filled one is never
    // handed out.
    if (in.isBad()) return nullptr;
    add_guild_extension(*g);
    return g;
}

void KzGuildListModel::add_guild_extension(KzTableRecord& guild) {
    // A missing number counts as 0. With 29 of 30 members the state is "申"; with 30 of 30, or 0 of
    // 0, it is empty.
    const int64_t num = guild.number("guild_member_num").value_or(0);
    const int64_t limit = guild.number("guild_member_limit").value_or(0);
    guild.set("guild_member_num_str", std::to_string(num) + "/" + std::to_string(limit));
    guild.set("state", num < limit ? "申" : "");
}

void KzGuildListModel::send_get_guild_list(uint32_t start_pos, uint32_t num) {
    auto packet = Packet::create(PT_GUILD_LIST);
    packet->writeUint(start_pos);
    packet->writeUint(num);
    kz_guild_send(packet);
}

void KzGuildListModel::send_get_guild_page(int page) {
    // Positions start from 1, so page 3 asks for 10 guilds from 21. Page 0 would give -9, which is
    // raised to 0 before the unsigned cast.
    send_get_guild_list(static_cast<uint32_t>(std::max(0, (page - 1) * page_size_ + 1)),
                        static_cast<uint32_t>(page_size_));
}

void KzGuildListModel::send_get_pre_guild_page() {
    // Before the first reply both page numbers are 0, so neither this nor the next-page request
    // sends anything.
    if (cur_page_ > 1) send_get_guild_page(cur_page_ - 1);
}

void KzGuildListModel::send_get_next_guild_page() {
    if (cur_page_ < total_page_) send_get_guild_page(cur_page_ + 1);
}

void KzGuildListModel::search_guild(const std::string& chief_name, const std::string& guild_name) {
    auto packet = Packet::create(PT_GUILD_SEARCH);
    packet->writeString(chief_name);
    packet->writeString(guild_name);
    kz_guild_send(packet);
}

bool KzGuildListModel::on_get_guild_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t start = in.readUint();
    const uint32_t n = in.readUint();
    const uint32_t total = in.readUint();
    if (in.isBad()) return false;
    // Records gather in a local list, so a failure halfway leaves the old list and page numbers as
    // they were.
    KzTableRecords list;
    for (uint32_t i = 0; i < n; ++i) {
        auto g = deserialize_guild(in);
        if (!g) return false;
        list.push_back(std::move(g));
    }
    guild_list_ = std::move(list);
    // Rounds up: 25 guilds make (9 + 25) / 10 = 3 pages, and a start of 21 is page 3. The 10 must
    // agree with page_size_. The 64-bit sum keeps a large total from wrapping.
    total_page_ = std::max<int64_t>(0, (9 + static_cast<int64_t>(total)) / 10);
    cur_page_ = std::max<int64_t>(0, (9 + static_cast<int64_t>(start)) / 10);
    return true;
}

std::pair<bool, std::string> KzGuildListModel::on_search_guild(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t flag = in.readUint();
    if (!in.isBad() && flag == 0) {
        if (auto g = deserialize_guild(in)) {
            guild_list_ = KzTableRecords{g};
            // With page 1 of 1 the previous and next requests both do nothing while a search
            // result is shown.
            cur_page_ = 1;
            total_page_ = 1;
            return {true, ""};
        }
    }
    // A non-zero flag and a record cut short both end here, with the earlier list and paging kept.
    return {false, "找不到该帮派。"};
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildListModel", [] { return std::any{}; });
