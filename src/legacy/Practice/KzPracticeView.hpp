#pragma once
// The practice window: the experience gathered, the practice time and its cap, three hints, the
// practice ball that fills with the time, and the draw button. A change of the own level
// closes it.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "src/legacy/Layer/KzLayerView.hpp"

namespace engine {
class ProgressTimer;
}
class KzButton;
class KzLabelTTF;

class KzPracticeView : public KzLayerView {
public:
    static constexpr double WIDTH = 541, HEIGHT = 468;
    // Marks a guided first opening: 1 once the tutorial's practice guide has led the player
    // here through the assist panel (open_practice); unset before.
    static nlohmann::json NEW_GUIDE_FLAG;

    static std::shared_ptr<KzPracticeView> create();

    // The reply's seconds: the cap label, then the ticker from the seconds.
    void update_practice(int sum_time);
    // One tick's figures.
    void show_figures(int exp, double percent, const std::string& time, bool time_shown);
    void close() override;

    std::shared_ptr<KzLabelTTF> sum_exp_label_, sum_time_label_, max_sum_time_label_, sum_exp_label2_;
    std::shared_ptr<engine::ProgressTimer> proce_ball_;
    std::shared_ptr<KzButton> getexp_button_;
    std::optional<int> level_dispach_;

private:
    KzPracticeView();
    void build();
};
