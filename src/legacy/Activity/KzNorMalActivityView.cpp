/*
 * Builds the hub from the mode table: a frame with a button for each row, and beside it a page
 * that is rebuilt whenever a row is chosen. create() makes the frame first and then selects row 1,
 * because the page code uses the buttons and the marker that the frame build hands over. Row
 * numbers count from 1 and become table indexes only at the lookup. Entering compares the player's
 * level with the row's gate, then closes the hub and runs the row's callback. Closing also takes
 * the hub's sheet and picture out of the engine caches.
 */
#include "src/legacy/Activity/KzNorMalActivityView.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzActivityFrame.hpp"
#include "src/legacy/Activity/KzNorMalActivityConfig.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

using activity_ui::fit;
using activity_ui::text;

// Sizes before scaling: the page code multiplies its own by g_res, while the frame options receive
// column width and row step unscaled. Across the hub, 25 + 200 + 20 + 620 = 865 of the 900 wide
// view, which leaves 35 to the right of the page.
constexpr double kColumnWidth = 200;
constexpr double kRowStep = 90;
constexpr double kPageWidth = 620;
constexpr double kDividerHeight = 3, kDividerEnd = 14;

// A dark line with an end piece on either side, centred on (x, y), `width` long.
void add_divider(KzNode& page, double x, double y, double width) {
    auto line = std::make_shared<KzSprite>();
    line->set_sprite_from_frame_name("activity_divider");
    // The scales are target size over picture size, so a missing or zero size must skip them to
    // avoid dividing by zero. At g_res 1 a picture 6 high gets a vertical scale of 3 / 6 = 0.5.
    if (const auto size = line->get_content_size(); size && size->width > 0 && size->height > 0) {
        line->set_scaleX(width / size->width);
        line->set_scaleY(kDividerHeight * g_res / size->height);
    }
    line->set_position(x, y);
    page.add_child(line, 1);
    for (const double side : {-1.0, 1.0}) {
        auto end = std::make_shared<KzSprite>();
        end->set_sprite_from_frame_name("activity_divider_end");
        fit(*end, kDividerEnd * g_res, kDividerEnd * g_res);
        // One picture serves both ends; the right one is mirrored.
        if (side > 0) end->set_flipX(true);
        end->set_position(x + side * width / 2, y);
        page.add_child(end, 2);
    }
}

}  // namespace

std::shared_ptr<KzNorMalActivityView> KzNorMalActivityView::create() {
    // The constructor is private, so make_shared cannot reach it.
    auto view = std::shared_ptr<KzNorMalActivityView>(new KzNorMalActivityView());
    view->configUI_frame();
    view->config_enter(1);
    return view;
}

KzNorMalActivityView::KzNorMalActivityView() {
    name_ = "KzNorMalActivityView";
    // Set before any building, because config_enter measures every position from these two.
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
}

void KzNorMalActivityView::configUI_frame() {
    activity_ui::FrameOptions options;
    options.title = "活动";
    options.close_name = "activity_close";
    options.on_close = [] {
        if (auto controller = kz_activity_controller()) controller->close_normalactivtiy_view();
    };
    options.column_width = kColumnWidth;
    options.row_step = kRowStep;
    // Buttons are added in table order, and config_enter relies on it: the button of row n is
    // row_buttons_[n - 1].
    for (const auto& row : KzNorMalActivityConfig::rows()) options.buttons.emplace_back(row.Name, row.Id);
    options.on_select = [this](int row) { config_enter(row); };
    options.marker_frame = "activity_selected";
    auto frame = activity_ui::build_frame(*this, options);
    close_button_ = frame.close_button;
    row_buttons_ = std::move(frame.buttons);
    select_bg_ = frame.marker;
}

