#pragma once
// The chooser of the limited daily stage kinds: elite stages, devil stages, the battlefield,
// defend the Tang monk and the seventy-two transformations, one window for all five by its view
// type. The stages come four to a page; the window itself shows the chosen stage's rewards, the
// challenges left today, the attempts bought today with the buy button, and the partner and
// enter buttons. Entry is refused below the stage's level.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Scene/KzStageList.hpp"

class KzButton;
class KzLabelTTF;
class KzLayerMask;
class KzPlayerModel;
class KzSpriteButton;
struct KzPropStageRow;

inline constexpr int BF_COPY_VIEW = 12;
inline constexpr int TANGSHENG_COPY_VIEW = 13;
inline constexpr int QISHIER_COPY_VIEW = 14;

class KzEliteCopyView : public KzLayerView, public KzStageChooser {
public:
    static constexpr int PAGE_SIZE = 4;
    static constexpr int POWER_SHOWN_MAX = 200;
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
    void show() override { KzLayerView::show(); }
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

    int copy_view_type_ = 2;
    std::shared_ptr<KzPlayerModel> player_model_;
    KzStageList stage_list_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::map<uint32_t, std::shared_ptr<KzSpriteButton>> enter_stage_button_;
    std::shared_ptr<KzSprite> choosed_, guidesprite_;
    std::optional<int64_t> default_stage_id_;
    std::optional<KzStageRecord> chosed_stage_;
    const KzPropStageRow* prop_stage_ = nullptr;
    std::shared_ptr<KzLabelTTF> tiaozhan_num_, goumai_num_, drop_gold_ttf_, drop_exp_ttf_, drop_xiuwei_ttf_,
        power_ttf_, empty_ttf_;
    std::shared_ptr<KzButton> teambtn_, enterbtn_, buybtn_;
    std::optional<int64_t> buy_num_, max_buy_num_;
    std::optional<int> power_dispach_, count_dipatcher_;

private:
    explicit KzEliteCopyView(int view_type);
    void configUI_frame();
    void set_attr_data();
    void add_enter();
    void add_page(int page);
    void set_default_stage();
    void move_choosed(const KzSpriteButton& button);
};
