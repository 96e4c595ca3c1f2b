// Leaderboards: four boards worked out from the stored roles at each request (arena places,
// level, coins, combat power), the first 50 of each, with the
// asking role's own place; and worships: five a day, each for a listed role other than the
// worshipper, paid with 20000 coins and kept (who, whom, which board, which day).
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/native/protocol/Protocol.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

constexpr uint32_t kArena = 1, kLevel = 2, kWealth = 3, kPower = 4;
constexpr size_t kListed = 50;
constexpr int64_t kWorshipsADay = 5;
constexpr int64_t kWorshipReward = 20000;

struct Entry {
    int64_t id = 0;
    std::string name;
    int64_t level = 0, exp = 0, gs = 0, coins = 0;
};

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

// Every role of the world in the board's order; ties keep the order the roles joined in.
std::vector<Entry> board(Context& cx, uint32_t table) {
    std::vector<Entry> all;
    auto st = cx.store().prepare("SELECT id, name, level, exp, silver FROM role ORDER BY id");
    while (st.step()) {
        Entry e;
        e.id = st.integer(0);
        e.name = st.text(1);
        e.level = st.integer(2);
        e.exp = st.integer(3);
        e.coins = st.integer(4);
        all.push_back(std::move(e));
    }
    for (auto& e : all) e.gs = values::combatPower(cx.store(), e.id, static_cast<int>(e.level));
    const auto by = [&](auto key) {
        std::stable_sort(all.begin(), all.end(), [&](const Entry& a, const Entry& b) { return key(a) > key(b); });
    };
    switch (table) {
        case kArena: {
            // By the arena ladder; roles not on it yet after it, in the order they joined.
            std::map<int64_t, int64_t> places;
            auto st = cx.store().prepare("SELECT role_id, rank FROM arena_rank");
            while (st.step()) places[st.integer(0)] = st.integer(1);
            const auto place = [&](const Entry& e) {
                const auto it = places.find(e.id);
                return it == places.end() ? INT64_MAX : it->second;
            };
            std::stable_sort(all.begin(), all.end(),
                             [&](const Entry& a, const Entry& b) { return place(a) < place(b); });
            break;
        }
        case kLevel:
            std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
                return a.level != b.level ? a.level > b.level : a.exp > b.exp;
            });
            break;
        case kWealth:
            by([](const Entry& e) { return e.coins; });
            break;
        case kPower:
            by([](const Entry& e) { return e.gs; });
            break;
        default:
            cx.refuse("排行榜不存在");
    }
    return all;
}

uint32_t clampU32(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, UINT32_MAX));
}

int64_t worshipsToday(Context& cx, int64_t roleId) {
    return cx.store()
        .number("SELECT COUNT(*) FROM rank_worship WHERE role_id = ? AND day = ?", roleId,
                counters::dayOf(Context::now()))
        .value_or(0);
}

// PT_RANK_REQ (uint board 1..4): ST_RANK_ANS (board, own place or 0, n, n rows of id, name,
// level, combat power, coins).
void onRankRequest(Context& cx, Request& rq) {
    const uint32_t table = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto all = board(cx, table);
    const size_t n = std::min(all.size(), kListed);
    uint32_t own = 0;
    for (size_t i = 0; i < n; ++i)
        if (all[i].id == role.id) own = static_cast<uint32_t>(i + 1);
    korin::Packet p(ST_RANK_ANS);
    p.writeUint(table);
    p.writeUint(own);
    p.writeUint(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = all[i];
        p.writeUint(clampU32(e.id));
        p.writeString(e.name);
        p.writeUint(clampU32(e.level));
        p.writeUint(clampU32(e.gs));
        p.writeUint(clampU32(e.coins));
    }
    cx.send(std::move(p));
}

// PT_RANK_KISS (uint board, uint place 1..50 of the listed rows): ST_RANK_KISS (worships used
// today) and the coins.
void onRankKiss(Context& cx, Request& rq) {
    const uint32_t table = rq.u32();
    const uint32_t place = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const int64_t used = worshipsToday(cx, role.id);
    if (used >= kWorshipsADay) cx.refuse("今日膜拜次数已用完");
    const auto all = board(cx, table);
    if (place == 0 || place > std::min(all.size(), kListed)) cx.refuse("该位置没有玩家");
    const Entry& target = all[place - 1];
    if (target.id == role.id) cx.refuse("不能膜拜自己");
    cx.store().exec("INSERT INTO rank_worship (role_id, target_id, table_id, day) VALUES (?, ?, ?, ?)", role.id,
                    target.id, static_cast<int64_t>(table), counters::dayOf(Context::now()));
    cx.store().exec("UPDATE role SET silver = silver + ? WHERE id = ?", kWorshipReward, role.id);
    korin::Packet p(ST_RANK_KISS);
    p.writeUint(clampU32(used + 1));
    cx.send(std::move(p));
    if (auto paid = roles::find(cx.store(), role.id)) sendMoney(cx, *paid);
}

}  // namespace

HandlerSet rankHandlers() {
    HandlerSet set;
    set.name = "ranks";
    set.table = {
        {PT_RANK_REQ, onRankRequest},
        {PT_RANK_KISS, onRankKiss},
    };
    return set;
}

}  // namespace tools::world