// A row outside 1 to the table's size returns before anything changes, so the page on show stays.
// Otherwise the old page goes as one layer and a new one is filled, which leaves nothing of the
// former row behind.
void KzNorMalActivityView::config_enter(int row) {
    const auto& rows = KzNorMalActivityConfig::rows();
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const auto& r = rows[row - 1];
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const auto alive = life_token();
    cur_row_ = row;
    if (activity_layer_) activity_layer_->remove_from_parent();
    // The old button belonged to the page just removed; dropping the reference keeps the field
    // from naming a button that is no longer shown.
    enter_button_.reset();
    activity_layer_ = std::make_shared<KzLayer>();
    add_child(activity_layer_, 20);
    auto& page = *activity_layer_;

    // At g_res 1 the page's left edge lies at -450 + 25 + 200 + 20 = -205 from the centre, and its
    // middle at -205 + 310 = 105.
    const double page_left = c.x - width_ / 2 + (25 + kColumnWidth + 20) * res;
    const double page_x = page_left + kPageWidth / 2 * res;
    // y is a cursor that moves down the page, each block being placed at it before it is lowered.
    // At g_res 1, measured from the centre: picture top 215, description top 35, divider -75,
    // rewards -105, divider -140, level -170. The enter button is placed from the bottom edge
    // instead, at -230.
    double y = c.y + height_ / 2 - 65 * res;

    auto logo = std::make_shared<KzSprite>();
    logo->set_sprite_from_frame_name(r.Logobg);
    fit(*logo, kPageWidth * res, 170 * res);
    logo->set_anchor_point(0.5, 1);
    logo->set_position(page_x, y);
    page.add_child(logo, 1);
    y -= 180 * res;

    auto desc_bg = std::make_shared<KzScale9Sprite>("activity_desc_bg", LegacyRect{10, 10, 10, 10});
    desc_bg->set_content_size(kPageWidth * res, 90 * res);
    desc_bg->set_anchor_point(0.5, 1);
    desc_bg->set_position(page_x, y);
    page.add_child(desc_bg, 1);
    // The text box is 15 narrower than its background on either side. It starts 8 below the top
    // and is 80 high, so 2 of the 90 remain underneath.
    auto desc = std::make_shared<KzLabelTTF>(r.descMsg, "Arial", 20.0,
                                             LegacySize{(kPageWidth - 30) * res, 80 * res}, 0, 0);
    desc->set_anchor_point(0.5, 1);
    desc->set_position(page_x, y - 8 * res);
    page.add_child(desc, 2);
    y -= 110 * res;

    add_divider(page, page_x, y, (kPageWidth - 40) * res);
    y -= 30 * res;
    auto reward_caption = text("副本奖励", 22, page_left + 20 * res, y);
    reward_caption->set_color(KzColor::create(KzColor::TITLE));
    page.add_child(reward_caption, 2);
    page.add_child(text(r.RewStr, 20, page_left + 130 * res, y), 2);
    y -= 35 * res;

    add_divider(page, page_x, y, (kPageWidth - 40) * res);
    y -= 30 * res;
    auto level_caption = text("进入等级", 22, page_left + 20 * res, y);
    level_caption->set_color(KzColor::create(KzColor::TITLE));
    page.add_child(level_caption, 2);
    page.add_child(text(r.LevelStr, 20, page_left + 130 * res, y), 2);

    // The handler holds a raw this, so it tests the life token first and does nothing once the
    // view is gone.
    enter_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive, row] {
            if (!alive.expired()) enter(row);
        },
        TOUCH_LAYER_VIEW, std::string("进入"), 24.0);
    enter_button_->set_position(page_x, c.y - height_ / 2 + 50 * res);
    if (enter_button_->core()) enter_button_->core()->setName("activity_enter");
    page.add_child(enter_button_, 5);

    // A row without a button leaves the marker where it was.
    if (const auto& button = row_buttons_[row - 1]) {
        const auto at = button->get_point_position();
        select_bg_->set_position(at.x, at.y);
    }
}

void KzNorMalActivityView::enter(int row) {
    const auto& rows = KzNorMalActivityConfig::rows();
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    const auto& r = rows[row - 1];
    auto owner = kz_owner_model();
    // Without an owner model or a known level the player counts as level 0, so any gate above 0
    // stays shut. With a gate of 30, level 29 gets the message and level 30 goes in.
    const int64_t level = owner ? owner->get_level().value_or(0) : 0;
    if (level < r.gate_level) {
        show_floating_message(std::to_string(r.gate_level) + "级开启" + r.Name);
        return;
    }
    // The row's target may open a window of its own: the hub goes first.
    auto keep = std::static_pointer_cast<KzNorMalActivityView>(self());
    // keep holds the view until this method returns, since closing may release the other
    // references to it. r refers to the table and not to the view, so its callback can still be
    // used afterwards.
    if (auto controller = kz_activity_controller())
        controller->close_normalactivtiy_view();
    else
        close();
    if (r.EnterCallback) r.EnterCallback();
}

// The base close runs before the cache entries are removed, so the hub is closed by the time its
// frames and texture are dropped. keep holds the object through all three steps.
void KzNorMalActivityView::close() {
    auto keep = self();
    KzLayerView::close();
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(RESOURCE_PATH) +
                                                                    KzActivityController::HUB_SHEET);
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) +
                                                         KzActivityController::HUB_PICTURE);
}

static KzModuleRegistrar registrar("legacy.Activity.KzNorMalActivityView", [] { return std::any{}; });
