#pragma once
// The money-tree screen "聚宝树": the guild tree's level, its growth bar and log, "浇水" and
// "聚宝", each enabled while its daily counter is not used up.
#include <functional>
#include <memory>

#include "src/legacy/Guild/KzGuildLayout.hpp"
#include "src/legacy/Guild/KzTableRecord.hpp"

namespace engine {
class ProgressTimer;
}
class KzButton;
class KzLabelTTF;

inline constexpr int EVENT_GUILD_WATERING_TREE = 1;
inline constexpr int EVENT_GUILD_HARVEST_TREE = 2;

class KzGuildMoneyTreeView : public KzGuildScreen {
public:
    static constexpr double BAR_WIDTH = 400;
    static std::shared_ptr<KzGuildMoneyTreeView> create(double width, double height);

    void register_back_call_back(std::function<void()> f) { back_ = std::move(f); }
    void update_view(const KzTableRecordPtr& detail);
    void update_progress(int64_t growth, int64_t max_growth);
    void set_watering_btn_enable(bool flag);
    void set_harvest_btn_enable(bool flag);
    // The bar's fill in per cent (0 for a max growth of 0).
    static double percent_of(int64_t growth, int64_t max_growth);

    std::shared_ptr<KzLabelTTF> level_ttf_, progress_ttf_, log_ttf_;
    std::shared_ptr<engine::ProgressTimer> progress_;
    std::shared_ptr<KzButton> watering_btn_, harvest_btn_;

private:
    KzGuildMoneyTreeView(double width, double height);
    void config_view();
    std::function<void()> back_;
};
