#pragma once
// The chooser of the limited daily stage kinds: elite stages, devil stages, the battlefield,
// defend the Tang monk and the seventy-two transformations, one window for all five by its view
// type. The stages come four to a page; the window itself shows the chosen stage's rewards, the
// challenges left today, the attempts bought today with the buy button, and the partner and
// enter buttons. Entry is refused below the stage's level.
#include <cstdint>
#include <memory>
#include <optional>

#include "src/legacy/Copy/KzCopyChooser.hpp"

class KzButton;
struct KzPropStageRow;

class KzEliteCopyView : public KzCopyChooser {
public:
    static constexpr int PAGE_SIZE = 4;
    static constexpr int ENTER_POWER = 5;

    // The attempt counts of a stage kind at a VIP level: the most that can be bought today, the
    // counters of challenges left and of purchases still open, and the price of the next
    // attempt after b bought (nothing for a kind without purchases).
    struct Counts {
        int64_t max = 0;
        uint32_t left_counter = 0, buy_counter = 0;
        int64_t price_base = 0, price_step = 0;
    };
    static Counts counts_of(int64_t stage_type, int vip);
    // The view type's counter of challenges left (0: none) and its cost text.
    static uint32_t counter_of(int view_type);
    static const char* cost_text(int view_type);

    static std::shared_ptr<KzEliteCopyView> create(int view_type = 2);

    void set_stage_list(const KzStageList& stage_list) override;
    // Drops the power and the counter listeners.
    void close() override;

    void set_normalcopy_title(int) { copy_view_type_ = 1; }
    void set_elitecopy_title() { copy_view_type_ = 2; }
    void set_mwcopy_title() { copy_view_type_ = 3; }

    // A tap on a stage button.
    void choose(const KzStageRecord& stage);
    void update_reward_data();
    void update_elite_copy();
    // The enter and buy buttons.
    void enter();
    void buy();

    std::optional<KzStageRecord> chosed_stage_;
    const KzPropStageRow* prop_stage_ = nullptr;
    std::shared_ptr<KzLabelTTF> tiaozhan_num_, goumai_num_, drop_gold_ttf_, drop_exp_ttf_, drop_xiuwei_ttf_;
    std::shared_ptr<KzButton> teambtn_, enterbtn_, buybtn_;
    std::optional<int64_t> buy_num_, max_buy_num_;
    std::optional<int> count_dipatcher_;

private:
    explicit KzEliteCopyView(int view_type);
    void configUI_frame();
    void set_attr_data();
    void add_enter();
    void add_page(int page) override;
    void set_default_stage();
};
