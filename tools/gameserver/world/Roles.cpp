/*
 * Maps rows of the role table to Role values and back through short SQL statements. Both readers
 * share one column list and one row reader, while the writers each touch only their own columns. A
 * Role is a copy, so one read before a write keeps the old values until find is called again.
 */
#include "tools/gameserver/world/Roles.hpp"

namespace tools::world::roles {
namespace {

// The order here must match read, which takes columns by position; add or move a column in both
// places.
const std::string kColumns =
    "id, account, name, job, sex, level, exp, scene_id, x, y, gold, bind_gold, pay_gold, silver, "
    "bind_silver, "
    "xiuwei, reputation, vip, power, max_pass_stage_id, max_finish_main_task_id, current_task_id, pvp_wins, "
    "pvp_losses, pvp_win_streak, pvp_loss_streak, online_seconds, new_create";

Role read(const Store::Statement& st) {
    Role r;
    int c = 0;
    r.id = st.integer(c++);
    r.account = st.text(c++);
    r.name = st.text(c++);
    r.job = static_cast<int>(st.integer(c++));
    r.sex = static_cast<int>(st.integer(c++));
    r.level = static_cast<int>(st.integer(c++));
    r.exp = st.integer(c++);
    r.sceneId = st.integer(c++);
    r.x = static_cast<int>(st.integer(c++));
    r.y = static_cast<int>(st.integer(c++));
    // These 17 fields take columns 10 (gold) to 26 (online_seconds) in list order, which leaves
    // column 27 for new_create.
    for (int64_t* v : {&r.gold, &r.bindGold, &r.payGold, &r.silver, &r.bindSilver, &r.xiuwei, &r.reputation,
                       &r.vip, &r.power, &r.maxPassStageId, &r.maxFinishMainTaskId, &r.currentTaskId,
                       &r.pvpWins, &r.pvpLosses, &r.pvpWinStreak, &r.pvpLossStreak, &r.onlineSeconds})
        *v = st.integer(c++);
    r.newCreate = st.integer(c++) != 0;
    return r;
}

}  // namespace

// Can be called at every login: an account that exists keeps its first created time.
void ensureAccount(Store& store, const std::string& account, int64_t now) {
    store.exec("INSERT OR IGNORE INTO account (name, created) VALUES (?, ?)", account, now);
}

std::vector<Role> ofAccount(Store& store, const std::string& account) {
    auto st = store.prepare("SELECT " + kColumns + " FROM role WHERE account = ? ORDER BY id");
    st.bindAll(account);
    std::vector<Role> out;
    while (st.step()) out.push_back(read(st));
    return out;
}

std::optional<Role> find(Store& store, int64_t id) {
    auto st = store.prepare("SELECT " + kColumns + " FROM role WHERE id = ?");
    st.bindAll(id);
    if (!st.step()) return std::nullopt;
    return read(st);
}

bool nameTaken(Store& store, const std::string& name) {
    // The query yields 1 when a row matches and no value otherwise, so having a value is the
    // answer.
    return store.number("SELECT 1 FROM role WHERE name = ?", name).has_value();
}

int64_t create(Store& store, const std::string& account, const std::string& name, int job, int sex,
               int64_t sceneId, int x, int y, int64_t now) {
    // Columns not listed, such as level and the currencies, start at the table's defaults.
    store.exec(
        "INSERT INTO role (account, name, job, sex, scene_id, x, y, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        account, name, job, sex, sceneId, x, y, now);
    // Has to follow the insert directly, as another insert on the store would change the answer.
    return store.lastInsertId();
}

void remove(Store& store, int64_t id) {
    store.exec("DELETE FROM role WHERE id = ?", id);
}

void setPosition(Store& store, int64_t id, int64_t sceneId, int x, int y) {
    store.exec("UPDATE role SET scene_id = ?, x = ?, y = ? WHERE id = ?", sceneId, x, y, id);
}

void clearNewCreate(Store& store, int64_t id) {
    store.exec("UPDATE role SET new_create = 0 WHERE id = ?", id);
}

// Both values replace the stored ones, so the caller works out the level and the remaining exp
// first.
void setLevel(Store& store, int64_t id, int level, int64_t exp) {
    store.exec("UPDATE role SET level = ?, exp = ? WHERE id = ?", level, exp, id);
}

}  // namespace tools::world::roles
