#pragma once
// The pop-up after a cross-server battle: a portrait, the verdict line and the reward line on
// a 600 x 300 panel. It is shown on the top layer without hiding the map's players or locking
// the tutorial, claims every touch, and on the end of a touch runs its callback and closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzLabelTTF;

class KzPvpRewardView : public KzLayerView {
public:
    static constexpr double WIDTH = 600, HEIGHT = 300;
    static constexpr const char* SCREEN = "pvp_reward_view";
    static constexpr const char* WIN_TEXT = "主人玉树临风，神功盖世！";
    static constexpr const char* LOSE_TEXT = "君子报仇，十年不晚！";

    static std::shared_ptr<KzPvpRewardView> create();

    void show() override;
    // Result 1 is a win; any other result a loss, which also sets the battle controller's
    // fail flag so that the town shows its combat-power tips.
    void set_view(int result, std::optional<uint32_t> xinfa, std::optional<uint32_t> shendan);
    void set_callback(std::function<void()> callback) { callback_ = std::move(callback); }

    std::shared_ptr<KzLabelTTF> dialog_text_;
    std::shared_ptr<KzLabelTTF> reward_ttf_;
    std::function<void()> callback_;

private:
    KzPvpRewardView();
    void config_view();
    void on_touch_ended();
};
