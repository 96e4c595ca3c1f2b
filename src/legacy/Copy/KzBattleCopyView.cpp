#include "src/legacy/Copy/KzBattleCopyView.hpp"

#include <cmath>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzAttrCode.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneSeams.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

namespace {

const utility::Trace log_copy("[KzBattleCopyView]");
constexpr double kNameSize = 20;
constexpr int kOverButtons = 999;
// The grid of a page: three columns, two rows, spaced across the pager.
constexpr int kColumns = 3;
constexpr double kCellWidth = 280, kCellHeight = 190;

std::shared_ptr<KzDispacher> dispacher() {
    return KzSession::get<KzDispacher>("KzDispacher");
}

std::string power_text(const std::shared_ptr<KzPlayerModel>& model) {
    return std::to_string(model ? model->get_power() : 0) + "/" +
           std::to_string(KzBattleCopyView::POWER_SHOWN_MAX);
}

std::shared_ptr<KzSprite> picture(const std::string& name) {
    auto s = std::make_shared<KzSprite>();
    s->set_sprite_from_file(std::string(RESOURCE_PATH) + "copypreview/" + name + ".png");
    s->set_anchor_point(0.5, 0.5);
    return s;
}

}  // namespace

std::shared_ptr<KzBattleCopyView> KzBattleCopyView::create() {
    auto view = std::shared_ptr<KzBattleCopyView>(new KzBattleCopyView());
    view->configUI_frame();
    view->set_attr_data();
    return view;
}

KzBattleCopyView::KzBattleCopyView() {
    name_ = "KzBattleCopyView";
    width_ = 950 * g_res;
    height_ = 530 * g_res;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
        player_model_ = players->get_player_owner_model();
    // Nothing under the chooser takes a touch while it is open.
    register_touch_func([](double, double) { return true; });
}

void KzBattleCopyView::configUI_frame() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_position(c.x, c.y);
    add_child(bg);
    auto inner = KzUtil::create_bg2(width_ - 40 * res, height_ - 110 * res);
    inner->set_position(c.x, c.y - 30 * res);
    add_child(inner);
    const auto alive = life_token();
    close_button_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            if (!alive.expired()) close();
        },
        TOUCH_LAYER_VIEW - 1);
    close_button_->set_position(c.x + width_ / 2 - 20 * res, c.y + height_ / 2 - 20 * res);
    if (close_button_->core_) close_button_->core_->setName("copy_view_close");
    add_child(close_button_, 9999);
}

void KzBattleCopyView::set_attr_data() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double y = c.y + height_ / 2 - 60 * res;
    const double x = c.x + 120 * res;
    add_label_ttf("体力: ", kNameSize * res, {x, y}, KzColor::TITLE, std::make_pair(1, 0.5));
    power_ttf_ = add_label_ttf(power_text(player_model_), kNameSize * res, {x, y}, KzColor::VALUE,
                               std::make_pair(0, 0.5));
    if (power_ttf_->core_) power_ttf_->core_->setName("copy_power");
    if (auto d = dispacher()) {
        const auto alive = life_token();
        power_dispach_ = d->registe_dispacher(KzAttrCode::POWER, [this, alive](int power) {
            if (alive.expired()) return;
            power_ttf_->set_string(std::to_string(power) + "/" + std::to_string(POWER_SHOWN_MAX));
        });
    }
    auto buy = std::make_shared<KzButton>(
        "plist", "frameui_square_btn",
        [] {
            if (auto vip = kz_vip_controller()) vip->open_buypower_view();
        },
        TOUCH_LAYER_VIEW - 1);
    buy->add_sprite("frameui_add_sprite", {0, 0}, std::make_pair(0.5, 0.5));
    buy->set_position(x + 150 * res, y);
    if (buy->core_) buy->core_->setName("copy_buy_power");
    add_child(buy);
    copy_view_type_ = NORMAL_COPY_VIEW;
}

void KzBattleCopyView::set_title(const std::string& text) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const LegacyPoint at{c.x - width_ / 2 + 150 * res, c.y + height_ / 2 - 60 * res};
    config_button_bg(*this, KzResourceName::BUTTONBG_1, 240 * res, 50 * res, at);
    auto title = add_label_ttf(text, 24 * res, at, KzColor::TITLE, std::make_pair(0.5, 0.5));
    if (title->core_) title->core_->setName("copy_title");
}

