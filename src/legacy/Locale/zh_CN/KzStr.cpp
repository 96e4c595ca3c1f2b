/*
 * Holds the main text table, the attribute-name table and the two lookups over them: get()
 * searches zh_CN() and attr_name() searches ATTR_SEND_FLAG_STR(). Both tables are function-local
 * statics built at first use, so the registrar below and other static initialisers may ask for
 * them in any order.
 */
#include "src/legacy/Locale/KzStr.hpp"

#include "src/legacy/ModuleRegistry.hpp"

const KzStr::Table& KzStr::zh_CN() {
    static const Table texts = {
        {"LOGIN_LOGIN_BTN", "登录"},
        {"LOGIN_NAME_TXT", "点击输入用户名"},
        {"LOGIN_PASSWORD_TXT", "点击输入密码"},
        {"LOGIN_RECONNECT", "重新连接"},
        {"CREATE_ROLE_NAME_TXT", "角色名字"},
        {"ALERT_OK", "确定"},
        {"ALERT_CANCEL", "取消"},
        {"FIGURE_ATTR_BTN", "属性"},
        {"FIGURE_BAG_BTN", "背包"},
        {"FIGURE_STRENTHEN_BTN", "强化"},
        {"FIGURE_XIULIAN_BTN", "修炼"},
        {"FIGURE_MINGGE_BTN", "命格"},
        {"FIGURE_TUJIAN_BTN", "图鉴"},
        {"GS", "战斗力"},
        {"ATTR_MP_STR", "法力"},
        {"ATTR_MAX_HP_STR", "生命上限"},
        {"ATTR_MAX_MP_STR", "法力上限"},
        {"ATTR_MELEE_ATK_STR", "普攻"},
        {"ATTR_MELEE_DEF_STR", "普防"},
        {"ATTR_MAGIC_ATK_STR", "技攻"},
        {"ATTR_MAGIC_DEF_STR", "技防"},
        {"ATTR_CRITICAL_STR", "暴击"},
        {"ATTR_CRITICAL_ATK_STR", "暴伤"},
        {"ATTR_CRITICAL_DEF_STR", "抗暴"},
        {"ATTR_AVOID_INJURY_STR", "免伤"},
        {"ATTR_SUNDER_ARMOR_STR", "破甲"},
    };
    return texts;
}

// Keyed by bare code, unlike zh_CN(): "MAX_HP" here and "ATTR_MAX_HP_STR" there carry the same
// words, so a renamed attribute needs both tables changed.
const KzStr::Table& KzStr::ATTR_SEND_FLAG_STR() {
    static const Table names = {
        {"LV", "等级"},           {"HP", "生命"},
        {"MP", "法力"},           {"MAX_HP", "生命上限"},
        {"MAX_MP", "法力上限"},   {"MELEE_ATK", "普攻"},
        {"MELEE_DEF", "普防"},    {"MAGIC_ATK", "技攻"},
        {"MAGIC_DEF", "技防"},    {"CRITICAL", "暴击"},
        {"CRITICAL_ATK", "暴伤"}, {"CRITICAL_DEF", "抗暴"},
        {"AVOID_INJURY", "免伤"}, {"SUNDER_ARMOR", "破甲"},
        {"GS", "战斗力"},         {"EXP", "经验"},
        {"GOLD", "元宝"},         {"BIND_GOLD", "绑定元宝"},
        {"SILVER", "银两"},       {"BIND_SILVER", "绑定银两"},
        {"POWER", "体力"},        {"VIP", "VIP等级"},
        {"XIUWEI", "修为"},       {"REPUTATION", "声望"},
    };
    return names;
}

std::optional<std::string> KzStr::get(const std::string& key) {
    const auto& t = zh_CN();
    auto it = t.find(key);
    // A missing key gives nullopt, which a caller can tell from a key with an empty text; text()
    // merges the two cases.
    if (it == t.end()) return std::nullopt;
    return it->second;
}

std::string KzStr::attr_name(const std::string& code) {
    const auto& t = ATTR_SEND_FLAG_STR();
    auto it = t.find(code);
    return it == t.end() ? std::string() : it->second;
}

// The any holds a const Table pointer, so a reader has to any_cast to exactly that type.
static KzModuleRegistrar registrar("legacy.Locale.zh_CN.KzStr", [] { return std::any(&KzStr::zh_CN()); });
