#pragma once
// The pop-up of one stage, opened from a dungeon chooser: the stage's name, its rewards and
// the power a cleared run costs, with the partner window, a sweep of the stage and the entry.
// It lives in the tip slot of the scene; a touch outside it closes it.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Scene/KzStageList.hpp"

class KzButton;
class KzPlayerModel;
struct KzPropStageRow;

class KzCopyViewTips : public KzLayer {
public:
    // The power a run needs to be entered, whatever the stage's cost text says.
    static constexpr int ENTER_POWER = 5;
    // Companion invitations of the day from which the partner button is off.
    static constexpr int64_t BROTHER_LIMIT = 10;

    static std::shared_ptr<KzCopyViewTips> create(double width, double height);

    void config_battle_copy(const KzStageRecord& stage);
    void config_normal_copy(const KzStageRecord& stage);
    // The power text of a stage type.
    static std::string power_text(int64_t stage_type);
    void enter();

    double width_ = 680, height_ = 350;
    std::shared_ptr<KzPlayerModel> player_model_;
    KzStageRecord stage_;
    const KzPropStageRow* prop_stage_ = nullptr;
    std::shared_ptr<KzButton> brother_btn_, hook_btn_, enter_btn_, close_btn_;

private:
    KzCopyViewTips(double width, double height);
    void build_frame();
};
