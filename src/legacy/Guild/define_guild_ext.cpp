/*
 * Holds the guild's reply messages and position names in two constant tables, keyed by flag and by
 * position. Msg() and Position() hand out references to them, while msg_of() is the lookup to use
 * when a flag may have no text.
 */
#include "src/legacy/Guild/define_guild_ext.hpp"

#include "src/legacy/ModuleRegistry.hpp"

namespace guild_data {

const std::map<uint32_t, std::string>& Msg() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<uint32_t, std::string> texts{
        {FLAG_NAME_TAKEN, "帮派名字已被使用"},
        {FLAG_NAME_INVALID, "帮派名字不合法"},
        {FLAG_NO_SILVER, "金币不足"},
        {FLAG_NO_GOLD, "元宝不足"},
        {FLAG_IN_GUILD, "您已经加入帮派"},
        {FLAG_NOT_IN_GUILD, "对方已经加入其他帮派"},
        {FLAG_NO_GUILD, "帮派不存在"},
        {FLAG_GUILD_FULL, "帮派成员已满"},
        {FLAG_LEVEL_LOW, "等级不足35级"},
        {FLAG_APPLIED, "您已经申请过该帮派"},
        {FLAG_NO_APPLY, "该玩家没有申请加入帮派"},
        {FLAG_NO_RIGHT, "您没有这个权限"},
        {FLAG_CHIEF_STAYS, "帮主不能退出帮派，请先解散帮派"},
        {FLAG_DEPUTY_FULL, "副帮主人数已满"},
        {FLAG_NO_TIMES, "今日次数已用完"},
        {FLAG_NOT_MEMBER, "该玩家不是本帮成员"},
        {FLAG_BAD_REQUEST, "无效的操作"},
    };
    return texts;
}

const std::map<uint32_t, std::string>& Position() {
    static const std::map<uint32_t, std::string> names{
        {GUILD_CHIEF, "帮主"},
        {GUILD_DEPUTY_CHIEF, "副帮主"},
        {GUILD_MEMBER, "帮众"},
    };
    return names;
}

std::string msg_of(uint32_t flag) {
    // find() leaves an unknown flag as a plain miss; at() would throw for it.
    auto it = Msg().find(flag);
    return it == Msg().end() ? std::string() : it->second;
}

}  // namespace guild_data

static KzModuleRegistrar registrar("legacy.Guild.define_guild_ext", [] { return std::any{}; });
