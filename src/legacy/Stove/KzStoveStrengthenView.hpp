#pragma once
// The strengthen page: the selected slot's item now and after one more strengthen level, both
// pictures, names and levels, the item's main attribute now and next, and the cost in silver;
// "强化" asks the server for the level and stays disabled until its answer. Where the step is
// not allowed the button is disabled and a tap on it tells why.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Stove/KzStovePage.hpp"

class KzLabelTTF;
class KzSprite;

class KzStoveStrengthenView : public KzStovePage {
public:
    // The tutorial's guide: the name of the page's field its hand points at ("streng_btn_",
    // "gz_btn1_", "gz_btn2_"); unset for no guide.
    static nlohmann::json NEW_GUIDE_FLAG;

    explicit KzStoveStrengthenView(std::optional<int> slot = std::nullopt);

    void show_upgrade_effect();
    void set_empty_value();
    // The page's field of that name; nullptr for a name it lacks.
    std::shared_ptr<KzNode> guide_target(const std::string& field) const;

    std::shared_ptr<KzSprite> gz_btn1_, gz_btn2_;
    std::shared_ptr<KzLabelTTF> src_name_ttf_, src_level_ttf_, src_melee_ttf_, src_melee_val_ttf_;
    std::shared_ptr<KzLabelTTF> dst_name_ttf_, dst_level_ttf_, dst_melee_ttf_, dst_melee_val_ttf_;
    std::shared_ptr<KzLabelTTF> silver_cost_ttf_;
    std::shared_ptr<KzButton> streng_btn_;
    std::shared_ptr<KzNode> equip_batch_node_;
    std::shared_ptr<KzSprite> upgrade_effect_;

protected:
    KzStoveController::ButtonFlags promote_flags(const KzStoveController& c) const override {
        return c.can_strengthen_tbl();
    }
    void rebuild() override;
    std::vector<std::shared_ptr<KzButton>> buttons() const override { return {streng_btn_}; }

private:
    void config_view();
    void strengthen();
};
