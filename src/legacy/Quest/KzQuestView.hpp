#pragma once
// The quest log: the player's quests on the left (the tracked main quest first, then up to
// three other accepted or acceptable quests) and the selected quest on the right with its
// description, progress and reward, a button to give up a quest under way and one to go to the
// quest. The list is read from the quest controller and rebuilt, never updated in place.
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

struct KzQuestRecord;
class KzQuestBtn;
class KzDailyQuestView;

class KzQuestView : public KzLayerView {
public:
    static constexpr double WIDTH = 864;
    static constexpr double HEIGHT = 530;
    // Quest entries the list holds at most (the daily entry comes on top of them).
    static constexpr size_t MAX_QUESTS = 4;

    static std::shared_ptr<KzQuestView> create();

    // The entries in list order, from the quest controller's lists.
    static std::vector<std::shared_ptr<KzQuestRecord>> set_quest_array();
    void init_quest_list();
    void config_quest_desc(const std::shared_ptr<KzQuestRecord>& quest);
    // The daily entry shows the daily pane in place of a description.
    void config_daily_quest_desc(const std::shared_ptr<KzQuestRecord>& quest);
    // Selects the daily entry (the right side stays empty when the list has none).
    void select_daily_quest();
    // The close button: closes through the quest controller.
    void close() override;

    std::vector<std::shared_ptr<KzQuestRecord>> quest_array_;
    std::vector<std::shared_ptr<KzQuestBtn>> questbtn_arry_;
    std::shared_ptr<KzNode> quest_btn_layer_;
    std::shared_ptr<KzSprite> selectbg_;
    std::shared_ptr<KzNode> quest_desc_layer_;
    std::shared_ptr<KzButton> giveup_btn_, goto_btn_;
    std::shared_ptr<KzDailyQuestView> daily_layer_;

private:
    KzQuestView();
    void build();
    void select(size_t index);
    void drop_daily_layer();
    void remove_desc_layer();
    bool touch_began(double x, double y);
};
