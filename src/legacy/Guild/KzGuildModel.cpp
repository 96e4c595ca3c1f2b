/*
 * Turns guild replies into records that tables can show, and writes the packets of guild requests.
 * Where a request returns a result, it covers the local checks alone; the replies are read
 * separately by the on_ methods. The parsers that store something build it aside first and put it
 * in the fields only after the whole packet was read. Permissions are not kept here: they are
 * worked out from the owner model or the counters on each call. clear_data drops what the replies
 * stored.
 */
#include "src/legacy/Guild/KzGuildModel.hpp"

#include <algorithm>
#include <ctime>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Guild/define_guild_ext.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Guild/KzGuildNet.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

const utility::Trace log_guild("[KzGuildModel]");
constexpr int64_t kDay = 86400;

void send_type(uint16_t type) {
    kz_guild_send(Packet::create(type));
}

// Looked up on each call and not kept in a field. The result is null while the session has no
// player manager, so callers test it before use.
std::shared_ptr<KzPlayerModel> owner() {
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    return players ? players->get_player_owner_model() : nullptr;
}

// Without a counter manager the count is 0, which get_can_watering and get_can_harvest turn into
// false.
int64_t count_of(uint32_t id) {
    auto counts = KzSession::get<KzCountMng>("KzCountMng");
    return counts ? counts->get_count(id) : 0;
}

}  // namespace

// ---- the paged list ----

void KzPagedList::add_page_info(int page_size) {
    // The records must be filled in before this call, since the totals are taken from them here.
    // The list also goes back to its first page.
    page_size_ = page_size;
    total_num_ = static_cast<int>(records.size());
    // Rounds up: 23 records give (9 + 23) / 10 = 3 pages, 20 give 2 and none give 0.
    total_page_ = (9 + total_num_) / 10;
    cur_page_ = 0;
    reset_page_data();
}

// page_data_ is a separate slice, so this has to run after a change of cur_page_ or records. The
// slice shares its record objects with the full list.
void KzPagedList::reset_page_data() {
    // An empty list has 0 pages, so even page 0 is out of range and page_data_ holds no value,
    // which differs from holding an empty list.
    if (cur_page_ < 0 || cur_page_ >= total_page_) {
        page_data_.reset();
        return;
    }
    const size_t from = static_cast<size_t>(cur_page_) * page_size_;
    // The last page may be short: page 2 of 23 records at ten a page runs from 20 to min(23, 30) =
    // 23, three records.
    const size_t to = std::min(records.size(), from + page_size_);
    page_data_ = KzTableRecords(records.begin() + from, records.begin() + to);
}

// With 3 pages the last index is 2, so a list at cur_page_ 2 stays put. With 0 pages the test is 0
// >= -1, which refuses as well.
std::optional<KzTableRecords> KzGuildModel::next_page(KzPagedList& list) {
    if (list.cur_page_ >= list.total_page_ - 1) return std::nullopt;
    ++list.cur_page_;
    list.reset_page_data();
    return list.page_data_;
}

// A refused move leaves cur_page_ and page_data_ as they were.
std::optional<KzTableRecords> KzGuildModel::pre_page(KzPagedList& list) {
    if (list.cur_page_ <= 0) return std::nullopt;
    --list.cur_page_;
    list.reset_page_data();
    return list.page_data_;
}

// ---- the model ----

std::function<int64_t()>& KzGuildModel::clock() {
    // Handed out by reference, so an assignment to clock() replaces the time source for all models
    // at once.
    static std::function<int64_t()> now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    return now;
}

// The first string of a column is the record key, and must match what is set on the rows:
// login_status_str and guild_job_str come from add_transform_str, contribution_rank from
// on_get_contribution_list.
KzGuildModel::KzGuildModel()
    : header_tbl_{{"name", "成员", 191, 46, std::nullopt},
                  {"level", "等级", 135, 46, std::nullopt},
                  {"gs", "战力", 135, 46, std::nullopt},
                  {"contribution", "帮会贡献", 155, 46, std::nullopt},
                  {"guild_job_str", "职务", 108, 46, std::nullopt},
                  {"login_status_str", "登录状态", 166, 46, std::nullopt}},
      contribution_list_header_{{"contribution_rank", "排名", 80, 46, std::nullopt},
                                {"name", "昵称", 147, 46, std::nullopt},
                                {"total", "总财富", 130, 46, std::nullopt}},
      boss_member_rank_header_{{"rank", "排名", 80, 46, std::nullopt},
                               {"name", "昵称", 200, 46, std::nullopt},
                               {"total_attack", "伤害", 130, 46, std::nullopt},
                               {"total", "总财富", 130, 46, std::nullopt}} {}

