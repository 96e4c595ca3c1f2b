#pragma once
// The partner recruiting window: the partners the server offers for recruiting, four to a
// page, with page buttons, a selection marker and the button "招募". It reads the offered list
// once, when it is built; with an empty list "招募" is disabled.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzLayerMask;
class KzSprite;
class KzSpriteButton;

class KzInviteView : public KzLayerView {
public:
    static constexpr int PER_PAGE = 4;

    KzInviteView();

    void config_view();
    void show_info();
    void add_invite_partner();
    bool touch_begin(double, double) { return true; }
    void touch_end(double, double) {}
    // The page of list position i (from 1) is built on first show.
    void build_page(int page);
    void choose(int position);
    void invite();

    std::vector<int> invite_partner_list_;
    std::map<int, std::shared_ptr<KzSpriteButton>> btn_array_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    std::shared_ptr<KzSprite> choosed_;
    std::optional<int> chosed_partner_;
    std::shared_ptr<KzButton> invite_btn_;
};
