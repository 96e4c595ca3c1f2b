#include "src/legacy/Activity/KzNorMalActivityView.hpp"

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Activity/KzActivityController.hpp"
#include "src/legacy/Activity/KzNorMalActivityConfig.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzResourceUtil.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr double kTextSize = 20;
}  // namespace

std::shared_ptr<KzNorMalActivityView> KzNorMalActivityView::create() {
    auto view = std::shared_ptr<KzNorMalActivityView>(new KzNorMalActivityView());
    view->build();
    return view;
}

KzNorMalActivityView::KzNorMalActivityView() {
    name_ = "KzNorMalActivityView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
}

void KzNorMalActivityView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2, bottom = c.y - height_ / 2;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    auto column = KzUtil::create_bg2((TAB_COLUMN - 20) * res, height_ - 40 * res);
    column->set_position(left + TAB_COLUMN / 2 * res, c.y);
    add_child(column);

    const auto alive = life_token();
    select_bg_ = std::make_shared<KzSprite>();
    select_bg_->set_sprite_from_frame_name("activity_selected");
    add_child(select_bg_, 1);
    const auto& rows = KzNorMalActivityConfig();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i + 1);
        auto button = std::make_shared<KzButton>(
            "plist", "activit_changebtn",
            [this, alive, row] {
                if (!alive.expired()) config_enter(row);
            },
            TOUCH_LAYER_VIEW - 1, rows[i].Name, kTextSize * res);
        button->set_position(left + TAB_COLUMN / 2 * res, bottom + height_ - (80 + 80 * static_cast<double>(i)) * res);
        if (button->core_) button->core_->setName(rows[i].Id);
        add_child(button, 2);
        row_buttons_[rows[i].Id] = button;
    }
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [] {
            if (auto c = kz_activity_controller()) c->close_normalactivtiy_view();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("activity_close");
    add_child(close_button_, 9999);
    config_enter(1);
}

void KzNorMalActivityView::config_enter(int index) {
    const auto& rows = KzNorMalActivityConfig();
    if (index < 1 || index > static_cast<int>(rows.size())) return;
    const KzNorMalActivityRow& row = rows[static_cast<size_t>(index - 1)];
    selected_ = index;
    if (auto page = std::move(activity_layer_)) page->remove_from_parent();
    activity_layer_ = std::make_shared<KzNode>();
    activity_layer_->set_core(engine::Node::create());
    add_child(activity_layer_, 3);
    if (auto b = row_buttons_[row.Id])
        if (const auto p = b->get_position()) select_bg_->set_position(p->first, p->second);

    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double page_left = c.x - width_ / 2 + (TAB_COLUMN + 20) * res;
    const double page_width = width_ - (TAB_COLUMN + 40) * res;
    double y = c.y + height_ / 2 - 70 * res;
    auto& page = *activity_layer_;
    page.add_sprite(row.Logobg, {page_left + page_width / 2, y}, std::make_pair(0.5, 0.5));
    y -= 70 * res;
    auto box = KzUtil::create_bg2(page_width, 100 * res);
    box->set_position(page_left + page_width / 2, y - 40 * res);
    page.add_child(box);
    page.add_label_ttf(row.descMsg, kTextSize * res, {page_left + 10 * res, y}, KzColor::NORMAL,
                       std::make_pair(0.0, 1.0), LegacySize{page_width - 20 * res, 90 * res});
    y -= 120 * res;
    const std::pair<const char*, const std::string*> lines[] = {{"副本奖励", &row.RewStr}, {"进入等级", &row.LevelStr}};
    for (const auto& [caption, value] : lines) {
        if (page.core_)
            KzResourceUtil::config_frame_by_three_part_1(*page.core_, KzResourceName::DARK_LINE, page_width, 8 * res,
                                                         {static_cast<float>(page_left + page_width / 2),
                                                          static_cast<float>(y + 18 * res)});
        page.add_label_ttf(caption, kTextSize * res, {page_left, y}, KzColor::TITLE, std::make_pair(0.0, 0.5));
        page.add_label_ttf(*value, kTextSize * res, {page_left + 110 * res, y}, KzColor::GREEN,
                           std::make_pair(0.0, 0.5));
        y -= 44 * res;
    }
    enter_button_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton", [index] { enter(index); }, TOUCH_LAYER_VIEW - 1, std::string("进入"),
        kTextSize * res);
    enter_button_->set_position(page_left + page_width / 2, c.y - height_ / 2 + 45 * res);
    if (enter_button_->core_) enter_button_->core_->setName("activity_enter");
    page.add_child(enter_button_);
}

void KzNorMalActivityView::enter(int index) {
    const auto& rows = KzNorMalActivityConfig();
    if (index < 1 || index > static_cast<int>(rows.size())) return;
    const KzNorMalActivityRow& row = rows[static_cast<size_t>(index - 1)];
    const int64_t gate = kz_open_value(row.gate);
    if (kz_own_level() < gate) {
        if (auto layers = kz_layer_mng()) layers->show_message(std::to_string(gate) + "级开启" + row.Name);
        return;
    }
    if (auto c = kz_activity_controller()) c->close_normalactivtiy_view();
    if (row.EnterCallback) row.EnterCallback();
}

void KzNorMalActivityView::close() {
    auto keep = self();
    KzLayerView::close();
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(RESOURCE_PATH) +
                                                                     KzActivityController::SHEET);
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) + KzActivityController::PICTURE);
}

static KzModuleRegistrar registrar("legacy.Activity.KzNorMalActivityView", [] { return std::any{}; });
