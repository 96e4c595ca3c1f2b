/*
 * Scrolls queued announcements across the top of the screen in passes. run_pass fetches the
 * owner's entries, builds a fresh row of labels and starts a move whose last step calls run_pass
 * again, so the banner drives itself until the queue is empty or the owner is gone. The owner is
 * held weakly and locked anew for each pass.
 */
#include "src/legacy/GameChat/KzRollAnnountView.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/GameChat/KzChatController.hpp"
#include "src/legacy/Layer/KzLayerColor.hpp"
#include "src/legacy/Misc/KzClippingNode.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

constexpr int kHeaderColor = 2;
constexpr int kTextColor = 1;

// A label that reports no size counts as 0 wide, so the next one follows after the gap alone.
double label_width(const KzLabelTTF& label) {
    auto size = label.get_content_size();
    return size ? size->width : 0;
}

std::shared_ptr<KzLabelTTF> make_label(const std::string& text, int color_id) {
    auto label = std::make_shared<KzLabelTTF>(text, "Arial", KzRollAnnountView::FONT_SIZE);
    // Anchored at the middle of its left edge, so x in run_pass is where the label begins and
    // adding its width gives where it ends.
    label->set_anchor_point(0, 0.5);
    label->set_color(KzColor::create(color_id));
    return label;
}

}  // namespace

KzRollAnnountView::KzRollAnnountView(std::weak_ptr<KzChatController> owner) : owner_(std::move(owner)) {
    name_ = "KzRollAnnountView";
    if (core_) core_->setName("roll_announce");
    const double screen_width = g_winSize.width;
    // On a screen 960 wide the strip is 970 wide and rows start at 980, outside the clipped area.
    width_ = screen_width + 20;
    set_enable_touch(false);
    set_position(g_pos_leftTop.x, g_pos_leftTop.y - TOP_OFFSET);

    strip_ = std::make_shared<KzClippingNode>(screen_width + 10, HEIGHT);
    add_child(strip_);
    background_ = std::make_shared<KzLayerColor>(LegacyColor{0, 0, 0, 50}, screen_width + 10, HEIGHT);
    strip_->add_child(background_);
}

void KzRollAnnountView::run_pass() {
    // Removing the banner below may drop the owner's hold; this one lasts to the return.
    const auto keep = self();
    auto owner = owner_.lock();
    if (!owner) {
        // The login session that made the banner has ended.
        if (!is_removed()) remove_from_parent();
        return;
    }
    auto entries = owner->get_announce_msg();
    if (entries.empty()) {
        owner->remove_announce_view();
        return;
    }

    // The row of the previous pass is still in the strip; left there, old rows would pile up.
    if (row_) row_->remove_from_parent();
    row_ = std::make_shared<KzNode>();
    row_->core_ = engine::Node::create();
    strip_->add_child(row_, 1);

    double x = width_;
    for (const auto& entry : entries) {
        // A missing header becomes a single space, so the entry keeps the same header and text
        // layout.
        auto header = make_label(entry.header_.value_or(" "), kHeaderColor);
        header->set_position(x, HEIGHT / 2);
        row_->add_child(header);
        x += label_width(*header) + HEADER_GAP;
        auto text = make_label(entry.msg_, kTextColor);
        text->set_position(x, HEIGHT / 2);
        row_->add_child(text);
        x += label_width(*text) + ENTRY_GAP;
    }
    // x started at width_, so the length covers the lead-in too and the move carries the row's end
    // to the left edge. With a start of 980, a header 60 wide and a text 200 wide it is 980 + 60 +
    // 5 + 200 + 20 = 1265, about 6 seconds at SPEED.
    pass_length_ = x;

    const auto alive = life_token();
    row_->run_action(engine::Sequence::create({engine::MoveBy::create(pass_length_ / SPEED, -pass_length_, 0),
                                               engine::CallFunction::create([this, alive] {
                                                   // A banner taken down during the move must not start
                                                   // another pass.
                                                   if (!alive.expired() && !is_removed()) run_pass();
                                               })}));
}

namespace {
const KzModuleRegistrar reg_view("legacy.GameChat.KzRollAnnountView", [] { return std::any{}; });
}  // namespace
