#pragma once
// The menu on another player's figure in town: a tip window beside the figure with the
// player's name and level over one button per entry of KzMutualConfig: "加为好友", "查看信息",
// "邀请组队" (or "申请加入" when the player shows a team logo) and "PK". It sits in the tip
// slot, so a touch outside closes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Misc/KzTipsView.hpp"

class KzPlayer;

// One entry of the menu: its label and what it does with the tapped figure.
struct KzMutualEntry {
    std::string name;
    std::function<void(KzPlayer& figure)> callback;
};

// The menu's entries, in order.
const std::vector<KzMutualEntry>& KzMutualConfig();

class KzMutualView : public KzTipsView {
public:
    static constexpr double WIDTH = 210;
    static double height_for(size_t entries) { return 30 + 70 * static_cast<double>(entries); }

    explicit KzMutualView(std::shared_ptr<KzPlayer> player);
    void config_mutual();

    std::shared_ptr<KzPlayer> player_;
};

class KzMutualController {
public:
    static constexpr const char* MEMBER = "KzMutualController";

    KzMutualController();
    void open_mutual_view(KzPlayer& figure);

    void destroy() { mutul_view_.reset(); }
    void release() { mutul_view_.reset(); }

    std::shared_ptr<KzMutualView> mutul_view_;
};

// KzSession.KzMutualController; nullptr while the session has none.
std::shared_ptr<KzMutualController> kz_mutual_controller();