// The keys stand in wire order: the reads carry no field names, so moving or dropping one shifts
// the values after it. A change in the number of fields also affects the entry size given to
// readCount in on_get_member_list.
KzTableRecordPtr KzGuildModel::deserialize_member(korin::PacketReader& in) {
    auto m = std::make_shared<KzTableRecord>();
    m->set("id", in.readUint());
    m->set("name", in.readString());
    for (const char* key : {"sex", "job", "level", "time", "guild_job", "contribution", "contribution_lastday",
                            "rank", "honor", "last_login_time", "login_status", "tree_contribution", "tree_flag",
                            "gs"})
        m->set(key, in.readUint());
    // One test after the last read covers the whole record, so a half-read member never reaches
    // the caller.
    if (in.isBad()) return nullptr;
    return m;
}

// The limits are exclusive: 200000 seconds is past one day (86400) but under three (259200),
// giving "三天之内"; exactly 86400 also falls there. A login time ahead of now makes elapsed negative
// and lands in the first step.
std::string KzGuildModel::get_login_status_str(int64_t login_status, int64_t last_login_time, int64_t now) {
    if (login_status == 1) return "在线";
    const int64_t elapsed = now - last_login_time;
    if (elapsed < kDay) return "一天之内";
    if (elapsed < 3 * kDay) return "三天之内";
    if (elapsed < 5 * kDay) return "五天之内";
    if (elapsed < 7 * kDay) return "七天之内";
    return "七天以上";
}

// Adds display texts beside the raw numbers, which stay in the record. A position missing from the
// table gives an empty text.
void KzGuildModel::add_transform_str(KzTableRecord& member, int64_t now) {
    member.set("login_status_str", get_login_status_str(member.number("login_status").value_or(0),
                                                        member.number("last_login_time").value_or(0), now));
    const auto& positions = guild_data::Position();
    auto it = positions.find(static_cast<uint32_t>(member.number("guild_job").value_or(0)));
    member.set("guild_job_str", it == positions.end() ? std::string() : it->second);
}

std::string KzGuildModel::log_text(const std::vector<std::string>& lines) {
    std::string text;
    // Each line goes in front of the text so far: "a" then "b" becomes "b\na\n". No lines give an
    // empty text.
    for (const auto& line : lines) text = line + "\n" + text;
    return text;
}

bool KzGuildModel::has_join_guild() const {
    const auto own = owner();
    return own && own->get_guild_id().value_or(0) > 0;
}

// The guild id is tested too, so a position alone does not make a chief of a player outside a
// guild.
bool KzGuildModel::get_is_chief() const {
    const auto own = owner();
    return own && own->get_guild_id().value_or(0) != 0 &&
           own->get_guild_position() == static_cast<int>(guild_data::GUILD_CHIEF);
}

bool KzGuildModel::is_upon_deputy_level() const {
    const auto own = owner();
    if (!own || own->get_guild_id().value_or(0) == 0 || !own->get_guild_position()) return false;
    // A smaller position number means a higher rank here, hence <= for the deputy and those above.
    // The missing position was ruled out before, so the dereference is valid.
    return *own->get_guild_position() <= static_cast<int>(guild_data::GUILD_DEPUTY_CHIEF);
}

bool KzGuildModel::get_can_watering() const {
    return count_of(COUNT_CTRL_GUILD_TREE_OP_WATERING) != 0;
}

bool KzGuildModel::get_can_harvest() const {
    return count_of(COUNT_CTRL_GUILD_TREE_OP_HARVEST) != 0;
}

// 0 stands both for no owner model and for a player outside a guild.
int KzGuildModel::get_guild_id() const {
    const auto own = owner();
    return own ? own->get_guild_id().value_or(0) : 0;
}

int64_t KzGuildModel::get_cur_silver() const {
    const auto own = owner();
    return own ? own->get_silver().value_or(0) : 0;
}

// ---- requests ----

void KzGuildModel::get_guild_info() {
    send_type(PT_GUILD_INFO);
}

