#pragma once
// The battle constants (module define_battle): element kinds, outcomes, skill kinds, death
// forces, the body density and the ground-type values of skill records.
struct KzDefineBattle {
    int BATTLE_UNKNOWN, BATTLE_WARRIOR, BATTLE_MONSTER, BATTLE_MONSTER_BOSS, BATTLE_SKILL, BATTLE_SOLDER,
        BATTLE_AI_SOLDER;
    int BATTLE_WIN, BATTLE_FAILURE, BATTLE_CONTINUE;
    int NORMAL_SKILL, SPECIAL_SKILL;
    int KzSOLDER_DEAD_FORCE, KzMONSTERBOSS_DEAD_FORCE, KzSOLDER_DEAD_TIME;  // time in seconds
    int PROTECT_WARRIOR_SPEED_Y;
    double KzSOLDER_DENSITY;  // a fighter model stores twice this, an attribute model the value itself
    int SKILL_USED_IN_THE_AIR, SKILL_USED_ON_THE_GROUND;
    int BORNAREA_DEFAULE, BORNAREA_FRONT, BORNAREA_SCREEN_MIDDLE;
    double FRAME_PERIOD;  // seconds per display frame; read by nothing
};

// Loaded on first use. Its whole-number constants are also defined as id constants, so data
// cells may name them ("SKILL_USED_ON_THE_GROUND").
const KzDefineBattle& define_battle();
