#pragma once
// The record of one town NPC. The NPC-list handler fills it; the character registry keeps it by
// NPC id across scene changes (with its quests) and makes the NPC's figure from it while its
// town is on screen. Every field is unset in a new record except the quest table.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

class KzNpcModel {
public:
    // Quest id to the quest controller's record of that quest. The table is shared with the
    // NPC's figure: a quest stored through either is seen by both.
    using QuestTable = std::map<int, std::any>;

    std::optional<int> objid_;
    std::optional<int> id_;
    std::optional<int> res_id_;
    std::optional<std::string> head_res_;
    std::optional<std::string> npc_res_;
    std::optional<int> npc_type_;
    std::optional<std::string> npc_name_;
    std::optional<std::string> titile_;
    std::optional<int> level_;
    std::optional<int> realm_;
    std::optional<int> x_, y_;  // tiles: column from the left, row from the top
    std::optional<int> scene_id_;
    std::shared_ptr<QuestTable> quests_ = std::make_shared<QuestTable>();
};
