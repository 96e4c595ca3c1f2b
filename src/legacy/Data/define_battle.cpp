/*
 * Builds the battle constants record from its data module and publishes the whole numbers as id
 * constants under the same names. build() runs when the module is loaded, not when the registrar
 * is constructed, so this code defines those id constants only once something has required the
 * module.
 */
#include "src/legacy/Data/define_battle.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

std::shared_ptr<const KzDefineBattle> build(const KzDataRecord& d) {
    auto b = std::make_shared<KzDefineBattle>();
    std::vector<std::pair<std::string, int64_t>> ints;
    // Fills one field and notes its name and value for the id constants defined at the end. A new
    // whole-number constant needs its own call here to get both.
    auto i = [&](const char* name, int& out) {
        out = static_cast<int>(d.require_int(name));
        ints.emplace_back(name, out);
    };
    i("BATTLE_UNKNOWN", b->BATTLE_UNKNOWN);
    i("BATTLE_WARRIOR", b->BATTLE_WARRIOR);
    i("BATTLE_MONSTER", b->BATTLE_MONSTER);
    i("BATTLE_MONSTER_BOSS", b->BATTLE_MONSTER_BOSS);
    i("BATTLE_SKILL", b->BATTLE_SKILL);
    i("BATTLE_SOLDER", b->BATTLE_SOLDER);
    i("BATTLE_AI_SOLDER", b->BATTLE_AI_SOLDER);
    i("BATTLE_WIN", b->BATTLE_WIN);
    i("BATTLE_FAILURE", b->BATTLE_FAILURE);
    i("BATTLE_CONTINUE", b->BATTLE_CONTINUE);
    i("NORMAL_SKILL", b->NORMAL_SKILL);
    i("SPECIAL_SKILL", b->SPECIAL_SKILL);
    i("KzSOLDER_DEAD_FORCE", b->KzSOLDER_DEAD_FORCE);
    i("KzMONSTERBOSS_DEAD_FORCE", b->KzMONSTERBOSS_DEAD_FORCE);
    i("KzSOLDER_DEAD_TIME", b->KzSOLDER_DEAD_TIME);
    i("PROTECT_WARRIOR_SPEED_Y", b->PROTECT_WARRIOR_SPEED_Y);
    // Read directly because it is a fraction-capable number: it gets no id constant, and neither
    // does FRAME_PERIOD.
    b->KzSOLDER_DENSITY = d.require_number("KzSOLDER_DENSITY");
    i("SKILL_USED_IN_THE_AIR", b->SKILL_USED_IN_THE_AIR);
    i("SKILL_USED_ON_THE_GROUND", b->SKILL_USED_ON_THE_GROUND);
    i("BORNAREA_DEFAULE", b->BORNAREA_DEFAULE);
    i("BORNAREA_FRONT", b->BORNAREA_FRONT);
    i("BORNAREA_SCREEN_MIDDLE", b->BORNAREA_SCREEN_MIDDLE);
    b->FRAME_PERIOD = d.require_number("FRAME_PERIOD");
    // Comes after the last field has been read, so a record with a missing field does not get as
    // far as defining constants.
    for (const auto& [name, v] : ints) {
        if (!KzIdConst::define(name, v)) d.field(name).fail("constant already defined with another value");
    }
    return b;
}

const KzDataModuleRegistrar<KzDefineBattle> reg("define_battle", {}, build);

}  // namespace

const KzDefineBattle& define_battle() {
    return KzDataModule::require<KzDefineBattle>("define_battle");
}