void KzGuildModel::get_member_list() {
    send_type(PT_GUILD_MEMBER_LIST);
}

// Refuses before a packet is made. Having exactly the required silver is enough, as only a smaller
// amount is turned down; without an owner model the silver counts as 0.
std::pair<bool, std::string> KzGuildModel::send_create_guild(const std::string& guild_name,
                                                             const std::string& guild_aim) {
    if (get_cur_silver() < guild_data::GUILD_VALUE_CREATE_SILVER)
        return {false, guild_data::GUILD_TIPS_CREATE_NO_ENOUGH_SILVER};
    auto packet = Packet::create(PT_GUILD_CREATE);
    packet->writeUint(0);
    packet->writeString(guild_name);
    packet->writeString(guild_aim);
    kz_guild_send(packet);
    return {true, ""};
}

// The first failing check decides the text: a full guild, then the level, then an existing
// membership. The packet goes out only after all three pass.
std::pair<bool, std::string> KzGuildModel::apply_guild(const KzPlayerModel* player, const KzTableRecord& guild) {
    // A record lacking both counts compares 0 >= 0 and is refused as full.
    if (guild.number("guild_member_num").value_or(0) >= guild.number("guild_member_limit").value_or(0))
        return {false, "该帮会成员已满，请等待帮派升级或者选择其他帮派。"};
    if (!player || player->get_level().value_or(0) < guild_data::APPLY_LEVEL)
        return {false, "您还未到达35级，请努力升级后再加入帮派。"};
    if (player->get_guild_id().value_or(0) != 0) return {false, "您已经加入帮派，不可以再次加入。"};
    send_apply_guild(static_cast<uint32_t>(guild.number("guild_id").value_or(0)));
    return {true, ""};
}

void KzGuildModel::send_apply_guild(uint32_t guild_id) {
    auto packet = Packet::create(PT_GUILD_APPLY);
    packet->writeUint(guild_id);
    kz_guild_send(packet);
}

void KzGuildModel::send_apply_confirm(uint32_t player_id, uint32_t result) {
    auto packet = Packet::create(PT_GUILD_APPLY_CONFIRM);
    packet->writeUint(player_id);
    packet->writeUint(result);
    kz_guild_send(packet);
}

void KzGuildModel::disband_guild() {
    send_type(PT_GUILD_DISBAND);
}

void KzGuildModel::exit_member() {
    send_type(PT_GUILD_EXIT_MEMBER);
}

void KzGuildModel::kick_member(uint32_t pid) {
    auto packet = Packet::create(PT_GUILD_KICK_MEMBER);
    packet->writeUint(pid);
    kz_guild_send(packet);
}

void KzGuildModel::get_contribution_list(uint32_t guild_id) {
    auto packet = Packet::create(PT_GUILD_CONTRIBUTION_LIST);
    packet->writeUint(guild_id);
    kz_guild_send(packet);
}

// The type selects which balance must cover num; a type other than silver or gold is logged and
// refused. The balance is only compared, not reduced here, and true means the request was handed
// on, not that it was accepted.
std::pair<bool, std::string> KzGuildModel::add_contribution(uint32_t contribution_type, uint32_t num) {
    const auto own = owner();
    if (contribution_type == guild_data::CONTRIBUTION_TYPE_SILVER) {
        if (!own || own->get_silver().value_or(0) < num) return {false, guild_data::GUILD_TIPS_CONTRIBUTION_NO_ENOUGH_SILVER};
    } else if (contribution_type == guild_data::CONTRIBUTION_TYPE_GOLD) {
        if (!own || own->get_gold().value_or(0) < num) return {false, guild_data::GUILD_TIPS_CONTRIBUTION_NO_ENOUGH_GOLD};
    } else {
        log_guild("Error contribution type:" + std::to_string(contribution_type));
        return {false, guild_data::GUILD_TIPS_OPERAT_INVALID};
    }
    auto packet = Packet::create(PT_GUILD_ADD_CONTRIBUTION);
    packet->writeUint(contribution_type);
    packet->writeUint(0);
    packet->writeUint(num);
    kz_guild_send(packet);
    return {true, ""};
}

// itext is written even when it is left at its empty default, so the packet has the same three
// fields for each type.
void KzGuildModel::update_guild_info(uint32_t type, const std::string& text, const std::string& itext) {
    auto packet = Packet::create(PT_GUILD_UPDATE_INFO);
    packet->writeUint(type);
    packet->writeString(text);
    packet->writeString(itext);
    kz_guild_send(packet);
}

