#pragma once
// The companion picker: three fixed candidates, one under the other, each with its picture,
// name and saying; a tap on a row chooses it and moves the highlight there. Below them the
// invitation's price in vouchers and "确定邀请", which runs the invite operation the
// controller hands over. The window claims every touch while it is open.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzLabelTTF;
class KzSprite;

class KzBattleAssistView : public KzLayerView {
public:
    static constexpr double WIDTH = 520;
    static constexpr double HEIGHT = 500;

    struct Candidate {
        const char* name;
        const char* description;
        const char* picture;
    };
    // Candidates 1, 2 and 3 in this order.
    static const Candidate& candidate(int number);

    KzBattleAssistView(double width = 0, double height = 0, int priority = 0);

    void set_invite_callback(std::function<void(std::optional<int>)> callback) {
        invite_callback_ = std::move(callback);
    }

    bool on_touch_begin(double x, double y) override;
    void on_touch_move(double, double) override {}
    void on_touch_end(double, double) override {}

    std::optional<int> cur_idx_;
    std::map<int, std::shared_ptr<KzNode>> brothers_;
    std::shared_ptr<KzSprite> select_sprite_;
    std::function<void(std::optional<int>)> invite_callback_;
    std::shared_ptr<KzLabelTTF> gold_ttf_;
    std::shared_ptr<KzButton> invite_button_;

private:
    void config_view();
    void choose(int number);
};
