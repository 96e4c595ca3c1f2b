/*
 * Builds its table on the first call and returns that same constant map by reference from then on;
 * the lookups in KzStr do not search it.
 */
#include "src/legacy/Locale/KzStr.hpp"

const KzStr::Table& KzStr::zh_HK() {
    static const Table texts = {
        {"LOGIN_LOGIN_BTN", "登入"},
        {"LOGIN_NAME_TXT", "點擊輸入用戶名"},
        {"LOGIN_PASSWORD_TXT", "點擊輸入密碼"},
        {"CREATE_ROLE_NAME_TXT", "角色名字"},
        {"ALERT_OK", "確定"},
        {"ALERT_CANCEL", "取消"},
        {"FIGURE_ATTR_BTN", "属性"},
        {"FIGURE_BAG_BTN", "背包"},
        {"FIGURE_STRENTHEN_BTN", "强化"},
        {"FIGURE_XIULIAN_BTN", "修炼"},
        {"FIGURE_MINGGE_BTN", "命格"},
        {"FIGURE_TUJIAN_BTN", "图鉴"},
    };
    return texts;
}