void KzBattleCopyView::set_normalcopy_title(int scene_id) {
    copy_view_type_ = NORMAL_COPY_VIEW;
    const auto* row = prop_scene_overview().get(scene_id);
    set_title(row ? row->name : "");
}

void KzBattleCopyView::set_elitecopy_title() {
    copy_view_type_ = ELITE_COPY_VIEW;
    set_title("精英副本");
}

void KzBattleCopyView::set_mwcopy_title() {
    copy_view_type_ = MW_COPY_VIEW;
    set_title("魔王副本");
}

std::vector<size_t> KzBattleCopyView::entries_of_page(size_t list_size, int page, size_t page_size) {
    std::vector<size_t> out;
    for (size_t i = static_cast<size_t>(page - 1) * page_size; i < list_size && out.size() < page_size; ++i)
        out.push_back(i);
    return out;
}

void KzBattleCopyView::set_stage_list(const KzStageList& stage_list) {
    stage_list_ = stage_list;
    add_enter();
    auto quests = kz_quest_controller();
    default_stage_id_ = quests ? quests->check_find_stage_id() : std::nullopt;
    if (default_stage_id_) set_default_stage();
    if (stage_list_.empty()) {
        const char* text = copy_view_type_ == ELITE_COPY_VIEW ? "暂时还没有精英副本开启哦！"
                           : copy_view_type_ == MW_COPY_VIEW  ? "暂时还没有魔王副本开启哦！"
                                                              : "暂时还没有副本开启哦！";
        empty_ttf_ = add_label_ttf(text, 24 * g_res, g_pos_center, KzColor::NORMAL, std::make_pair(0.5, 0.5));
    }
}

void KzBattleCopyView::add_enter() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    if (mask_layer_) mask_layer_->remove_from_parent();
    enter_stage_button_.clear();
    const double w = width_ - 120 * res, h = height_ - 130 * res;
    mask_layer_ = std::make_shared<KzLayerMask>(w, h, makeColor4(0, 0, 0, 0), TOUCH_LAYER_VIEW);
    mask_layer_->set_position(c.x - w / 2, c.y - h / 2 - 30 * res);
    const int pages = static_cast<int>((stage_list_.size() + PAGE_SIZE - 1) / PAGE_SIZE);
    mask_layer_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, pages);
    const auto alive = life_token();
    mask_layer_->set_page_func(
        [this, alive](int page) {
            if (!alive.expired()) add_page(page);
        },
        {});
    add_child(mask_layer_);

    choosed_ = std::make_shared<KzSprite>();
    choosed_->set_sprite_from_frame_name("copyscene_current");
    choosed_->set_anchor_point(0.5, 0.5);
    choosed_->set_position(-10000, -10000);
    mask_layer_->add_layer_object(choosed_, kOverButtons);
    if (pages > 0) mask_layer_->set_current_page(1);

    auto left = std::make_shared<KzButton>(
        "plist", "frameui_nextpage",
        [this, alive] {
            if (!alive.expired() && mask_layer_) mask_layer_->pre_page();
        },
        TOUCH_LAYER_VIEW - 1);
    left->set_position(c.x - width_ / 2 + 35 * res, c.y - 30 * res);
    add_child(left);
    auto right = std::make_shared<KzButton>(
        "plist", "frameui_nextpage",
        [this, alive] {
            if (!alive.expired() && mask_layer_) mask_layer_->next_page();
        },
        TOUCH_LAYER_VIEW - 1);
    right->set_rotation(180);
    right->set_position(c.x + width_ / 2 - 35 * res, c.y - 30 * res);
    add_child(right);
}

