#pragma once
// Stored state for tests of the game server's world: a role's progress and its stages written
// straight into the world's database under a data folder, as the game would have left them.
// The server may be running (the database takes a second writer) or not started yet (the
// schema's migrations are applied here first).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/gameserver/world/Context.hpp"
#include "tools/gameserver/world/Counters.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Stages.hpp"
#include "tools/gameserver/world/Store.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/World.hpp"

namespace kztest {

class WorldSeed {
public:
    explicit WorldSeed(const std::filesystem::path& dataDir)
        : store_((std::filesystem::create_directories(dataDir), dataDir / "world.sqlite"),
                 tools::world::World::schemaText()) {}

    // A role of the account standing at the tile, already past its opening battle and signed in
    // for today (its first login day), so that its town opens no sign-in by itself; answers its id.
    int64_t role(const std::string& account, const std::string& name, int job, int64_t scene, int x, int y) {
        int64_t id = 0;
        write([&] {
            store_.exec("INSERT OR IGNORE INTO account (name, created) VALUES (?, 0)", account);
            store_.exec(
                "INSERT INTO role (account, name, job, sex, scene_id, x, y, new_create, created) "
                "VALUES (?, ?, ?, 1, ?, ?, ?, 0, 0)",
                account, name, job, scene, x, y);
            id = store_.lastInsertId();
            const int64_t today = tools::world::counters::dayOf(tools::world::Context::now());
            store_.exec(
                "INSERT INTO role_dayreward (role_id, login_days, last_login_day, report_bits, report_day) "
                "VALUES (?, 1, ?, 1, ?)",
                id, today, today);
        });
        return id;
    }
    // The role has logged in on no day yet and signed in on none.
    void notSignedIn(int64_t role) {
        write([&] { store_.exec("DELETE FROM role_dayreward WHERE role_id = ?", role); });
    }
    // The time of the banquet the role hosts is up.
    void banquetTimeUp(int64_t host) {
        write([&] { store_.exec("UPDATE banquet SET ends = 0 WHERE host_id = ?", host); });
    }
    void level(int64_t role, int level) {
        write([&] { store_.exec("UPDATE role SET level = ? WHERE id = ?", level, role); });
    }
    // The role's experience within its level and its VIP level.
    void values(int64_t role, int64_t exp, int vip) {
        write([&] { store_.exec("UPDATE role SET exp = ?, vip = ? WHERE id = ?", exp, vip, role); });
    }
    // Items put into the role's bag as the server gives them.
    void give(int64_t role, int64_t item, int count) {
        write([&] { tools::world::items::give(store_, role, item, count); });
    }
    // The role's VIP level and the gold it has paid in.
    void vip(int64_t role, int vip, int64_t payGold) {
        write([&] { store_.exec("UPDATE role SET vip = ?, pay_gold = ? WHERE id = ?", vip, payGold, role); });
    }
    // The things a new role starts with in its bag (equipment, gems, stones, a box).
    void starter_items(int64_t role) {
        write([&] { tools::world::items::seedNewRole(store_, role); });
    }
    // The highest main quest the role has finished.
    void finished(int64_t role, int64_t quest) {
        write([&] { store_.exec("UPDATE role SET max_finish_main_task_id = ? WHERE id = ?", quest, role); });
    }
    // The role's power (stamina), which entering a stage takes.
    void power(int64_t role, int power) {
        write([&] { store_.exec("UPDATE role SET power = ? WHERE id = ?", power, role); });
    }
    // A quest the role has accepted: its state (0 under way, 2 ready to hand in) and progress.
    void quest(int64_t role, int64_t quest, int state, int progress) {
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO role_quest (role_id, quest_id, state, progress, accepted) "
                "VALUES (?, ?, ?, ?, 0)",
                role, quest, static_cast<int64_t>(state), static_cast<int64_t>(progress));
        });
    }
    // The role's accepted quest as the server keeps it: (state, progress), (-1, -1) for none.
    std::pair<int, int> questState(int64_t role, int64_t quest) {
        const auto state =
            store_.number("SELECT state FROM role_quest WHERE role_id = ? AND quest_id = ?", role, quest);
        const auto progress =
            store_.number("SELECT progress FROM role_quest WHERE role_id = ? AND quest_id = ?", role, quest);
        return {static_cast<int>(state.value_or(-1)), static_cast<int>(progress.value_or(-1))};
    }
    // Items of that id in the role's bag, and a column of its role row.
    int64_t bagCount(int64_t role, int64_t item) {
        return store_
            .number("SELECT SUM(count) FROM role_item WHERE role_id = ? AND container = 1 AND item_id = ?",
                    role, item)
            .value_or(0);
    }
    int64_t roleValue(int64_t role, const std::string& column) {
        return store_.number("SELECT " + column + " FROM role WHERE id = ?", role).value_or(0);
    }
    // Where the role stands as the server keeps it: (column, row), (0, 0) for no such role.
    std::pair<int, int> position(int64_t role) {
        const auto x = store_.number("SELECT x FROM role WHERE id = ?", role);
        const auto y = store_.number("SELECT y FROM role WHERE id = ?", role);
        return {static_cast<int>(x.value_or(0)), static_cast<int>(y.value_or(0))};
    }
    // The role stands on that tile of its scene.
    void stand(int64_t role, int x, int y) {
        write([&] { store_.exec("UPDATE role SET x = ?, y = ? WHERE id = ?", x, y, role); });
    }
    // The things a role made through role creation starts with (bag, kit, silver).
    void growth_kit(int64_t role) {
        write([&] { tools::world::items::seedNewRole(store_, role); });
    }
    // The role's silver, and the piece worn in a slot as the server keeps it.
    int64_t silver(int64_t role) {
        return store_.number("SELECT silver FROM role WHERE id = ?", role).value_or(0);
    }
    std::optional<tools::world::items::Item> worn(int64_t role, int slot) {
        return tools::world::items::at(store_, role, tools::world::items::kEquip, slot);
    }
    // A team of the roles, the first its leader, as the world keeps a formed one; answers its id.
    int64_t team(const std::string& name, const std::vector<int64_t>& members) {
        int64_t id = 0;
        write([&] {
            store_.exec("INSERT INTO team (name, leader_id) VALUES (?, ?)", name, members.front());
            id = store_.lastInsertId();
            int64_t joined = 0;
            for (int64_t m : members)
                store_.exec("INSERT INTO team_member (team_id, role_id, joined) VALUES (?, ?, ?)", id, m,
                            ++joined);
        });
        return id;
    }
    // Whether the role wears its costume.
    bool dressed(int64_t role) {
        return store_.number("SELECT dressed FROM role_growth WHERE role_id = ?", role).value_or(0) != 0;
    }
    // The role's combat power as the server works it out (level and what it wears).
    int64_t combatPower(int64_t role) {
        const auto level = store_.number("SELECT level FROM role WHERE id = ?", role).value_or(1);
        return tools::world::values::combatPower(store_, role, static_cast<int>(level));
    }
    // The role's gold (the currency refreshes and speed-ups are paid in).
    void gold(int64_t role, int64_t gold) {
        write([&] { store_.exec("UPDATE role SET gold = ? WHERE id = ?", gold, role); });
    }
    // The role's vouchers (bound gold).
    void bindGold(int64_t role, int64_t amount) {
        write([&] { store_.exec("UPDATE role SET bind_gold = ? WHERE id = ?", amount, role); });
    }
    // The gold the role has paid in over time (its accumulated recharge).
    void payGold(int64_t role, int64_t gold) {
        write([&] { store_.exec("UPDATE role SET pay_gold = ? WHERE id = ?", gold, role); });
    }
    // Today's daily quest of the role: finished today, the current kind and its status.
    void daily(int64_t role, int finishNum, int kind, int status) {
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO role_daily_quest (role_id, day, finish_num, kind, status) "
                "VALUES (?, ?, ?, ?, ?)",
                role, tools::world::counters::dayOf(tools::world::Context::now()), finishNum, kind, status);
        });
    }
    // A server counter of the role as it stands today, and its stored value (-1 for none).
    void counter(int64_t role, uint32_t id, int64_t value) {
        write([&] {
            tools::world::counters::set(store_, role, id, value, tools::world::Context::now());
        });
    }
    int64_t counterValue(int64_t role, uint32_t id) {
        return store_
            .number("SELECT value FROM role_counter WHERE role_id = ? AND counter_id = ?", role,
                    static_cast<int64_t>(id))
            .value_or(-1);
    }
    // The role's place on the arena ladder, the Unix second its cool-down ends and the one it
    // last claimed its rank reward; and its place as the server keeps it (-1 for none).
    void arena(int64_t role, int rank, int64_t cdUntil = 0, int64_t rewardClaimed = 0) {
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO arena_rank (role_id, rank, cd_until, reward_claimed) "
                "VALUES (?, ?, ?, ?)",
                role, static_cast<int64_t>(rank), cdUntil, rewardClaimed);
        });
    }
    // A fight the role took part in, as it saw it: whether it challenged, the other role, whether
    // it won, its place before and after, and the Unix second of the fight.
    void arenaFight(int64_t role, bool challenger, int64_t other, const std::string& otherName, bool win,
                    int before, int after, int64_t at) {
        write([&] {
            store_.exec(
                "INSERT INTO arena_record (role_id, challenger, other_id, other_name, win, rank_before, "
                "rank_after, at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                role, challenger, other, otherName, win, static_cast<int64_t>(before), static_cast<int64_t>(after),
                at);
        });
    }
    int64_t arenaRank(int64_t role) { return number("SELECT rank FROM arena_rank WHERE role_id = ?", role); }
    // The Unix second the role's practice time counts from.
    // The role's cross-server fighting spirit left today, counted now.
    void fightingSpirit(int64_t role, int points) {
        const int64_t now = tools::world::Context::now();
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO role_pvp (role_id, zhanyi, zhanyi_at, zhanyi_day) VALUES (?, ?, ?, "
                "?)",
                role, points, now, tools::world::counters::dayOf(now));
        });
    }
    void practiceSince(int64_t role, int64_t since) {
        write([&] {
            store_.exec("INSERT OR REPLACE INTO role_practice (role_id, since) VALUES (?, ?)", role, since);
        });
    }
    // A sweep that runs: total runs, runs done, seconds a run, started at.
    void hook(int64_t role, int64_t stage, int total, int done, int period, int64_t started) {
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO role_hook (role_id, stage_id, total, done, period, started) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                role, stage, static_cast<int64_t>(total), static_cast<int64_t>(done),
                static_cast<int64_t>(period), started);
        });
    }
    // One number of the stored state, the query taking the role id; -1 for none.
    int64_t number(const std::string& sql, int64_t role) { return store_.number(sql, role).value_or(-1); }
    void stage(int64_t role, int64_t stage, int64_t rank) {
        write([&] {
            tools::world::stages::put(store_, role, tools::world::StageEntry{stage, rank, 0, 1, 0});
        });
    }
    // The role's silver and cultivation, and a skill's level as the server keeps it (-1 for none).
    void money(int64_t role, int64_t silver, int64_t xiuwei) {
        write([&] {
            store_.exec("UPDATE role SET silver = ?, xiuwei = ? WHERE id = ?", silver, xiuwei, role);
        });
    }
    // Opens the role's bag up to `cells` usable cells (a new role has kStartCells).
    void bagCells(int64_t role, int cells) {
        write([&] {
            tools::world::items::ensure(store_, role);
            store_.exec("UPDATE role_growth SET valid_cells = ? WHERE role_id = ?", cells, role);
        });
    }
    int64_t skillLevel(int64_t role, int64_t skill) {
        return store_.number("SELECT level FROM role_skill WHERE role_id = ? AND skill_id = ?", role, skill)
            .value_or(-1);
    }
    // A fate orb in the orb bag (container 1) or the orbit (container 2), and the role's star
    // gazing (stage, star stones).
    void orb(int64_t role, int container, int cell, int64_t orb, int level, int exp) {
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO role_destiny (role_id, container, cell, orb_id, level, exp) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                role, static_cast<int64_t>(container), static_cast<int64_t>(cell), orb,
                static_cast<int64_t>(level), static_cast<int64_t>(exp));
        });
    }
    void removeOrb(int64_t role, int container, int cell) {
        write([&] {
            store_.exec("DELETE FROM role_destiny WHERE role_id = ? AND container = ? AND cell = ?", role,
                        static_cast<int64_t>(container), static_cast<int64_t>(cell));
        });
    }
    void gazing(int64_t role, int stage, int64_t fragments) {
        write([&] {
            store_.exec(
                "INSERT OR REPLACE INTO role_destiny_state (role_id, stage, fragments) VALUES (?, ?, ?)",
                role, static_cast<int64_t>(stage), fragments);
        });
    }
    // Orbs of the container, and the role's star stones.
    int64_t orbCount(int64_t role, int container) {
        return store_
            .number("SELECT COUNT(*) FROM role_destiny WHERE role_id = ? AND container = ?", role,
                    static_cast<int64_t>(container))
            .value_or(0);
    }
    int64_t fragments(int64_t role) {
        return store_.number("SELECT fragments FROM role_destiny_state WHERE role_id = ?", role).value_or(0);
    }

    // An escort of the role on the road between the two Unix times; answers its serial.
    int64_t escort(int64_t role, int envoy, int64_t started, int64_t ends, int64_t money) {
        int64_t id = 0;
        write([&] {
            store_.exec("INSERT INTO escort (role_id, envoy, started, ends, money) VALUES (?, ?, ?, ?, ?)", role,
                        static_cast<int64_t>(envoy), started, ends, money);
            id = store_.lastInsertId();
        });
        return id;
    }

private:
    // One transaction per change, as the server makes them.
    template <class F>
    void write(F&& change) {
        store_.begin();
        change();
        store_.commit();
    }

    tools::world::Store store_;
};

}  // namespace kztest
