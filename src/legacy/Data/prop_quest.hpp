#pragma once
// propQuest: the quests, keyed by quest id (main quests count from 1).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropQuestRow {
    using Page = std::vector<std::string>;  // the NPC line, then the reply when there is one
    int64_t SN = 0;
    std::string Name, Desc, Detail;
    int64_t RepeatType = 0, Type = 0;
    int64_t StartNPC = 0, EndNPC = 0;
    std::vector<Page> AcceptTalk;
    std::string RunTalk;
    std::vector<Page> CompleteTalk;
    std::array<int64_t, 2> Level{};  // lowest and highest level
    int64_t PreQuest = 0;
    bool EndOpen = false;
    int64_t RunType = 0;
    std::array<int64_t, 2> RunData{};  // target (stage id or quest-event code), count
    int64_t RewardExp = 0, RewardSilver = 0;
    std::vector<KzIdCount> RewardItem;
    int64_t RewardHonor = 0;  // 0 when absent
};

using KzPropQuest = KzDataTable<KzPropQuestRow>;
const KzPropQuest& propQuest();
