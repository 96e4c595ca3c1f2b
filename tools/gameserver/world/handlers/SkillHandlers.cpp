// Skills: the character's skill list and skill upgrades.
//
// The list goes out at every entry into the world as well as on request: the cross-server
// registration carries the client's skills, which it knows only from a list.
//
// An upgrade from level L costs the silver and the cultivation of the job's skill row at L and
// needs a character level above L; the server takes both and answers the new level, then the
// role's new silver and cultivation (ST_SET_NVAL). A refused upgrade is answered with the skill
// id 0 and the reason.
#include <algorithm>
#include <string>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "tools/gameserver/world/Roles.hpp"
#include "tools/gameserver/world/Skills.hpp"
#include "tools/gameserver/world/handlers/Handlers.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace tools::world {
namespace {

Role requireRole(Context& cx) {
    if (cx.session.role == 0 || !cx.session.joined) cx.refuse("请先进入游戏");
    auto role = roles::find(cx.store(), cx.session.role);
    if (!role) cx.refuse("角色不存在");
    return *role;
}

int32_t clampInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void onSkillGetList(Context& cx, Request&) {
    cx.send(skillListPacket(cx, requireRole(cx)));
}

void onSkillUpgrade(Context& cx, Request& rq) {
    const int64_t skill = rq.u32();
    if (!rq.ok()) return;
    const Role role = requireRole(cx);
    const auto level = skills::level(cx.store(), role.id, role.job, skill);
    if (!level) cx.refuse("技能不存在");
    const auto cost = skills::upgradeCost(role.job, skill, *level);
    if (!cost) cx.refuse("技能不存在");
    if (role.level <= *level) cx.refuse("技能等级不能超过角色等级");
    if (role.silver < cost->silver) cx.refuse("金币不足");
    if (role.xiuwei < cost->xiuwei) cx.refuse("修为不足");
    cx.store().exec("UPDATE role SET silver = silver - ?, xiuwei = xiuwei - ? WHERE id = ?", cost->silver,
                    cost->xiuwei, role.id);
    skills::setLevel(cx.store(), role.id, skill, *level + 1);

    korin::Packet done(ST_SKILL_UPGRADE);
    done.writeUint(static_cast<uint32_t>(skill));
    done.writeUint(static_cast<uint32_t>(*level + 1));
    cx.send(std::move(done));
    korin::Packet paid(ST_SET_NVAL);
    paid.writeUint(static_cast<uint32_t>(objectIdOfRole(role.id)));
    paid.writeUbyte(2);
    paid.writeUshort(KzAttrCode::SILVER);
    paid.writeInt(clampInt(role.silver - cost->silver));
    paid.writeUshort(KzAttrCode::XIUWEI);
    paid.writeInt(clampInt(role.xiuwei - cost->xiuwei));
    cx.send(std::move(paid));
    dailyActionDone(cx, role, DAILY_SKILL);
}

// The client takes the skill id 0 as the refusal (it removes its wait overlay), then the text.
void refuseUpgrade(Context& cx, const std::string& why) {
    korin::Packet refused(ST_SKILL_UPGRADE);
    refused.writeUint(0);
    cx.send(std::move(refused));
    korin::Packet hint(SPT_HINT_TEXT);
    hint.writeString(why);
    cx.send(std::move(hint));
}

}  // namespace

korin::Packet skillListPacket(Context& cx, const Role& role) {
    korin::Packet p(ST_SKILL_GET_LIST);
    p.writeUint(static_cast<uint32_t>(role.job));
    skills::writeList(cx.store(), role.id, role.job, p);
    return p;
}

HandlerSet skillHandlers() {
    HandlerSet set;
    set.name = "skills";
    set.table = {
        {PT_SKILL_GET_LIST, onSkillGetList},
        {PT_SKILL_UPGRADE, onSkillUpgrade, refuseUpgrade},
    };
    return set;
}

}  // namespace tools::world
