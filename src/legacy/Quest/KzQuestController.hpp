#pragma once
// The player's quests as the server sends them: the accepted quests, the acceptable quests and
// the finished quests, each keyed by quest id, and the marks they put on the NPCs that give and
// take them. The world map's access rule asks these lists which towns the player has reached.
//
// A per-login member of the session.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "src/legacy/Player/KzNpc.hpp"

namespace korin {
class Packet;
}

// One quest of the lists; the NPC figures share the record (their markers read id_ and state_).
struct KzQuestRecord : KzNpcQuest {
    std::vector<uint32_t> data_;  // the server's counters of a quest under way, in order
};
using KzQuestRecordPtr = std::shared_ptr<KzQuestRecord>;

class KzQuestController {
public:
    static constexpr const char* MEMBER = "KzQuestController";

    KzQuestController();

    // ST_QUEST_LIST: the server's lists merged into the client's (nothing is removed).
    void on_quest_list(korin::Packet& packet);
    // Puts the quest on its start NPC and then its end NPC: on the figure when it is shown,
    // else on a new NPC record that the town's NPC list takes up later.
    void fresh_npc(const KzQuestRecordPtr& quest);
    // Whether the quest is among the current, acceptable or finished quests.
    bool knows(int quest_id) const;

    std::map<int, KzQuestRecordPtr> cur_quest_list_;
    std::map<int, KzQuestRecordPtr> valid_quest_list_;
    std::map<int, KzQuestRecordPtr> complete_quest_list_;
    uint32_t next_main_quest_id_ = 0;
};

// KzSession.KzQuestController; nullptr while the session has none.
std::shared_ptr<KzQuestController> kz_quest_controller();
