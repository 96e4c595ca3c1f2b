#pragma once
// The figure of a town NPC: body (idle clip), shadow, name and the marker of the quest it
// offers, runs or awaits. A tap walks the own character up to it; the arrival opens its
// dialogue. Its quest table is the record's: a quest stored through either is seen by both.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Battle/KzBattleAnimationSet.hpp"
#include "src/legacy/Battle/KzBattleElement.hpp"
#include "src/legacy/Player/KzMapFigure.hpp"
#include "src/legacy/Player/KzNpcModel.hpp"

class KzLabelTTF;
class KzMapLayerView;
class KzSprite;

// Quest states of the quest controller; a handed-in quest has a state below 0.
inline constexpr int QUEST_STATE_ROLL = 0;  // under way; the server sends 0 for it
inline constexpr int QUEST_STATE_ACCEPT = 1;
inline constexpr int QUEST_STATE_COMPLETE = 2;

// What the NPC reads of a quest record; the quest table holds std::shared_ptr<KzNpcQuest>.
struct KzNpcQuest {
    int id_ = 0;
    int state_ = QUEST_STATE_ACCEPT;
};
using KzNpcQuestPtr = std::shared_ptr<KzNpcQuest>;

class KzNpc : public KzBattleElement, public KzMapFigure {
public:
    static constexpr int IDLE = 100;

    static std::shared_ptr<KzNpc> create(int oid, std::shared_ptr<KzNpcModel> model);

    void do_breath();
    bool is_in_pos(double x, double y) override;
    // Redraws the quest marker after storing the quest, when one is given.
    void fresh_icon(const KzNpcQuestPtr& quest = nullptr);
    // The quest the marker is drawn from (handed-in quests met before it are dropped).
    KzNpcQuestPtr get_cur_quest();
    void on_click_bigin();
    void on_click_end();

    std::shared_ptr<KzNode> get_figure_node() override { return shared_from_this(); }
    std::optional<int> get_figure_id() const override { return id_; }
    std::optional<int> get_figure_objid() const override { return objid_; }

    std::shared_ptr<KzNpcModel> model_;
    std::optional<int> objid_, id_;
    int res_id_ = 100001;
    std::optional<std::string> head_res_, npc_res_, npc_name_, titile_;
    std::optional<int> npc_type_, level_, realm_;
    std::shared_ptr<KzNpcModel::QuestTable> quests_;
    // x_, y_ (of the element) are the NPC's map pixels.
    std::shared_ptr<KzNode> scene_;
    std::weak_ptr<KzMapLayerView> map_layer_;
    std::shared_ptr<KzSprite> uishadow_;
    KzBattleAnimationSet animates_;
    KzBattleAnimationPtr current_animate_;
    std::shared_ptr<KzLabelTTF> name_ttf_;
    std::shared_ptr<KzSprite> state_icon_;

private:
    explicit KzNpc(int oid, std::shared_ptr<KzNpcModel> model);
    void init();
};
