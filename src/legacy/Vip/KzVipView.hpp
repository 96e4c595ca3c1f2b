#pragma once
// The VIP window: the privilege pager (one page per VIP level of vip_page_config, built the
// first time it shows), the heading with the own level in large digits, the gold still needed
// for the next level and that level, the progress bar, the pending gifts as icons whose tips
// describe them, and the claim-all button. Gifts that arrive while it is open add no icon.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Misc/KzNode.hpp"

class KzButton;
class KzLabelTTF;
class KzLayerMask;
class KzSprite;
class KzVipController;
class KzVipProcess;

// One gift icon; gift_ is its gift level.
class KzVipGiftItem : public KzNode {
public:
    explicit KzVipGiftItem(int gift = 0);
    int gift_ = 0;
    std::shared_ptr<KzSprite> icon_;
};

// One privilege page: the VIP level, its lines and its size.
class KzVipPage : public KzLayer {
public:
    KzVipPage(int vip_lev, double pwidth, double pheight);
    int vip_lev_ = 0;
    std::vector<std::shared_ptr<KzLabelTTF>> page_;
    double pwidth_ = 0, pheight_ = 0;
};

class KzVipView : public KzLayerView {
public:
    static constexpr double WIDTH = 820, HEIGHT = 540;

    explicit KzVipView(KzVipController& controller);

    // -1 removes every gift icon; another level changes nothing.
    void clear_vip_gift(int gift);
    // The page the pager shows (1 first).
    int current_page() const;

    int vip_level_ = 0;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::shared_ptr<KzVipProcess> vip_process_;
    std::shared_ptr<KzButton> rev_btn_;
    std::map<int, std::shared_ptr<KzVipGiftItem>> vip_gift_array_;
    std::shared_ptr<KzSprite> gift_selected_bg_;
    std::map<int, std::shared_ptr<KzVipPage>> pages_;
    // The number of the next-level line; nothing at the top level.
    std::shared_ptr<KzLabelTTF> next_need_ttf_;

private:
    void config_view(KzVipController& controller);
    void build_page(int page);
    void touch_gift(double x, double y);
};
