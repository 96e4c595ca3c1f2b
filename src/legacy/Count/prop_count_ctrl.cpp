/*
 * Answers a counter's refresh rule from a small constant table, searched from the top by id. The
 * caller receives a copy of the row.
 */
#include "src/legacy/Count/prop_count_ctrl.hpp"

#include <array>

#include "src/legacy/Count/define_count_ctrl.hpp"

namespace {

// Values follow the field order of PropCountCtrlRow: COUNT_CTRL_CHALLENGE_ADD_TIME has IncCount 5,
// MaxCount 10000 and InitCount 5. Keep the array size equal to the number of rows, since a larger
// size would add zero-filled rows.
constexpr std::array<PropCountCtrlRow, 11> kRows{{
    {COUNT_CTRL_DAILY_MAIL, 0, 1, 86400, 20, 0, 20, 20, 0},
    {COUNT_CTRL_DAILY_CHALLENGE, 0, 1, 86400, 10, 0, 15, 10, 1},
    {COUNT_CTRL_CHALLENGE_ADD_TIME, 0, 1, 86400, 5, 0, 10000, 5, 1},
    {COUNT_CTRL_DAILY_PRACTICE, 1, 1, 86400, 80, 0, 80, 80, 1},
    {COUNT_CTRL_DAILY_WARSCENE_RPT, 1, 1, 86400, 5500, 0, 5500, 5500, 1},
    {COUNT_CTRL_DAILY_WARSCENE, 1, 1, 86400, 10, 0, 10, 10, 1},
    {COUNT_CTRL_DAILY_BLACKNPC_REFRESH, 1, 1, 86400, 0, 0, 9999, 0, 0},
    {CNT_EVT_ACTIVE_HERO, 1, 1, 86400, 1, 0, 1, 1, 1},
    {CNT_EVT_ACTIVE_B1, 1, 1, 86400, 5, 0, 5, 5, 1},
    {COUNT_CTRL_DAILY_FATE, 1, 1, 86400, 6, 0, 6, 6, 1},
    {CNT_PVP_TRAIN, 1, 1, 86400, 5, 0, 5, 5, 1},
}};

}  // namespace

std::optional<PropCountCtrlRow> propCountCtrl(uint32_t id) {
    for (const auto& row : kRows)
        if (row.ID == id) return row;
    return std::nullopt;
}
