/*
 * Lays out a fixed costume window around the screen centre: background, buttons, labels and one
 * figure. The constructor only sets the size and touch handler and hands config_view to the load
 * task in load_, whose finish callback clears it. Offsets are scaled by g_res, and button presses
 * look the controller up when they happen.
 */
#include "src/legacy/Dress/KzDressView.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Dress/KzDressController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayer.hpp"

KzDressView::KzDressView() {
    name_ = "KzDressView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    // The handler answers true for every point, inside the frame or not.
    register_touch_func([](double, double) { return true; });
    engine::log("[KzDressView] loading view");
    load_ = std::make_unique<KzLoadDelay>(
        [this](KzLoadDelay&) -> KzLoadDelay::Body {
            // The build has no suspension point; the co_return below is what makes this lambda the
            // coroutine that Body calls for.
            config_view();
            co_return;
        },
        [this] {
            // From here load_ is null, which is why the close button tests it before stopping it.
            load_.reset();
            engine::log("[KzDressView] loading view finished");
        });
}

KzDressView::~KzDressView() = default;

void KzDressView::config_view() {
    const auto c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(c.x, c.y);
    add_child(bg);
    // The close callback captures a bare this, so it checks this token before it touches a member.
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (alive.expired()) return;
            if (load_) load_->stop();
            close();
        },
        TOUCH_LAYER_VIEW - 1);
    // 20 units in from the top right corner: at 700 x 500 that is 330 right of and 230 above the
    // centre, times g_res.
    close_button_->set_position(c.x + width_ / 2 - 20 * g_res, c.y + height_ / 2 - 20 * g_res);
    if (close_button_->core()) close_button_->core()->setName("dress_close");
    add_child(close_button_, 100);
    const double bottom = c.y - height_ / 2;
    // Takes the controller method to run on a press; with no controller in the session the press
    // does nothing.
    auto button = [&](const char* text, double x, void (KzDressController::*act)()) {
        auto b = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [act] {
                if (auto controller = kz_dress_controller()) (controller.get()->*act)();
            },
            TOUCH_LAYER_VIEW, std::string(text), 24.0);
        b->set_position(x, bottom + 90 * g_res);
        add_child(b, 10);
    };
    button("兑换", c.x - 60 * g_res, &KzDressController::dress_up);
    button("升星", c.x + 200 * g_res, &KzDressController::dress_take_off);

    // Labels go in at order 5, under the buttons at 10, the figure at 20 and the close button at
    // 100.
    auto label = [this](const std::string& text, double size, double x, double y) {
        auto l = std::make_shared<KzLabelTTF>(text, "Arial", size);
        l->set_position(x, y);
        add_child(l, 5);
    };
    const double top = c.y + height_ / 2;
    label("套装", 28, c.x + 70 * g_res, top - 45 * g_res);
    label("1星", 22, c.x + 10 * g_res, top - 95 * g_res);
    label("2星", 22, c.x + 200 * g_res, top - 95 * g_res);
    const char* rows[] = {"血量:", "物攻:", "技攻:", "物防:", "技防:"};
    for (int i = 0; i < 5; ++i) {
        // The first row is 135 units below the top edge and the fifth 135 + 4 x 36 = 279.
        const double y = top - (135 + i * 36) * g_res;
        label(rows[i], 20, c.x - 70 * g_res, y);
        label("99999", 20, c.x + 10 * g_res, y);
        label("99999", 20, c.x + 200 * g_res, y);
    }
    label("（时装碎片:1/3）", 17, c.x - 60 * g_res, bottom + 45 * g_res);
    label("（一星时装72小时内后消失\n     升为2星后可永久存在）", 15, c.x + 200 * g_res, bottom + 38 * g_res);

    auto model = std::make_shared<KzPlayerModel>();
    const auto* row = propMonPartner().get(10);
    // Without a row for combatant 10 the figure falls back to resource 1; the same number also
    // serves as its job.
    const int res = row ? static_cast<int>(row->ResId) : 1;
    model->sn_ = 10;
    model->res_id_ = res;
    model->set_job(res);
    model->player_name_ = "";
    // If no figure can be made, the window stands without one.
    if (auto figure = KzPlayer::create(10, model)) {
        // A single space blanks the name label, and the shadow is taken off as well.
        if (figure->name_ttf_) figure->name_ttf_->set_string(std::string(" "));
        if (figure->uishadow_) figure->uishadow_->remove_from_parent();
        figure->set_position(c.x - 220 * g_res, c.y - 120 * g_res);
        add_child(figure, 20);
    }
}

static KzModuleRegistrar registrar("legacy.Dress.KzDressView", [] { return std::any{}; });
