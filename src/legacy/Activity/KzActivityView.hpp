#pragma once
// The operations-activity window: five tabs (the first-recharge gift, gift codes, gifts for
// accumulated recharge, level gifts, the VIP treasure hunt) with the shown tab's content
// beside them. Gifts are claimed from the server, which answers with the new claimable lists;
// a claim button shows what the last list said. The window takes every touch.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzCursorTextField;
class KzLayer;
class KzLayerMask;
class KzNode;
class KzSprite;
class KzSpriteButton;
namespace activity_ui {
struct GiftLine;
}

class KzActivityView : public KzLayerView {
public:
    static constexpr double WIDTH = 900, HEIGHT = 560;
    // The content area beside the tabs.
    static constexpr double CONTENT_WIDTH = 640, CONTENT_HEIGHT = 450;
    static constexpr double LINE_STEP = 80;

    // A claim button's state from the server's list and whether the player reached the row.
    enum class Claim { ENABLED, CLAIMED, HIDDEN };
    static Claim claim_state(bool listed, bool reached);

    static std::shared_ptr<KzActivityView> create();

    // Shows the tab (from 1); the tab shown already is left as it is.
    void select_tab(int tab);
    void update_level_reward();
    void update_pay_reward();
    void update_cdkeyinput();
    void update_firstpayview();
    void close() override;

    int64_t level_ = 0;
    int64_t pay_gold_ = 0;
    int cur_activity_ = 0;
    std::shared_ptr<KzLayer> activity_layer_;
    std::shared_ptr<KzSprite> select_bg_;
    std::vector<std::shared_ptr<KzButton>> tab_buttons_;
    std::shared_ptr<KzButton> first_paygift_btn_;
    std::shared_ptr<KzCursorTextField> cdkey_input_;
    std::map<int64_t, std::shared_ptr<KzSpriteButton>> pay_reward_btn_;    // by row number
    std::map<int64_t, std::shared_ptr<KzSpriteButton>> level_reward_btn_;  // by level
    std::shared_ptr<KzNode> treasure_view_;

private:
    KzActivityView();
    void configUI_frame();
    void read_player();
    void forget_tab();
    void config_first_pay();
    void config_cdkey();
    void config_pay_gift();
    void config_level_gift();
    void config_treasure();
    // The scrolling list of gift lines under a heading; `line` adds the row's content at the
    // given line centre height and answers its claim button.
    std::shared_ptr<KzLayerMask> make_gift_list(size_t rows, double height);
    // Six slots with the reward's icons (a tap shows the item's tip), from x, at y.
    void add_reward_slots(KzNode& parent, const std::vector<KzIdCount>& reward, double x, double y,
                          KzLayerMask* list);
    // One gift line of the list with this window's reward slots; answers its claim button.
    std::shared_ptr<KzSpriteButton> add_gift_line(KzLayerMask& list, double height, size_t index,
                                                  const activity_ui::GiftLine& line);
    static void set_claim(KzSpriteButton& button, Claim state);
};
