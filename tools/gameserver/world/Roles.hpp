#pragma once
// Accounts and roles in the store (tables account and role of schema.sql). Every function
// runs inside the caller's transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/gameserver/world/Store.hpp"

namespace tools::world {

struct Role {
    int64_t id = 0;  // the player id
    std::string account;
    std::string name;
    int job = 0;
    int sex = 0;
    int level = 1;
    int64_t exp = 0;
    int64_t sceneId = 0;
    int x = 0;
    int y = 0;
    int64_t gold = 0, bindGold = 0, payGold = 0, silver = 0, bindSilver = 0;
    int64_t xiuwei = 0, reputation = 0, vip = 0, power = 0;
    int64_t maxPassStageId = 0, maxFinishMainTaskId = 0, currentTaskId = 0;
    int64_t pvpWins = 0, pvpLosses = 0, pvpWinStreak = 0, pvpLossStreak = 0;
    int64_t onlineSeconds = 0;
    bool newCreate = true;
};

namespace roles {

// Makes the account's row when it has none.
void ensureAccount(Store& store, const std::string& account, int64_t now);
// The account's roles in the order they were created.
std::vector<Role> ofAccount(Store& store, const std::string& account);
std::optional<Role> find(Store& store, int64_t id);
bool nameTaken(Store& store, const std::string& name);
// Stores a new role standing at the tile and answers its id.
int64_t create(Store& store, const std::string& account, const std::string& name, int job, int sex,
               int64_t sceneId, int x, int y, int64_t now);
void remove(Store& store, int64_t id);
void setPosition(Store& store, int64_t id, int64_t sceneId, int x, int y);
void clearNewCreate(Store& store, int64_t id);
void setLevel(Store& store, int64_t id, int level, int64_t exp);

}  // namespace roles
}  // namespace tools::world
