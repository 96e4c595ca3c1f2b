#pragma once
// The card of an escort on the escort map: the owner's name, level, job and combat power, how
// often the escort was robbed, what robbing it gains (the escort's money for the player's own),
// the time it has left (computed once, when the card opens) and the button "打劫".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/Misc/KzTipsView.hpp"

class KzQujingTips : public KzTipsView {
public:
    static constexpr double TIPS_QUJING_WIDTH = 250;
    static constexpr double TIPS_QUJING_HEIGHT = 280;
    // Minutes an escort runs.
    static constexpr int64_t QUJING_TIME = 15;

    // One escort on the map.
    struct Escort {
        int64_t pid_ = 0;  // the owner's player id
        int use_ = 0;      // envoy kind
        std::string name_;
        int level_ = 1;
        int job_ = 0;
        int64_t gs_ = 0;
        int dajie_times_ = 0;
        double money_ = 0;
        int64_t time_ = 0;  // start, seconds of the client clock
    };

    KzQujingTips(double width, double height, int priority = TOUCH_LAYER_TIPS);

    void set_tips_position(const LegacyPoint& pos) override;
    // `now`: seconds of the client clock (the current time when absent).
    void config_qujing_tips(const Escort& node, std::optional<int64_t> now = std::nullopt);

    // The robbing gain: money x (0.1 + 0.01 per level the escort stands above the player).
    static double get_dajie_money(double money, int escort_level, int player_level);
    // "<m>分<s>秒" of the time left; 0分0秒 once the escort's time is up.
    static std::string remaining_text(int64_t started, int64_t now);
    // The lines under the name: label and value, in order.
    static std::vector<std::pair<std::string, std::string>> lines(const Escort& node, int64_t now);

    // KzQujingController:sent_qujing_dajie, filled by the escort screens; while empty the
    // button logs the target it would rob.
    static std::function<void(int64_t pid)>& sent_qujing_dajie();

    Escort node_;
    std::shared_ptr<KzButton> dajie_btn_;
};
