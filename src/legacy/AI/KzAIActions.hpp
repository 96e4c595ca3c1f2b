#pragma once
// Action leaves: change the AI's own fields or send one command through the AI. Each
// answers SUCCESS except KzFalse. "Move to" a point is ai_move_to.
#include "src/legacy/AI/KzAIBaseNode.hpp"

// Clears has_move and has_under_attack, sends move_to with x and z rounded up to whole
// numbers and records the unrounded destination.
void ai_move_to(KzAI& ai, KzAIRole& slave, double x, double z);

#define KZ_AI_ACTION(Class, display)                      \
    class Class : public KzAIActionNode {                 \
    public:                                               \
        Class() { name_ = display; }                      \
        KzAITask run(KzAI& ai, KzAIRole& slave) override; \
    };

KZ_AI_ACTION(KzIdel, "空闲")
KZ_AI_ACTION(KzUseSkill, "使用技能")
KZ_AI_ACTION(KzUseLayDownSkill, "使用倒地技能")
KZ_AI_ACTION(KzPostLayDownSkill, "使用倒地技能")
KZ_AI_ACTION(KzTurnFace, "转向")
KZ_AI_ACTION(KzBeforePrepareAttack, "设置攻击前摇时间")
KZ_AI_ACTION(KzPrepareAttack, "攻击前摇-后")
KZ_AI_ACTION(KzPostAttack, "攻击完成后")
KZ_AI_ACTION(KzPostAttackWithoutStateChange, "攻击完成后 不转换状态")
KZ_AI_ACTION(KzChase, "追击")
KZ_AI_ACTION(KzPostChase, "追击完成后")
KZ_AI_ACTION(KzRandomMove, "随机移动")
KZ_AI_ACTION(KzRoundMove, "向周围移动一小段距离（防止攻击重叠）")
KZ_AI_ACTION(KzPostRandomMove, "随机移动-后")
KZ_AI_ACTION(KzSetUseSkillPassRange, "设置使用技能跳过距离判断")
KZ_AI_ACTION(KzFalse, "返回结果为假")
KZ_AI_ACTION(KzSetBossAITime, "设置bossAi使用时间")
KZ_AI_ACTION(KzSetNextRunTime, "设置下次运行AI时间")
KZ_AI_ACTION(KzMoveLittleLeft, "向左小移动")
KZ_AI_ACTION(KzMoveLittleRight, "向右小移动")
KZ_AI_ACTION(KzMoveLeft, "向左移动")
KZ_AI_ACTION(KzMoveRight, "向右移动")
KZ_AI_ACTION(KzNormalAttack, "使用普攻")
KZ_AI_ACTION(KzSkill1, "使用技能1")
KZ_AI_ACTION(KzSkill2, "使用技能2")
KZ_AI_ACTION(KzSkill3, "使用技能3")
KZ_AI_ACTION(KzSkill4, "使用技能4")
KZ_AI_ACTION(KzSkill5, "使用技能5")
KZ_AI_ACTION(KzMoveByPath, "按路线移动")
KZ_AI_ACTION(KzNextPath, "进入下一个路线")
KZ_AI_ACTION(KzSetReachedDestination, "")
KZ_AI_ACTION(KzMoveToExiter, "移动到传送点")
KZ_AI_ACTION(KzSendNextSkill, "发送普攻")
KZ_AI_ACTION(KzSkillChase, "技能追击")

#undef KZ_AI_ACTION
