#pragma once
// The pop-up of one stage, opened from a dungeon chooser: the stage's name, its rewards and
// the power a cleared run costs, with the partner window and the entry. A normal stage adds a
// sweep; an elite or devil stage shows the day's challenges left and attempts bought, with a
// button that buys one more. It lives in the tip slot of the scene; a touch outside it
// closes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Scene/KzStageList.hpp"

class KzButton;
class KzLabelTTF;
class KzPlayerModel;
class KzSprite;

// Puts the plus sign of a square buy button centred on it, within its inner part.
void add_plus_sign(KzButton& button);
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
    void config_elite_copy(const KzStageRecord& stage);
    // Reads the day's attempts again into the two count labels and the enter button.
    void update_elite_copy();
    // The power text of a stage type.
    static std::string power_text(int64_t stage_type);
    // The price the buy button offers after b attempts bought today.
    static int buy_price(int64_t bought) { return static_cast<int>((bought + 1) * 2); }
    void enter();
    // The buy button of the elite variant.
    void buy();

    double width_ = 680, height_ = 350;
    std::shared_ptr<KzPlayerModel> player_model_;
    KzStageRecord stage_;
    const KzPropStageRow* prop_stage_ = nullptr;
    std::shared_ptr<KzSprite> goldlogo_, explogo_, xiuweilogo_;
    std::shared_ptr<KzLabelTTF> drop_gold_ttf_, drop_exp_ttf_, drop_xiuwei_ttf_;
    std::shared_ptr<KzButton> brother_btn_, hook_btn_, enter_btn_, buy_btn_, close_btn_;
    // The elite variant's counts: challenges left, and attempts bought with the day's most.
    std::shared_ptr<KzLabelTTF> tiaozhan_num_, goumai_num_;
    std::optional<int64_t> buy_num_, max_buy_num_;

private:
    KzCopyViewTips(double width, double height);
    void build_frame();
    std::shared_ptr<KzButton> add_button(const std::string& text, std::function<void()> act, double x);
    // The partner and enter buttons of both variants, at their places in the bottom row.
    void add_brother_button(double x);
    void add_enter_button(double x);
    // A reward icon at the point with its value beside it.
    static void place_reward(KzSprite& logo, KzLabelTTF& label, const LegacyPoint& at);
};
