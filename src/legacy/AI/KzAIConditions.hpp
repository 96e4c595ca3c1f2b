/*
 * Declares the condition leaves through one macro, because they differ only in class name, display
 * name and the body of run. Each gets its type from KzAIConditionNode and its name_ in its
 * constructor, and adds no fields: whatever a test needs comes in through the ai and slave passed
 * to run.
 */
#pragma once
// Condition leaves: SUCCESS when the test holds, FAILURE otherwise; KzUnderAttack and
// KzReachExiter answer STOP in place of SUCCESS. "Target" is what the AI's get_target()
// answers, "the chosen skill" the role's skill under the AI's get_skill() (both may choose).
#include "src/legacy/AI/KzAIBaseNode.hpp"

// Class also names the constructor, so it must be a plain identifier; display becomes the name_
// that p_tree prints. Each use declares an override of run, so a new entry needs its own
// definition in KzAIConditions.cpp or the program won't link. The macro is undefined after the
// list to keep it out of including files.
#define KZ_AI_CONDITION(Class, display)                   \
    class Class : public KzAIConditionNode {              \
    public:                                               \
        Class() { name_ = display; }                      \
        KzAITask run(KzAI& ai, KzAIRole& slave) override; \
    };

// Entries take no semicolon, since the expansion already ends the class with one.
KZ_AI_CONDITION(KzCanRunAIState, "处于AI可控状态")
KZ_AI_CONDITION(KzUnderAttacking, "处于受击后摇")
KZ_AI_CONDITION(KzCanUseSkill, "能否使用技能")
KZ_AI_CONDITION(KzCanMove, "能否移动")
KZ_AI_CONDITION(KzSkillUseReady, "技能可使用")
KZ_AI_CONDITION(KzSkillUseFinish, "技能使用完毕")
KZ_AI_CONDITION(KzPostAttacking, "技能后摇")
KZ_AI_CONDITION(KzPrepareAttacking, "技能前摇")
KZ_AI_CONDITION(KzHaveSelectSkill, "有可使用技能")
KZ_AI_CONDITION(KzHaveLayDownSkill, "有倒地技能")
KZ_AI_CONDITION(KzUnderAttack, "受到攻击")
KZ_AI_CONDITION(KzHaveEnemy, "可见范围内是否有敌人")
KZ_AI_CONDITION(KzFaceEnemy, "面向敌人")
KZ_AI_CONDITION(KzInSkillRange, "目标处于可攻击范围")
KZ_AI_CONDITION(KzUseSkillPassRangeCondition, "技能使用时跳过距离判断")
KZ_AI_CONDITION(KzTargetPosChange, "对象偏移")
KZ_AI_CONDITION(KzReachDestination, "到达目的地")
KZ_AI_CONDITION(KzHaveReachedDestination, "到达'过'移动最终目的地")
KZ_AI_CONDITION(KzHasDestination, "有移动目的地")
KZ_AI_CONDITION(KzInIdleState, "处于空闲状态")
KZ_AI_CONDITION(KzLayDownFlag, "之前处于倒地状态")
KZ_AI_CONDITION(KzReachEdge, "到达地图边缘")
KZ_AI_CONDITION(KzHasMove, "调用过move start")
KZ_AI_CONDITION(KzBossAIHp, "低于boss_ai血量")
KZ_AI_CONDITION(KzBossAIInterval, "处于boss_ai间隔")
KZ_AI_CONDITION(KzOverDeadlock, "超过停滞时间")
KZ_AI_CONDITION(KzHaveEnemyInSkillRange, "攻击范围内有敌人")
KZ_AI_CONDITION(KzPosSuperpose, "与友方位置重合")
KZ_AI_CONDITION(KzReachFinalDestination, "到达路线最终目的地")
KZ_AI_CONDITION(KzHavePath, "是否有移动路线")
KZ_AI_CONDITION(KzHaveExiter, "有传送点")
KZ_AI_CONDITION(KzIsCurrentPlayer, "当前玩家")
KZ_AI_CONDITION(KzInAttackingState, "处于普攻状态")
KZ_AI_CONDITION(KzInMagicAttackingState, "处于技能状态")
KZ_AI_CONDITION(KzHaveNormalAtkList, "普攻有连击")
KZ_AI_CONDITION(KzLastAtkIsFinalNormalAtk, "上次攻击是普攻的最后一击")
KZ_AI_CONDITION(KzHaveNextSkill, "存储着下一个使用技能")
KZ_AI_CONDITION(KzCanControlWhenSkilling, "技能可控制")
KZ_AI_CONDITION(KzReachExiter, "到达传送点")

#undef KZ_AI_CONDITION
