#pragma once
// The guild texts: the message of each reply flag, the position names and the texts of the
// guild screens (the contribution confirmations take the amount, the creation notice the
// guild's name).
#include <cstdint>
#include <map>
#include <string>

#include "src/legacy/Guild/define_guild.hpp"

namespace guild_data {

// Flag -> text; a flag without an entry shows nothing.
const std::map<uint32_t, std::string>& Msg();
// Position -> name.
const std::map<uint32_t, std::string>& Position();
// The flag's text, empty when it has none.
std::string msg_of(uint32_t flag);

inline constexpr const char* GUILD_TIPS_CREATE_SUCCESS = "恭喜您成功创建帮派【%s】！是否进入帮派？";
inline constexpr const char* GUILD_TIPS_CREATE_NO_ENOUGH_SILVER = "金币不足，创建帮派需要20万金币。";
inline constexpr const char* GUILD_TIPS_CONTRIBUTION_NO_ENOUGH_SILVER = "金币不足，无法贡献。";
inline constexpr const char* GUILD_TIPS_CONTRIBUTION_NO_ENOUGH_GOLD = "元宝不足，无法贡献。";
inline constexpr const char* GUILD_TIPS_OPERAT_INVALID = "无效的操作。";
inline constexpr const char* GUILD_TIPS_CREATE_GUILD = "创建帮派需要消耗20万金币";
inline constexpr const char* GUILD_TIPS_SILVER_CONTRIBUTION = "确定要贡献%d金币吗？";
inline constexpr const char* GUILD_TIPS_GOLD_CONTRIBUTION = "确定要贡献%d元宝吗？";
inline constexpr const char* GUILD_TIPS_CONFIRM_EXIT_MEMBER = "确定要退出帮派吗？";
inline constexpr const char* GUILD_TIPS_CONFIRM_DISBAND = "确定要解散帮派吗？解散后帮派将不复存在。";
inline constexpr const char* GUILD_TIPS_GUILD_BOSS =
    "屠妖大会每周开启，帮派成员齐心协力挑战妖王，按伤害排名获得丰厚奖励。";

}  // namespace guild_data
