/*
 * Builds the whole sheet in its constructor: the background and panel, then the partner page and
 * the attribute page, with a close button and a single tab above them. Both pages show the front
 * entry of partner_array_. Sizes and offsets are design units multiplied by g_res and measured
 * from g_pos_center.
 */
#include "src/legacy/Figure/KzOtherFigureView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Figure/KzFigureView.hpp"
#include "src/legacy/Figure/KzOtherAtrrView.hpp"
#include "src/legacy/Figure/KzOtherPartnerView.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzOtherFigureView::KzOtherFigureView(std::shared_ptr<KzPlayerModel> player_model,
                                     std::vector<std::shared_ptr<KzPlayerModel>> partner_array)
    : player_model_(std::move(player_model)), partner_array_(std::move(partner_array)) {
    name_ = "KzOtherFigureView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
    const auto c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    const double px = c.x + width_ / 2 - (KzFigureView::PANEL_WIDTH + 40) * g_res;
    // The panel's bottom lies 526 / 2 - 40 = 223 units below the centre; the attribute page is
    // placed at this same corner further down.
    const double py = c.y - height_ / 2 + 40 * g_res;
    auto panel = KzUtil::create_bg2(KzFigureView::PANEL_WIDTH * g_res, KzFigureView::PANEL_HEIGHT * g_res);
    panel->set_anchor_point(0, 0);
    panel->set_position(px, py);
    add_child(panel);
    // The button's callback holds a plain `this`, so it asks the token whether the sheet still
    // exists before closing it.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    if (close_button_->core()) close_button_->core()->setName("other_figure_close");
    add_child(close_button_, 100);

    partner_layer_ = std::make_shared<KzOtherPartnerView>(player_model_, partner_array_);
    add_child(partner_layer_);
    // Without partner records the attribute page gets a null model, so it must be able to take
    // one.
    attr_layer_ =
        std::make_shared<KzOtherAtrrView>(partner_array_.empty() ? nullptr : partner_array_.front());
    attr_layer_->set_position(px, py);
    add_child(attr_layer_);

    // An empty text for the key falls back to the caption given here.
    const std::string caption =
        KzStr::text("FIGURE_ATTR_BTN").empty() ? "属性" : KzStr::text("FIGURE_ATTR_BTN");
    attr_btn_ = std::make_shared<KzSelectButton>(
        "plist", "frameui_tab_vertical_02", std::string("frameui_tab_vertical_01"), std::nullopt,
        std::function<void()>{}, TOUCH_LAYER_VIEW, caption, 20.0, LegacySize{28, 60});
    attr_btn_->set_position(px + (KzFigureView::PANEL_WIDTH + 22) * g_res, py + 340 * g_res);
    KzFigureView::turn_tab(*attr_btn_);
    // There is no second page to switch to, so the tab stays selected and disabled, and its
    // callback is empty.
    attr_btn_->set_select_status(true);
    attr_btn_->set_enable(false);
    add_child(attr_btn_, 50);
}

static KzModuleRegistrar registrar("legacy.Figure.KzOtherFigureView", [] { return std::any{}; });
