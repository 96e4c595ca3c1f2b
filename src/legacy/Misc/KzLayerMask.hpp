#pragma once
// The game layer's scrolling list and pager: a clipped view holding a content layer that
// the player drags across, up and down, or page by page. The content layer's position is
// the scroll position; items are children of it (or of a container inside it) placed in
// the mask's own space while the layer is at (0, 0).
//
// A touch that starts inside the view is claimed. At its release the item under the
// finger gets do_callback when the travel between touch-down and release along the scroll
// axis is under 10 points; then, when dragging is on, the content springs back to an end,
// glides on after a swipe or turns to a page. Motions are timed moves of the content layer
// and are never stopped by a later touch.
//
// Items answer is_in_pos (every KzNode does) and may implement KzListItem for the rest.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzScrollView.hpp"

class KzButton;
class KzLayer;
class KzLayerColor;

class KzLayerMask : public KzScrollView {
public:
    // The processor-time clock in seconds that times a swipe; tests replace it.
    static std::function<double()>& clock();

    // color: the background (r, g, b, a 0..255).
    KzLayerMask(double width, double height, const LegacyColor& color,
                std::optional<int> priority = std::nullopt);

    void set_enable_touch(bool flag);
    // An absent argument keeps the current mode; a length counts only when larger than
    // the view (across or up) or, for pages, as the page count.
    void set_move_type(bool move_enable, std::optional<int> move_type = std::nullopt,
                       std::optional<int> bench_mark = std::nullopt,
                       std::optional<double> length = std::nullopt);

    virtual bool on_touch_begin(double x, double y);
    virtual void on_touch_move(double x, double y);
    virtual void on_touch_end(double x, double y);

    void add_mask_child(const std::shared_ptr<KzNode>& child);
    void remove_mask_child(const std::shared_ptr<KzNode>& child);
    void add_layer_object(const std::shared_ptr<KzNode>& object, std::optional<int> order = std::nullopt);
    void remove_layer_object(const std::shared_ptr<KzNode>& object);
    void add_array_object(const std::shared_ptr<KzNode>& object);
    void remove_array_object(const std::shared_ptr<KzNode>& object);

    void set_off_set(double value) { off_set_ = value; }
    double get_off_set() const { return off_set_; }

    // Page functions get the page number (from 1).
    void set_page_func(std::function<void(int page)> create_func, std::function<void(int page)> change_func);
    void add_page(int page);
    void change_page(int page);
    void set_current_page(int page);
    void next_or_pre_page(int step);
    void next_page();
    void pre_page();
    // A page button of the pane, the picture "frameui_nextpage" (turned by 180 degrees for the
    // next page): a tap turns the pane one page within its pages while the pane exists.
    static std::shared_ptr<KzButton> make_page_button(const std::shared_ptr<KzLayerMask>& mask, bool next,
                                                      int priority);

    // ---- fields ----
    LegacyColor color_;
    std::shared_ptr<KzLayerColor> bg_;
    std::shared_ptr<KzLayer> layer_;
    double length_width_ = 0;
    double length_height_ = 0;
    int orient_ = MOVE_ORIENT_HORI;
    bool move_enable_ = true;
    int bench_mark_ = BENCH_MARK_LEFT;
    double off_set_ = 0;
    std::vector<std::shared_ptr<KzNode>> button_array_;
    std::optional<int> page_num_;
    std::optional<int> page_index_;
    std::optional<std::set<int>> page_array_;
    std::function<void(int)> page_create_func_;
    std::function<void(int)> page_change_func_;

    // The touch in progress; empty outside one.
    std::optional<double> begin_time_;
    std::optional<LegacyPoint> begin_point_;
    std::optional<LegacyPoint> move_point_;
    double disx_ = 0;
    double disy_ = 0;
    std::shared_ptr<KzNode> touch_button_;

protected:
    bool offer_enable_touch(bool flag) override;

private:
    void release_horizontal(double x);
    void release_vertical(double y);
    void release_page(double x);
    // Four moves of the content layer to the points (0.025, 0.05, 0.075 and 0.1 s).
    void move_to_in_four(const LegacyPoint (&points)[4]);
    void move_by_in_four(double dx, double dy);
    void page_glide(int target);
};