// Drops the request silently when an argument is missing or the player is not the chief, so a
// caller gets no sign of it.
void KzGuildModel::change_position(std::optional<uint32_t> player_id, std::optional<uint32_t> position) {
    if (!player_id || !position || !get_is_chief()) return;
    auto packet = Packet::create(PT_GUILD_CHANGE_POSITION);
    packet->writeUint(*player_id);
    packet->writeUint(*position);
    kz_guild_send(packet);
}

void KzGuildModel::watering_tree() {
    auto packet = Packet::create(PT_MONEYTREE_OP);
    packet->writeUint(guild_data::GUILD_TREE_OP_WARTERING);
    kz_guild_send(packet);
}

void KzGuildModel::harvest_tree() {
    // Outside a guild nothing is sent, and the caller is not told.
    if (!has_join_guild()) return;
    auto packet = Packet::create(PT_MONEYTREE_OP);
    packet->writeUint(guild_data::GUILD_TREE_OP_HARVEST);
    kz_guild_send(packet);
}

void KzGuildModel::get_moneytree_detail() {
    if (!has_join_guild()) return;
    send_type(PT_MONEYTREE_DETAIL);
}

// ---- replies ----

bool KzGuildModel::on_get_guild_info(korin::Packet& packet) {
    // An id of -1 means no guild, and no further fields are read then. That reply still succeeds
    // and replaces the old record with one holding only guild_id.
    korin::PacketReader in(packet);
    auto g = std::make_shared<KzTableRecord>();
    const int32_t id = in.readInt();
    // Tested before the id is used, because the id decides whether the rest of the packet is read
    // at all.
    if (in.isBad()) return false;
    g->set("guild_id", int64_t{id});
    std::vector<std::pair<uint32_t, std::string>> deputies;
    if (id != -1) {
        g->set("rank", in.readUint());
        g->set("guild_name", in.readString());
        g->set("guild_tenet", in.readString());
        g->set("guild_announce", in.readString());
        for (const char* key : {"guild_member_limit", "guild_level", "guild_reputation", "guild_contribution",
                                "guild_contribution_daily", "guild_level_limit", "initiator_id"})
            g->set(key, in.readUint());
        g->set("initiator_name", in.readString());
        g->set("chief_id", in.readUint());
        g->set("chief_name", in.readString());
        for (const char* key : {"guild_member_num", "create_time", "op_type"}) g->set(key, in.readUint());
        // The size passed is that of one entry, an id and a name, the same pair the loop reads.
        const uint32_t n = in.readCount(korin::PacketReader::kUint + korin::PacketReader::kString);
        for (uint32_t i = 0; i < n && !in.isBad(); ++i) {
            const uint32_t pid = in.readUint();
            deputies.emplace_back(pid, in.readString());
        }
        g->set("deputy_chief_num", int64_t{n});
        g->set("kick_num", in.readUint());
        g->set("gs_total", in.readUint());
        if (in.isBad()) return false;
    }
    // Reached only after a complete read, so guild_ and guild_deputies_ change together and stay
    // from the same reply.
    guild_ = std::move(g);
    guild_deputies_ = std::move(deputies);
    return true;
}

// guild_ can be set and still mean no guild, with the id -1, so callers should ask here and not
// test the field.
KzTableRecordPtr KzGuildModel::get_cur_player_guild() const {
    if (!guild_ || guild_->number("guild_id").value_or(-1) == -1) return nullptr;
    return guild_;
}

bool KzGuildModel::on_get_member_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    // One member is 15 numbers and a string: the id and the fourteen keys of deserialize_member,
    // plus the name.
    const uint32_t n = in.readCount(15 * korin::PacketReader::kUint + korin::PacketReader::kString);
    if (in.isBad()) return false;
    KzPagedList list;
    // Read once, so all rows are judged against the same moment.
    const int64_t now = clock()();
    for (uint32_t i = 0; i < n; ++i) {
        auto m = deserialize_member(in);
        if (!m) return false;
        add_transform_str(*m, now);
        list.records.push_back(std::move(m));
    }
    list.add_page_info(member_page_size_);
    // Replaces the whole list, so the page the player was on is lost and the new list starts at
    // page 0.
    member_list_ = std::move(list);
    return true;
}

