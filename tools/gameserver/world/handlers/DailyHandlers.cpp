// Daily modes, the offline arena and PvP on the game connection; the operations activities
// (level gifts, accumulated-recharge gifts, gift codes).
//
// A level gift can be claimed once the role's level reaches its row's level, an
// accumulated-recharge gift once the role's paid-in gold reaches its row's threshold; each
// once per role (role_activity_claim). ST_REWARD_INFO lists what can be claimed now: the
// levels, and one flag per accumulated-recharge row. Gift codes are the keys of
// gift_codes.json in the data folder, each a list of [item, count]; a role takes each code
// once (role_gift_code). A fresh data folder gets a file with one code to try.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_activity_level.hpp"
#include "src/legacy/Data/prop_activity_pay.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "tools/gameserver/world/Rewards.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

constexpr int kLevelGift = 1;
constexpr int kPayGift = 2;
// Failures of a gift code other than an unknown one: taken already, or refused.
constexpr uint8_t kCodeTaken = 2;
constexpr uint8_t kCodeRefused = 3;
constexpr const char* kGiftCodeFile = "gift_codes.json";
// The code a fresh data folder offers.
constexpr const char* kSampleGiftCodes = R"({
  "KZ-WELCOME": [["II_MONEY_SILVER_1", 50000], ["II_STONE_02", 5]]
}
)";

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

bool claimed(Context& cx, int64_t role, int kind, int64_t key) {
    return cx.store()
        .number("SELECT 1 FROM role_activity_claim WHERE role_id = ? AND kind = ? AND key = ?", role, kind, key)
        .has_value();
}

void markClaimed(Context& cx, int64_t role, int kind, int64_t key) {
    cx.store().exec("INSERT INTO role_activity_claim (role_id, kind, key, claimed) VALUES (?, ?, ?, ?)", role,
                    kind, key, Context::now());
}

// The gift codes of the data folder: code -> what it gives. A file that cannot be read or
// parsed, or an entry that is not a list of [item, count], gives no code (and is logged).
std::optional<std::vector<KzIdCount>> giftOfCode(Context& cx, const std::string& code) {
    const auto file = cx.world.options().dataDir / kGiftCodeFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) std::ofstream(file) << kSampleGiftCodes;
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        cx.world.log(file.string() + " is not a JSON object of codes; no gift code is valid");
        return std::nullopt;
    }
    const auto it = doc.find(code);
    if (it == doc.end() || !it->is_array()) return std::nullopt;
    std::vector<KzIdCount> gift;
    for (const auto& entry : *it) {
        if (!entry.is_array() || entry.size() != 2 || !entry[1].is_number_integer()) return std::nullopt;
        std::optional<int64_t> id;
        if (entry[0].is_string())
            id = KzIdConst::resolve(entry[0].get<std::string>());
        else if (entry[0].is_number_integer())
            id = entry[0].get<int64_t>();
        if (!id || entry[1].get<int64_t>() <= 0) {
            cx.world.log(file.string() + ": the code " + code + " names an unknown item or count");
            return std::nullopt;
        }
        gift.push_back({*id, entry[1].get<int64_t>()});
    }
    return gift;
}

// ---- requests ----

// PT_LEVEL_REWARD (uint level): the level gift of that level.
void onLevelReward(Context& cx, Request& rq) {
    const uint32_t level = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const KzPropActivityLevelRow* gift = nullptr;
    for (const auto& [key, row] : propActivityLevel())
        if (row.Level == level) gift = &row;
    if (!gift) cx.refuse("没有这个等级的礼包");
    if (role.level < gift->Level) cx.refuse("等级不足");
    if (claimed(cx, role.id, kLevelGift, gift->Level)) cx.refuse("已领取");
    markClaimed(cx, role.id, kLevelGift, gift->Level);
    rewards::grant(cx, role, gift->Reward);
    cx.send(rewardInfoPacket(cx, role));
}

// PT_PAY_REWARD (uint row number from 1): the accumulated-recharge gift of that row.
void onPayReward(Context& cx, Request& rq) {
    const uint32_t number = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const KzPropActivityPayRow* gift = nullptr;
    uint32_t n = 0;
    for (const auto& [key, row] : propActivityPay())
        if (++n == number) gift = &row;
    if (!gift) cx.refuse("没有这个充值礼包");
    if (role.payGold < gift->Gold) cx.refuse("累积充值不足");
    if (claimed(cx, role.id, kPayGift, number)) cx.refuse("已领取");
    markClaimed(cx, role.id, kPayGift, number);
    rewards::grant(cx, role, gift->Reward);
    cx.send(rewardInfoPacket(cx, role));
}

korin::Packet cdkeyAnswer(uint8_t result) {
    korin::Packet p(ST_CDKEY_VALID);
    p.writeUbyte(result);
    p.writeUbyte(0);
    return p;
}

// PT_CDKEY_REQUEST (string code): the code's gift, once per role. An unknown code is answered
// NET_RET_FAIL_TYPE, a code the role has taken already kCodeTaken.
void onCdkeyRequest(Context& cx, Request& rq) {
    const std::string code = rq.str();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto gift = giftOfCode(cx, code);
    if (!gift) {
        cx.send(cdkeyAnswer(NET_RET_FAIL_TYPE));
        return;
    }
    if (cx.store().number("SELECT 1 FROM role_gift_code WHERE role_id = ? AND code = ?", role.id, code)) {
        cx.send(cdkeyAnswer(kCodeTaken));
        return;
    }
    cx.store().exec("INSERT INTO role_gift_code (role_id, code, claimed) VALUES (?, ?, ?)", role.id, code,
                    Context::now());
    rewards::grant(cx, role, *gift);
    cx.send(cdkeyAnswer(NET_RET_SUCC));
}

// A refused code still ends the client's wait for the answer.
void refuseCdkey(Context& cx, const std::string& why) {
    cx.send(cdkeyAnswer(kCodeRefused));
    refuseWithHint(cx, why);
}

}  // namespace

korin::Packet rewardInfoPacket(Context& cx, const Role& role) {
    std::string levels, flags;
    for (const auto& [key, row] : propActivityLevel())
        if (row.Level <= role.level && !claimed(cx, role.id, kLevelGift, row.Level))
            levels += (levels.empty() ? "" : ",") + std::to_string(row.Level);
    int64_t number = 0;
    for (const auto& [key, row] : propActivityPay()) {
        ++number;
        const bool open = row.Gold <= role.payGold && !claimed(cx, role.id, kPayGift, number);
        flags += (flags.empty() ? "" : ",") + std::string(open ? "1" : "0");
    }
    korin::Packet p(ST_REWARD_INFO);
    p.writeString(levels);
    p.writeString(flags);
    return p;
}

bool levelGiftReached(int before, int after) {
    for (const auto& [key, row] : propActivityLevel())
        if (row.Level > before && row.Level <= after) return true;
    return false;
}

std::vector<korin::Packet> dailyJoinPackets(Context& cx, const Role& role) {
    std::vector<korin::Packet> out;
    out.push_back(rewardInfoPacket(cx, role));
    return out;
}

HandlerSet dailyHandlers() {
    HandlerSet set;
    set.name = "daily";
    set.table = {
        {PT_LEVEL_REWARD, onLevelReward},
        {PT_PAY_REWARD, onPayReward},
        {PT_CDKEY_REQUEST, onCdkeyRequest, refuseCdkey},
    };
    return set;
}

}  // namespace tools::world
