/*
 * Runs what the stage choosers have in common: paging, marking a stage, refusing locked ones and
 * keeping the power label current. A chooser fills stage_list_ and then calls add_pager, which
 * creates mask_layer_ and choosed_ and passes page turns to the chooser's own add_page. Buttons
 * are looked up in enter_stage_button_ by stage id, so point_at and move_choosed need the pager to
 * exist first. Callbacks that use the window carry a life token and do nothing once it is gone;
 * close also drops the power listener.
 */
#include "src/legacy/Copy/KzCopyChooser.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

// The frame and the hand lie over the stage buttons.
constexpr int kOverButtons = 999;

std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}

}  // namespace

std::optional<KzPropStageCloseRow> propStageCloseDefine;

// Keeps a copy of the row, not a pointer into the table. Without a row 1 the optional is emptied,
// even if it held a row before.
void define_stage_close() {
    const KzPropStageCloseRow* row = propStageClose().get(1);
    propStageCloseDefine = row ? std::optional<KzPropStageCloseRow>(*row) : std::nullopt;
}

KzCopyChooser::KzCopyChooser(const std::string& name, int view_type, double width, double height)
    : copy_view_type_(view_type) {
    name_ = name;
    width_ = width;
    height_ = height;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
        player_model_ = players->get_player_owner_model();
    // Nothing under the chooser takes a touch while it is open.
    register_touch_func([](double, double) { return true; });
}

// Pages count from 1. With 8 entries and 6 a page, page 2 starts at index 6 and gives {6, 7}; a
// page past the end gives an empty list.
std::vector<size_t> KzCopyChooser::entries_of_page(size_t list_size, int page, size_t page_size) {
    std::vector<size_t> out;
    for (size_t i = static_cast<size_t>(page - 1) * page_size; i < list_size && out.size() < page_size; ++i)
        out.push_back(i);
    return out;
}

// The power is not capped at the shown maximum: 230 reads "230/200".
std::string KzCopyChooser::power_text(int power) {
    return std::to_string(power) + "/" + std::to_string(POWER_SHOWN_MAX);
}

void KzCopyChooser::add_pager(double w, double h, double dy, int page_size, std::shared_ptr<KzSprite> frame) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // A second call replaces the pager. The button map is emptied with it, so no lookup finds a
    // button of the old pager.
    if (mask_layer_) mask_layer_->remove_from_parent();
    enter_stage_button_.clear();
    mask_layer_ = std::make_shared<KzLayerMask>(w, h, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW);
    mask_layer_->set_position(c.x - w / 2, c.y - h / 2 + dy);
    // Rounds up so that a part-filled last page counts: 13 stages at 6 a page give (13 + 5) / 6 =
    // 3. An empty list gives 0, and then no page is brought up below.
    const int pages = static_cast<int>((stage_list_.size() + page_size - 1) / page_size);
    mask_layer_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, pages);
    const auto alive = life_token();
    // Set before the first set_current_page, so that page 1 reaches add_page as well.
    mask_layer_->set_page_func(
        [this, alive](int page) {
            if (!alive.expired()) add_page(page);
        },
        {});
    add_child(mask_layer_);
    choosed_ = std::move(frame);
    choosed_->set_anchor_point(0.5, 0.5);
    choosed_->set_position(-10000, -10000);
    mask_layer_->add_layer_object(choosed_, kOverButtons);
    if (pages > 0) mask_layer_->set_current_page(1);

    for (int side : {-1, 1}) {
        auto arrow = std::make_shared<KzButton>(
            "plist", "frameui_nextpage",
            [this, alive, side] {
                // mask_layer_ is read at the tap, not captured, so an arrow turns the pager that
                // is current then.
                if (alive.expired() || !mask_layer_) return;
                if (side < 0)
                    mask_layer_->pre_page();
                else
                    mask_layer_->next_page();
            },
            TOUCH_LAYER_VIEW - 1);
        // One picture serves both sides; the right arrow is the left one turned half round.
        if (side > 0) arrow->set_rotation(180);
        arrow->set_position(c.x + side * (width_ / 2 - 35 * res), c.y + dy);
        add_child(arrow);
    }
}

void KzCopyChooser::move_choosed(const KzSpriteButton& button) {
    choosed_->set_position(button.get_point_positionX(), button.get_point_positionY());
    const auto frame = choosed_->get_content_size(), under = button.get_content_size();
    if (frame && under && frame->width > 0 && frame->height > 0) {
        // Scales the frame to the button's scaled size plus 8 units (times g_res) on each side. A
        // button 100 wide at scale 1 and a frame 58 wide give (100 + 16) / 58 = 2. Without a
        // usable size the old scale stays, as the division needs a width and height above 0.
        choosed_->set_scaleX((under->width * button.get_scale() + 16 * g_res) / frame->width);
        choosed_->set_scaleY((under->height * button.get_scale() + 16 * g_res) / frame->height);
    }
    choosed_->set_opacity(110);
}

void KzCopyChooser::point_at(size_t i, int page_size) {
    // Index 7 at 6 a page is on page 7 / 6 + 1 = 2. The page comes up before the lookup below,
    // because at() throws for a stage that has no button in the map.
    mask_layer_->set_current_page(static_cast<int>(i / page_size) + 1);
    const auto& button = enter_stage_button_.at(stage_list_[i].stage_id_);
    move_choosed(*button);
    guidesprite_ = std::make_shared<KzSprite>();
    guidesprite_->set_sprite_from_frame_name("frameui_guide_hand");
    guidesprite_->set_anchor_point(0, 1);
    guidesprite_->set_position(button->get_point_positionX(), button->get_point_positionY());
    mask_layer_->add_layer_object(guidesprite_, kOverButtons);
    guidesprite_->run_action(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.05, 0.95), engine::ScaleTo::create(0.125, 1.0)})));
}

bool KzCopyChooser::take_choice(const KzStageRecord& stage) {
    // Checked before anything moves, so a refused tap leaves the frame and the guide hand where
    // they were.
    if (!stage.open_flag_) {
        if (auto layers = kz_layer_mng()) layers->show_message("此副本还未开启！");
        return false;
    }
    // A stage without a button in the map is still accepted; the frame then just stays put.
    if (auto it = enter_stage_button_.find(stage.stage_id_); it != enter_stage_button_.end())
        move_choosed(*it->second);
    if (guidesprite_) {
        guidesprite_->remove_from_parent();
        guidesprite_.reset();
    }
    return true;
}

void KzCopyChooser::follow_power() {
    auto d = dispacher();
    if (!d) return;
    const auto alive = life_token();
    // The returned id is the only handle for removing the listener, and close() needs it.
    // power_ttf_ must be set before a power change arrives, since the callback uses it unchecked.
    power_dispach_ = d->registe_dispacher(KzAttrCode::POWER, [this, alive](int power) {
        if (!alive.expired()) power_ttf_->set_string(power_text(power));
    });
}

std::shared_ptr<KzLabelTTF> KzCopyChooser::pager_label(const std::string& text, double size,
                                                      const LegacyPoint& at, int color) {
    auto l = std::make_shared<KzLabelTTF>(text, "Arial", size);
    l->set_point_position(at);
    l->set_color(KzColor::create(color));
    return l;
}

void KzCopyChooser::close() {
    auto keep = self();  // the layer's close may drop the last reference to this window
    KzLayerView::close();
    if (power_dispach_) {
        if (auto d = dispacher()) d->delete_dispacher(KzAttrCode::POWER, *power_dispach_);
        // Emptied so that a second close does not delete the listener again.
        power_dispach_.reset();
    }
}