// Keeps contributors with a non-zero id and total, ranks them by total and returns the same rows
// it stores. A packet cut short returns nothing and leaves the stored ranking alone.
std::optional<KzTableRecords> KzGuildModel::on_get_contribution_list(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t n = in.readCount(2 * korin::PacketReader::kUint + korin::PacketReader::kString);
    KzTableRecords rows;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) {
        auto row = std::make_shared<KzTableRecord>();
        row->set("id", in.readUint());
        row->set("name", in.readString());
        row->set("total", in.readUint());
        if (row->number("id").value_or(0) != 0 && row->number("total").value_or(0) != 0) rows.push_back(row);
    }
    if (in.isBad()) return std::nullopt;
    // Equal totals keep the order of the packet but get different ranks: 500, 300, 300 become 1,
    // 2, 3. Empty rows were dropped earlier, so the ranks have no gaps.
    std::stable_sort(rows.begin(), rows.end(), [](const KzTableRecordPtr& a, const KzTableRecordPtr& b) {
        return a->number("total").value_or(0) > b->number("total").value_or(0);
    });
    const auto own = owner();
    const int64_t own_id = own ? own->get_player_id().value_or(0) : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->set("contribution_rank", static_cast<int64_t>(i + 1));
        // An own_id of 0, for no owner, matches no row, since rows with id 0 were filtered out.
        // my_contribution_ shares the row object with the list.
        if (rows[i]->number("id") == own_id) my_contribution_ = rows[i];
    }
    contribution_list_ = rows;
    return rows;
}

// Only decodes the status and picks its text; no field of the model changes, so refreshing or
// clearing guild data is up to the caller.
std::optional<KzGuildStatus> KzGuildModel::on_guildop_status(korin::Packet& packet) {
    korin::PacketReader in(packet);
    KzGuildStatus s;
    s.type = in.readUint();
    s.flag = in.readUint();
    // These types carry one more field. Its value is dropped, but reading it lets isBad catch a
    // packet that ends before it.
    if (s.type == guild_data::STATUS_ACCEPTED || s.type == guild_data::STATUS_REJECTED) in.readString();
    if (s.type == guild_data::STATUS_POSITION) in.readUint();
    if (in.isBad()) return std::nullopt;
    const bool ok = s.flag == guild_data::SUCCESS;
    switch (s.type) {
        case guild_data::STATUS_APPLY:
            s.text = ok ? "发送申请成功，请等待帮主确认！" : guild_data::msg_of(s.flag);
            break;
        case guild_data::STATUS_EXIT:
            s.text = ok ? "您已经退出帮派" : guild_data::msg_of(s.flag);
            break;
        // The one case with a fixed text whatever the flag says.
        case guild_data::STATUS_KICKED:
            s.text = "您已经被踢出了帮派";
            break;
        case guild_data::STATUS_KICK_DONE:
            s.text = ok ? "已成功将玩家踢出帮派" : guild_data::msg_of(s.flag);
            break;
        default:
            s.text = guild_data::msg_of(s.flag);
    }
    return s;
}

// Returned to the caller and not stored in the model. The log lines are joined into log_text,
// newest on top.
KzTableRecordPtr KzGuildModel::on_get_moneytree_detail(korin::Packet& packet) {
    korin::PacketReader in(packet);
    auto d = std::make_shared<KzTableRecord>();
    for (const char* key : {"level", "growth", "max_growth", "reward_silver", "event_id", "member_event_status",
                            "event_cd", "tree_contribution"})
        d->set(key, in.readUint());
    const uint32_t n = in.readCount(korin::PacketReader::kString);
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < n && !in.isBad(); ++i) lines.push_back(in.readString());
    if (in.isBad()) return nullptr;
    d->set("log_text", log_text(lines));
    return d;
}

std::optional<std::pair<uint32_t, uint32_t>> KzGuildModel::on_guild_moneytree_op(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t op = in.readUint();
    const uint32_t result = in.readUint();
    if (in.isBad()) return std::nullopt;
    return std::make_pair(op, result);
}

// The table headers, the page size and the shared clock are left as they are.
void KzGuildModel::clear_data() {
    member_list_.reset();
    guild_.reset();
    guild_deputies_.clear();
    contribution_list_.reset();
    my_contribution_.reset();
}

static KzModuleRegistrar registrar("legacy.Guild.KzGuildModel", [] { return std::any{}; });
