#pragma once
// A rolling-digit counter of up to six digits, named for the combat power. Each position is a
// strip of the lines "0", "9", "8" ... "1", "0" that moves down to show a higher digit; a new
// number rolls every shown position over LAST_TIME seconds, with full turns that grow with the
// size of the change, and a repeating check keeps the strips inside their ten-line period
// (a wrap never changes the digit shown).
#include <array>
#include <memory>
#include <vector>

#include "src/legacy/Misc/KzScrollView.hpp"

class KzLabelTTF;
class KzTimer;

class KzGSView : public KzScrollView {
public:
    static constexpr double LAST_TIME = 4;
    static constexpr int MAX_LEN = 6;
    struct Turns {
        long long limit;
        std::vector<int> turns;  // of positions 1, 2, ... (units first)
    };
    static const std::vector<Turns>& TURN_TIMES();

    KzGSView(double width, double height, long long number);

    void config_init_number(long long number);
    double get_number_pos_y(int digit) const { return -digit * font_height_; }
    void show_visible_label(int n);
    // The roll distance of positions 1 to n towards the new number.
    void calc_total_len(long long number, int n, long long difference, bool rising);
    void add_check_timer();
    void convert_number(long long number);

    struct Position {
        std::shared_ptr<KzLabelTTF> label_;
        int digit_ = 0;
        double total_len_ = 0;
    };
    long long now_num_ = 0;
    double font_height_ = 0;
    double font_width_ = 0;
    std::array<Position, MAX_LEN> label_list_;
    std::shared_ptr<KzTimer> timer_;
};