void KzBattleCopyView::add_page(int page) {
    const double res = g_res;
    const double w = mask_layer_->width_, h = mask_layer_->height_;
    const double page_left = w * (page - 1);
    const auto alive = life_token();
    const auto entries = entries_of_page(stage_list_.size(), page);
    for (size_t k = 0; k < entries.size(); ++k) {
        const KzStageRecord stage = stage_list_[entries[k]];
        const int column = static_cast<int>(k) % kColumns, row = static_cast<int>(k) / kColumns;
        const LegacyPoint at{page_left + w / 2 + (column - 1) * kCellWidth * res,
                             h / 2 + (0.5 - row) * kCellHeight * res};
        std::vector<std::shared_ptr<KzSprite>> pictures;
        if (const auto* overview = prop_scene_overview().get(stage.stage_id_)) {
            for (const auto& name : {overview->preview, overview->portrait}) {
                if (!name || name->empty()) continue;
                auto p = picture(*name);
                p->set_position(at.x, at.y + 35 * res);
                mask_layer_->add_layer_object(p);
                pictures.push_back(p);
            }
        }
        const auto* row_stage = propStage().get(stage.stage_id_);
        auto button = std::make_shared<KzSpriteButton>(
            "plist", "copyscene_shutdown",
            [this, alive, stage] {
                if (!alive.expired()) choose(stage);
            },
            row_stage ? std::optional<std::string>(row_stage->Name) : std::nullopt, kNameSize * res);
        button->set_anchor_point(0.5, 0.5);
        button->set_position(at.x, at.y - 45 * res);
        if (button->core_) button->core_->setName("stage_" + std::to_string(stage.stage_id_));
        mask_layer_->add_layer_object(button);
        mask_layer_->add_array_object(button);
        if (!stage.open_flag_) {
            for (auto& p : pictures) p->set_shader(KzShaderMng::get_gray_shader());
            button->add_label_ttf("通关上一个副本后开启！", 16 * res, {0, 0}, KzColor::RED,
                                  std::make_pair(0.5, 0.5));
        }
        enter_stage_button_[stage.stage_id_] = button;
    }
}

void KzBattleCopyView::move_choosed(const KzSpriteButton& button) {
    choosed_->set_position(button.get_point_positionX(), button.get_point_positionY());
    // The frame spans the button and lets it show through.
    const auto frame = choosed_->get_content_size(), under = button.get_content_size();
    if (frame && under && frame->width > 0 && frame->height > 0) {
        choosed_->set_scaleX((under->width + 16 * g_res) / frame->width);
        choosed_->set_scaleY((under->height + 16 * g_res) / frame->height);
    }
    choosed_->set_opacity(110);
}

void KzBattleCopyView::set_default_stage() {
    for (size_t i = 0; i < stage_list_.size(); ++i) {
        if (stage_list_[i].stage_id_ != *default_stage_id_) continue;
        const int page = static_cast<int>(i / PAGE_SIZE) + 1;
        mask_layer_->set_current_page(page);
        const auto& button = enter_stage_button_.at(stage_list_[i].stage_id_);
        move_choosed(*button);
        chosed_stage_ = stage_list_[i].stage_id_;
        guidesprite_ = std::make_shared<KzSprite>();
        guidesprite_->set_sprite_from_frame_name("frameui_guide_hand");
        guidesprite_->set_anchor_point(0, 1);
        guidesprite_->set_position(button->get_point_positionX(), button->get_point_positionY());
        mask_layer_->add_layer_object(guidesprite_, kOverButtons);
        guidesprite_->run_action(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.05, 0.95), engine::ScaleTo::create(0.125, 1.0)})));
        return;
    }
}

void KzBattleCopyView::choose(const KzStageRecord& stage) {
    if (!stage.open_flag_) {
        if (auto layers = kz_layer_mng()) layers->show_message("此副本还未开启！");
        return;
    }
    if (auto it = enter_stage_button_.find(stage.stage_id_); it != enter_stage_button_.end())
        move_choosed(*it->second);
    chosed_stage_ = stage.stage_id_;
    if (guidesprite_) {
        guidesprite_->remove_from_parent();
        guidesprite_.reset();
    }
    set_stage_tips(stage);
}

void KzBattleCopyView::set_stage_tips(const KzStageRecord& stage) {
    tips_ = KzCopyViewTips::create(680 * g_res, 350 * g_res);
    const auto* row = propStage().get(stage.stage_id_);
    if (row && (row->StageType == 0 || row->StageType == 1)) tips_->config_normal_copy(stage);
    // The elite kinds have their own variant with their attempt counts.
    if (auto layers = kz_layer_mng()) layers->add_tips(tips_);
}

void KzBattleCopyView::close() {
    auto keep = self();  // the layer's close may drop the last reference to this window
    KzLayerView::close();
    if (power_dispach_) {
        if (auto d = dispacher()) d->delete_dispacher(KzAttrCode::POWER, *power_dispach_);
        power_dispach_.reset();
    }
}

static KzModuleRegistrar registrar("legacy.Copy.KzBattleCopyView", [] {
    // The scene controller opens this chooser for a town's dungeon entrance, a city of the world
    // map and a quest's normal stage.
    KzSceneSeams::instance().make_battle_copy_view = [](int scene_id) -> std::shared_ptr<KzStageChooser> {
        auto view = KzBattleCopyView::create();
        view->set_normalcopy_title(scene_id);
        return view;
    };
    return std::any{};
});
