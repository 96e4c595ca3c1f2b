/*
 * Routes attribute codes to the record's setters and getters, tells the session's listeners about
 * changes, and turns tile positions into map pixels. A table built once from the attribute macro
 * list maps codes to pairs of functions; set_val stores through it first and fires callbacks
 * afterwards, so a listener that reads the record sees the new value.
 */
#include "src/legacy/Model/KzPlayerModel.hpp"

#include <array>

#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"

namespace {

struct Accessor {
    void (*set)(KzPlayerModel&, int) = nullptr;
    std::optional<int> (*get)(const KzPlayerModel&) = nullptr;
};

// The code table: code (1 to 78) to its setter and getter.
std::array<Accessor, 79> make_code_table() {
    // Slots are indexed by the code itself, so 79 slots reach code 78 and slot 0 stays empty.
    std::array<Accessor, 79> t{};
#define KZ_PLAYER_MODEL_ROW(CODE, field, setter, getter, def)            \
    t[KzAttrCode::CODE] = {[](KzPlayerModel& m, int v) { m.setter(v); }, \
                           [](const KzPlayerModel& m) -> std::optional<int> { return m.getter(); }};
    KZ_PLAYER_MODEL_ATTRS(KZ_PLAYER_MODEL_ROW)
#undef KZ_PLAYER_MODEL_ROW
    t[KzAttrCode::POWER] = {[](KzPlayerModel& m, int v) { m.set_power(v); },
                            [](const KzPlayerModel& m) -> std::optional<int> { return m.get_power(); }};
    return t;
}

const Accessor* accessor_of(uint16_t code) {
    static const std::array<Accessor, 79> table = make_code_table();
    // The size test must come before the indexing; a code of 79 or more fails it, and an unfilled
    // slot fails the null test.
    return code < table.size() && table[code].set ? &table[code] : nullptr;
}

}  // namespace

void KzPlayerModel::set_val(uint16_t code, int value) {
    if (const Accessor* a = accessor_of(code))
        a->set(*this, value);
    else
        trace("[KzPlayerModel] set_val, there is not this index: " + std::to_string(code));

    // The callbacks run whether or not the code stored anything.
    auto dispacher = kz_dispacher();
    if (!dispacher) return;
    if (is_partner_) {
        // Makers set partner_id_ before any value; 0 stands for a record that lacks it.
        dispacher->fire_partner(partner_id_.value_or(0), code, value);
        return;
    }
    auto players = kz_player_mng();
    if (!players || !player_id_) return;
    const std::optional<int> owner = players->get_player_owner_id();
    // Both ids must be known: a record or a session without a player id fires nothing, so two
    // unset ids never count as a match.
    if (owner && *owner == *player_id_) dispacher->fire_own(code, value);
}

std::optional<int> KzPlayerModel::get_val(uint16_t code) const {
    if (const Accessor* a = accessor_of(code)) return a->get(*this);
    trace("[KzPlayerModel] get_val, there is not this index: " + std::to_string(code));
    return std::nullopt;
}

void KzPlayerModel::set_power(int value) {
    power_ = value;
    if (auto* stage = KzUpcall<KzWorldStage>::get()) stage->update_power_record(value);
}

LegacyPoint KzPlayerModel::get_pixel_position() const {
    // Without a stage there is no scene on screen and rows count from the bottom.
    auto* stage = KzUpcall<KzWorldStage>::get();
    // At x 2, y 3 and a height of 600 the point is (80, 480); with height 0 it is (80, 120).
    const double height = stage ? stage->scene_height() : 0;
    return {KzTileUtil::changeX_to_pixs(x_), KzTileUtil::changeY_to_pixs(y_, height)};
}

static KzModuleRegistrar registrar("legacy.Model.KzPlayerModel", [] { return std::any{}; });
