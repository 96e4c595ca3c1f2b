#pragma once
// propAiAttackRate: how a unit alternates between attacking and moving at random, keyed 1
// to 10. Units name a row by their AiAttackRate (propMonPartner).
#include <cstdint>

#include "src/legacy/Data/KzDataTable.hpp"

// (priority list number, percent): after the event, with that percent, the normal tree's
// root takes the numbered priority list.
struct KzAIChangeRate {
    int64_t index = 0;
    int64_t rate = 0;
};

struct KzPropAiAttackRateRow {
    int64_t Id = 0;
    KzAIChangeRate ChangeRateAfterAttack;
    KzAIChangeRate ChangeRateAfterRandomMove;
    int64_t FirstRandomMove = 0;  // 1: start with the random move ahead of the attack
};

using KzPropAiAttackRate = KzDataTable<KzPropAiAttackRateRow>;
const KzPropAiAttackRate& propAiAttackRate();
