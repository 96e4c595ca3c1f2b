#pragma once
// The arena's hero board: a modal panel over the arena screen with a scrolling list of the
// hero list (position, name, level, winning streak; offline heroes greyed) and the own rank.
#include <memory>
#include <vector>

#include "src/legacy/Athletic/KzAthleticModel.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzLayerMask;

class KzAthleticHeroBoard : public KzLayerView {
public:
    static constexpr double WIDTH = 520, HEIGHT = 470;
    static constexpr double ROW_HEIGHT = 30;
    static constexpr const char* HEADER = "排名              玩家            等级      连胜";
    static constexpr int ONLINE_COLOR = 1, OFFLINE_COLOR = 5;

    static std::shared_ptr<KzAthleticHeroBoard> create(const std::vector<KzAthleticHero>& heroes,
                                                       uint32_t own_rank);
    void close() override;

    std::shared_ptr<KzLayerMask> list_;
    // The scroll length: the sum of the rows' text heights.
    double scroll_length_ = 0;

private:
    KzAthleticHeroBoard() = default;
    void config_view(const std::vector<KzAthleticHero>& heroes, uint32_t own_rank);
};
