/*
 * Maps colour ids to r, g, b records and back through one table, scanned from the top in both
 * directions.
 */
#include "src/legacy/Common/KzColor.hpp"

#include <array>

#include "src/legacy/ModuleRegistry.hpp"

namespace KzColor {
namespace {

struct Row {
    int id;
    double r, g, b;
};

constexpr std::array<Row, 15> kRows{{
    {NORMAL, 255, 255, 255},
    {TITLE, 255, 210, 0},
    {GREEN, 0, 230, 0},
    {BLUE, 0, 160, 255},
    {PURPLE, 200, 60, 255},
    {VALUE, 255, 240, 160},
    {COMPLETED, 120, 255, 120},
    {VIP, 255, 150, 0},
    {RED, 255, 40, 40},
    {ORANGE, 255, 120, 0},
    {GREY, 160, 160, 160},
    {BROWN, 120, 70, 30},
    {BOSS_NAME, 255, 70, 150},
    {FIGHTER_NAME, 170, 210, 255},
    {OWN_NAME, 90, 255, 200},
}};

}  // namespace

LegacyColor create(int color_id) {
    for (const Row& row : kRows)
        if (row.id == color_id) return makeColor3(row.r, row.g, row.b);
    // NORMAL has a row, so this second call returns from the loop; without that row it would
    // recurse without end.
    return create(NORMAL);
}

std::optional<int> get_color_id(const LegacyColor& color) {
    // Components are compared exactly: 255, 40, 40 gives RED, while 254, 40, 40 gives nothing.
    for (const Row& row : kRows)
        if (row.r == color.r && row.g == color.g && row.b == color.b) return row.id;
    return std::nullopt;
}

}  // namespace KzColor

static KzModuleRegistrar registrar("legacy.Common.KzColor", [] { return std::any{}; });
