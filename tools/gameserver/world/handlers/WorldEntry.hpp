#pragma once
// The world's description of a role for the client, shared by the login road (a role login, a
// new role, a reconnection) and the world handlers.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/world/Context.hpp"
#include "tools/gameserver/world/Lockstep.hpp"
#include "tools/gameserver/world/Roles.hpp"

namespace tools::world {

// ST_ENTER_SCENE: the own character in the 51 fields the client reads, in their order.
korin::Packet enterScenePacket(Context& cx, const Role& role);

// ST_QUEST_LIST: the role's quests as its main-quest progress gives them (the quest side).
korin::Packet questListPacket(Context& cx, const Role& role);

// A stage the role passed counts for the objective of every quest under way that targets it;
// a quest whose count is reached is ready to hand in. The changed quests go to the client.
void questStagePassed(Context& cx, const Role& role, int64_t stageId);

// The daily-quest kinds, by their numbers on the wire: strengthen a piece at the forge, upgrade
// a skill, gaze at the stars, fell the money tree, fight an arena challenge, fight a
// cross-server PvP battle, clear any stage, clear a stage with a 100-hit combo.
enum DailyKind : int64_t {
    DAILY_STRENGTHEN = 1,
    DAILY_SKILL = 2,
    DAILY_STAR = 3,
    DAILY_MONEY_TREE = 4,
    DAILY_ATHLETIC = 5,
    DAILY_PK = 6,
    DAILY_STAGE = 7,
    DAILY_HIT = 8
};
// A stage is cleared with a combo of this many hits or more for DAILY_HIT.
inline constexpr uint32_t kDailyHits = 100;
// The role did what the daily kind asks for: the daily quest of that kind under way is done.
void dailyActionDone(Context& cx, const Role& role, DailyKind kind);

// The quest side of a role's entry into the world, after its town's NPCs: the daily state once
// daily quests are open, and a sweep still running.
std::vector<korin::Packet> questJoinPackets(Context& cx, const Role& role);

// ST_SKILL_GET_LIST: the job, then the role's skills with their levels.
korin::Packet skillListPacket(Context& cx, const Role& role);

// ST_REWARD_INFO: the level gifts and accumulated-recharge gifts the role may claim now.
korin::Packet rewardInfoPacket(Context& cx, const Role& role);
// True when a level gift's level lies above `before` and at or below `after`: the role's
// claimable gifts changed with its level-up.
bool levelGiftReached(int before, int after);
// The activities' part of a role's entry into the world, after its values.
std::vector<korin::Packet> dailyJoinPackets(Context& cx, const Role& role);
// The role's cross-server values: fighting spirit, xinfa and realm (ZHANYI, XINFA, JINGJIE).
std::vector<std::pair<uint16_t, int64_t>> pvpValues(Context& cx, const Role& role);
// The cross-server part of a role's entry into the world, once it has the cross-server level:
// ST_GET_PVP_DAYREWARD when today's reward is still to take.
std::vector<korin::Packet> pvpJoinPackets(Context& cx, const Role& role);
// The end of a role's cross-server battle as the PvP centre reports it: the fight's cost and
// reward paid, the record counted, and ST_WORLD_PVP_REWARD to the role.
void pvpBattleEnded(Context& cx, const Role& role, bool won);

// ST_SET_NVAL of the role's character with the values.
void sendValues(Context& cx, const Role& role, const std::vector<std::pair<uint16_t, int64_t>>& pairs);
// ST_PARTNER_VAL of the role's main partner (its character, whose partner id is the role id).
void sendPartnerValue(Context& cx, const Role& role, uint16_t code, int64_t value);
// Experience raises the level while it covers the next one (up to the highest level); the
// client gets the new experience, for the character and its main partner, or the level-up.
void giveExp(Context& cx, Role& role, int64_t exp);

// A role in play whose level rose from `before` to its level: the character's level and
// experience, its main partner's, every combat value the level moved (combat power included)
// and ST_LEVEL_UP, in order, then the level gifts when one was reached; the players shown the
// role in its town get its new level and combat power (ST_SET_VAL).
void sendLevelUp(Context& cx, const Role& role, int before);

// The battle side's answer to PT_NTF_TELEPORT_COMPLETE from a role inside a stage battle (the
// stage data); the world hands the confirmation over when the session is in a stage.
void stageTeleportComplete(Context& cx, const Role& role);

// The daily-rewards side of its two stages (the money tree, the heart demon). The entry: the
// feature's level, the day's entries by VIP level and the cool-down, else refused; an entry
// counts one use of the day. The result: PT_STAGE_PASS of those stages after its scene id and
// stage digest (false for any other stage, nothing read), paid and answered with the stage's
// result message.
void dayRewardStageEntry(Context& cx, const Role& role, int64_t stageId);
// The pay at a level: a felled money tree's silver, a won heart-demon trial's experience.
int64_t moneyTreePay(int64_t level);
int64_t xinmoPay(int64_t level);
bool dayRewardStagePass(Context& cx, Request& rq, int64_t stageId, const std::string& stageDigest);
// The escort side of the robbery stage. The entry: PT_ENTER_STAGE of that stage goes on with the
// robbed player's id, whose caravan must be under way and not yet robbed, and the robber must
// have a robbery left; the role goes into the stage against that player (false for any other
// stage, nothing read). The result: PT_STAGE_PASS of that stage after its scene id and stage
// digest (the robbed player's id, 1 for a win or 0, their digest), answered with
// ST_QUJING_DAJIE_RESULT; false for any other stage, nothing read.
bool escortStageEntry(Context& cx, Request& rq, const Role& role, int64_t stageId);
bool escortStagePass(Context& cx, Request& rq, int64_t stageId, const std::string& stageDigest);
// At the game start, after the counters: the two stages' cool-downs, the sign-in state (the
// start counts the day as a login day), the banquet state and a participation cool-down still
// running. Banquets whose time is up end first.
std::vector<korin::Packet> dayRewardStartPackets(Context& cx, const Role& role);
// A role coming into a town's view is invited to the newest running banquet of another role
// that has a free seat, unless it is at a banquet itself.
void dayRewardTownView(Context& cx, const Role& role);

// The arena's side of its stage (10001; false for any other stage, nothing read). The entry:
// PT_ENTER_STAGE's opponent id after the stage and companion, an offered opponent while the
// cool-down is over and challenges are left; the session keeps the opponent, whose stored
// character the battle data carries. The result: PT_STAGE_PASS's opponent id, flag and digest
// after the head, answered with ST_CHALLENGE (the same answer to a result sent again).
bool arenaStageEntry(Context& cx, Request& rq, const Role& role, int64_t stageId);
bool arenaStagePass(Context& cx, Request& rq, int64_t stageId, const std::string& stageDigest);

// The town's view of a role: it comes in (sees everyone there, is seen) or leaves it (the
// others see it go). Entering the view of a stage scene does nothing.
void enterTownView(Context& cx, const Role& role);
void leaveTownView(Context& cx, const Role& role);

// A role put back into its town (out of a stage, at a login) stands on its stored tile unless
// an NPC's figure takes it (a walk to an NPC ends on the NPC's own tile): then on the nearest
// walkable tile clear of every NPC, which the store keeps.
void putBackInTown(Context& cx, Role& role);

// ST_NTF_TELEPORT: to the scene, standing on the tile.
korin::Packet teleportNotice(int64_t sceneId, int x, int y);

// SPT_CLIENT_RECONNECT: 0 the session is resumed, -1 the player is offline.
korin::Packet reconnectAnswer(int32_t flag);

// The growth part of a role's entry into the world: the bag and the character's equipment
// (two ST_ITEM_BAG, after the partner list), and the character's combat values for its partner
// entry.
std::vector<korin::Packet> growthJoinPackets(Context& cx, const Role& role);
std::vector<std::pair<uint16_t, int64_t>> growthPartnerValues(Context& cx, const Role& role);
// ST_PARTNER_VAL for every combat value of the role's character that differs from what it was
// at the level `before` (its worn things unchanged).
void sendLevelValues(Context& cx, const Role& role, int before);

// Money of a role in play: payGold takes the amount of gold or refuses with "元宝不足";
// sendMoney tells the client the role's silver and gold after a payment (ST_SET_NVAL).
void payGold(Context& cx, const Role& role, int64_t amount);
void sendMoney(Context& cx, const Role& role);
// ST_SET_NVAL of the role's silver and gold as the record holds them.
korin::Packet moneyPacket(const Role& role);

// Companions: ST_BROTHER_LIST of the role (owned, then fighting), and the companions set to
// fight, in id order, each a row of propBrother.
korin::Packet brotherListPacket(Context& cx, const Role& role);
std::vector<int64_t> fightingBrothers(Context& cx, const Role& role);
// The social side of a role: the team it leads (0 when none), as the players around it see
// it; and what its entry into the world brings of it (its team).
uint32_t teamLedBy(Store& store, int64_t role);
std::vector<korin::Packet> socialJoinPackets(Context& cx, const Role& role);
// The members of the role's team, the leader first; empty without a team.
std::vector<int64_t> teamMembers(Store& store, int64_t role);

// Lockstep battles (LockstepHandlers.cpp). The roles enter the stage together: each playing,
// out of any stage, teleported to the stage's entry and out of its town's view, its stage
// battle begun; the world's relay runs their battle once the transaction is in. Refuses when
// one of them is offline or in a stage.
void enterLockstepStage(Context& cx, LockstepBattle::Kind kind, int64_t stageId, const std::vector<Role>& roles);
// A field duel between two roles in play in one town (the challenger's side first, the
// challenged one facing it from the other end): both enter the duel stage together. Refuses
// a role with itself, a role not in a town, two roles in different towns, one offline or in
// a stage.
void startDuel(Context& cx, int64_t challenger, int64_t challenged);
// The stage battle of a role begins (what its pass and exit look for).
void startStageBattle(Context& cx, int64_t role, int64_t stageId);
// Another session's role leaves its town's view at once (outside the role's own request).
void leaveTownViewOf(World& world, Session& session, const Role& role);

// The world object id of a role (its player id) and of an NPC of the town.
int32_t objectIdOfRole(int64_t roleId);
uint32_t objectIdOfNpc(int64_t npcId);

}  // namespace tools::world
