#pragma once
// The engrave page: for the selected slot the item, its engrave level, its experience against
// the level's need on a bar, the bonus of this and the next level, and the slot's engrave
// stones in the bag. "符石刻印" offers every such stone at once; "元宝刻印" pays 2 × t gold for
// the day's t-th gold engraving, after a question that a tick silences for the login. The
// server decides the outcome.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Stove/KzStovePage.hpp"

class KzLabelTTF;
class KzSprite;
class KzSpriteButton;

class KzEngraveView : public KzStovePage {
public:
    // The engrave guide: the name of the forge window's field its hand points at (read and
    // cleared by the window); unset for no guide.
    static nlohmann::json NEW_GUIDE_FLAG;

    explicit KzEngraveView(std::optional<int> slot = std::nullopt);

    void show_upgrade_effect();
    // Moves the bar's fill to the fraction (from empty when it is below the last one).
    void set_percent(double fraction);
    // The question before a gold engraving, for the t-th of the day.
    static std::string gold_question(int t);

    std::shared_ptr<KzLabelTTF> engrave_stone_, engrave_stone_val_, promote_label_;
    std::shared_ptr<KzLabelTTF> item_name_, level_label_, exp_label_;
    std::shared_ptr<KzSprite> exp_bar_;
    double curr_percent_ = 0;
    std::shared_ptr<KzLabelTTF> current_add_label_, next_add_label_;
    std::shared_ptr<KzNode> equip_batch_node_;
    std::shared_ptr<KzSpriteButton> current_eqbutton;
    std::shared_ptr<KzButton> button1_, button2_;
    std::shared_ptr<KzSprite> upgrade_effect_;

protected:
    KzStoveController::ButtonFlags promote_flags(const KzStoveController& c) const override {
        return c.can_engrave_tbl();
    }
    void rebuild() override;
    std::vector<std::shared_ptr<KzButton>> buttons() const override { return {button1_, button2_}; }

private:
    void config_view();
    void set_empty();
    void engrave_by_stone();
    void engrave_by_gold();
    int64_t stone_id() const;
};
