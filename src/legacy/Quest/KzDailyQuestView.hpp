#pragma once
// The quest log's daily pane: the current daily quest's description, the day's counter, the
// reward of the day's next quest at the own level, and the button that acts on the status
// (accept, go to, claim, refresh) beside "放弃任务". It stays blank (no OK button) until it is
// first filled.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;

class KzDailyQuestView : public KzLayer {
public:
    static constexpr double WIDTH = 600;

    // The pane with its content placed from the top-left point (world space).
    static std::shared_ptr<KzDailyQuestView> create(const LegacyPoint& top_left);

    void update_info(int finish_num, int idx, int status);
    void set_status(int status);
    void set_quest(int idx);
    void set_quest_num(int quest_num);
    void set_reward(int quest_idx);

    int status_ = 2;
    std::shared_ptr<KzLabelTTF> desc_label_, exp_label_, silver_label_, num_label_;
    std::shared_ptr<KzButton> ok_btn_, giveup_btn_;

private:
    KzDailyQuestView() = default;
    void build(const LegacyPoint& top_left);
    void on_ok();
    void on_giveup();
};
