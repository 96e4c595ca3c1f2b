/*
 * Builds its table on the first call and returns the same constant map by reference afterwards;
 * get() does not search it, so an edit here leaves KzStr::text() unchanged.
 */
#include "src/legacy/Locale/KzStr.hpp"

const KzStr::Table& KzStr::en_US() {
    static const Table texts = {
        {"LOGIN_LOGIN_BTN", "Sign in"},
        {"LOGIN_NAME_TXT", "Enter username"},
        {"LOGIN_PASSWORD_TXT", "Enter password"},
        {"CREATE_ROLE_NAME_TXT", "Role name"},
        {"ALERT_OK", "Confirm"},
        {"ALERT_CANCEL", "Cancel"},
        {"FIGURE_ATTR_BTN", "属性"},
        {"FIGURE_BAG_BTN", "背包"},
        {"FIGURE_STRENTHEN_BTN", "强化"},
        {"FIGURE_XIULIAN_BTN", "修炼"},
        {"FIGURE_MINGGE_BTN", "命格"},
        {"FIGURE_TUJIAN_BTN", "图鉴"},
    };
    return texts;
}
