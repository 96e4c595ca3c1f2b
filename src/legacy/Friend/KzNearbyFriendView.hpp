#pragma once
// The "附近玩家" tab: the nearby players eight to a page (two columns of four) on a paged
// pane, each with portrait, name, level and, unless a friend when the row was made, an
// add-friend button. Pages are built when first shown.
#include <map>
#include <memory>
#include <vector>

#include "src/legacy/Friend/KzNearbyFriendController.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLayerMask;
class KzSprite;

inline constexpr int PAGE_FRIEND_NUM = 8;

class KzNearbyFriendView : public KzLayer {
public:
    static constexpr double PANE_WIDTH = 750;
    static constexpr double PANE_HEIGHT = 420;

    KzNearbyFriendView();

    void set_friends_info(std::vector<KzNearbyRow> rows);
    void add_friends_info(const KzNearbyRow& row);
    void became_friend(uint32_t pid);
    // False when the page met the end of the rows.
    bool load_page(int page);
    // The rows divided by eight, rounded down, plus one.
    static int page_count(size_t rows) { return static_cast<int>(rows / PAGE_FRIEND_NUM) + 1; }

    // A built row panel and its add button (none for a friend).
    struct Panel {
        std::shared_ptr<KzNode> layer;
        std::shared_ptr<KzButton> add_btn_;
    };

    std::vector<KzNearbyRow> info_list_;
    std::shared_ptr<KzLayerMask> mask_;
    std::map<size_t, Panel> friend_layer_list_;
    int page_num_ = 1;
    std::shared_ptr<KzSprite> select_bg_;
};
