#pragma once
// The gem inlay page: for the selected slot, per hole (hole 1 above hole 2), the gem in the
// hole, the gem it will hold after its next action, the needed gem with its count against 3,
// the price, and one button that inlays ("镶嵌") or upgrades ("升级") as the server's hole
// record allows. It checks nothing itself; a touch on a gem picture opens that gem's tip.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Stove/KzStovePage.hpp"

class KzLabelTTF;
class KzSpriteButton;

class KzInlayView : public KzStovePage {
public:
    explicit KzInlayView(std::optional<int> slot = std::nullopt);

    // The gem a hole will hold: the record's gem, one level up when the hole holds that very gem
    // below the inlay level limit.
    static int preview_gem(int in_hole, int record_gem);

    std::shared_ptr<KzButton> button1_, button2_;
    std::array<std::string, 2> op_type_{" ", " "};
    std::shared_ptr<KzLabelTTF> arrow_label1_, arrow_label2_;
    std::shared_ptr<KzLabelTTF> item_name1_, item_value1_, item_name2_, item_value2_;
    std::shared_ptr<KzSpriteButton> stone1_, stone2_, stone1_next_, stone2_next_;
    std::vector<std::pair<std::shared_ptr<KzSpriteButton>, int>> stones_btn_;  // picture, gem id
    std::vector<std::shared_ptr<KzNode>> info_node_;

protected:
    KzStoveController::ButtonFlags promote_flags(const KzStoveController& c) const override {
        return c.can_inlay_tbl();
    }
    void rebuild() override;
    std::vector<std::shared_ptr<KzButton>> buttons() const override { return {button1_, button2_}; }

private:
    void config_view();
    void set_empty();
    void act(int hole);
    bool on_touch(const std::string& phase, double x, double y);
    LegacyPoint cell_position(int hole, bool preview) const;
    std::shared_ptr<KzSpriteButton> gem_picture(int gem, const LegacyPoint& at);
};
