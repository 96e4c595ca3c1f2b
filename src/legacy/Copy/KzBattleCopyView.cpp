/*
 * Builds the stage chooser window in steps: create() lays out the frame and the power row, a title
 * setter fixes which kind of dungeon is listed, and set_stage_list() then fills the pager. The
 * title has to come before the list, because the text for an empty list is picked by
 * copy_view_type_. Pages are built from stage_list_, one button per record, and a tap leads
 * through choose() to set_stage_tips(), which opens the pop-up. Loading the module also runs
 * define_stage_close(), on which the grading in KzBattlePassView relies.
 */
#include "src/legacy/Copy/KzBattleCopyView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Copy/KzCopyViewTips.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

namespace {

const utility::Trace log_copy("[KzBattleCopyView]");
constexpr double kNameSize = 20;
// The grid of a page: three columns, two rows, spaced across the pager.
constexpr int kColumns = 3;
// Distances between cell centres, before scaling by g_res. Three columns and two rows hold the six
// entries of PAGE_SIZE, so the grid and PAGE_SIZE change together: a seventh entry (k = 6) would
// fall into row 2, 1.5 * 190 = 285 below the middle.
constexpr double kCellWidth = 280, kCellHeight = 190;

std::shared_ptr<KzSprite> picture(const std::string& name) {
    auto s = std::make_shared<KzSprite>();
    s->set_sprite_from_file(std::string(RESOURCE_PATH) + "copypreview/" + name + ".png");
    s->set_anchor_point(0.5, 0.5);
    return s;
}

}  // namespace

// The constructor is private and does no more than set the kind and size, so a usable view comes
// only from here. The frame goes in before the power row, which is laid over it.
std::shared_ptr<KzBattleCopyView> KzBattleCopyView::create() {
    auto view = std::shared_ptr<KzBattleCopyView>(new KzBattleCopyView());
    view->configUI_frame();
    view->set_attr_data();
    return view;
}

KzBattleCopyView::KzBattleCopyView()
    : KzCopyChooser("KzBattleCopyView", NORMAL_COPY_VIEW, 950 * g_res, 530 * g_res) {}

// The inner panel is 110 shorter than the window and placed 30 below its centre, which keeps a
// strip free at the top for the title and the power row, both 60 below the upper edge.
void KzBattleCopyView::configUI_frame() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    add_window_frame("copy_view_close");
    auto inner = KzUtil::create_bg2(width_ - 40 * res, height_ - 110 * res);
    inner->set_position(c.x, c.y - 30 * res);
    add_child(inner);
}

// Caption and number share the point {x, y}: the caption is anchored by its right edge and the
// number by its left, so they meet there however long the number grows. Without a player model the
// number starts at 0.
void KzBattleCopyView::set_attr_data() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double y = c.y + height_ / 2 - 60 * res;
    const double x = c.x + 120 * res;
    add_label_ttf("体力: ", kNameSize * res, {x, y}, KzColor::TITLE, std::make_pair(1, 0.5));
    power_ttf_ = add_label_ttf(power_text(player_model_ ? player_model_->get_power() : 0), kNameSize * res,
                               {x, y}, KzColor::VALUE, std::make_pair(0, 0.5));
    if (power_ttf_->core_) power_ttf_->core_->setName("copy_power");
    follow_power();
    auto buy = std::make_shared<KzButton>(
        "plist", "frameui_square_btn",
        [] {
            if (auto vip = kz_vip_controller()) vip->open_buypower_view();
        },
        TOUCH_LAYER_VIEW - 1);
    add_plus_sign(*buy);
    buy->set_position(x + 150 * res, y);
    if (buy->core_) buy->core_->setName("copy_buy_power");
    add_child(buy);
    // The kind until a title setter names another, so a list set without a title gets the general
    // text when it is empty.
    copy_view_type_ = NORMAL_COPY_VIEW;
}

// Sits at the height of the power row, on the left: with the 950 by 530 window the point is 325
// left of the centre and 205 above it, before scaling.
void KzBattleCopyView::set_title(const std::string& text) {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const LegacyPoint at{c.x - width_ / 2 + 150 * res, c.y + height_ / 2 - 60 * res};
    config_button_bg(*this, KzResourceName::BUTTONBG_1, 240 * res, 50 * res, at);
    title_ = add_label_ttf(text, 24 * res, at, KzColor::TITLE, std::make_pair(0.5, 0.5));
    if (title_->core_) title_->core_->setName("copy_title");
}

// A scene id without an overview row gives an empty title rather than an error.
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

// The list is stored before add_enter(), because add_page() reads stage_list_. Without a quest
// controller, or when no quest names a stage, default_stage_id_ stays empty and nothing is marked.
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
    auto frame = std::make_shared<KzSprite>();
    frame->set_sprite_from_frame_name("copyscene_current");
    add_pager(width_ - 120 * res, height_ - 130 * res, -30 * res, PAGE_SIZE, frame);
}

// Pages count from 1 and lie side by side, so page 2 starts one mask width to the right. Within a
// page k runs left to right, then down: k = 4 gives column 1 and row 1, the middle of the lower
// row, at h / 2 - 95 before scaling.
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
        // Preview and portrait share one place, the portrait added second; either may be missing,
        // and a stage without an overview row shows just its button.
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
                // The button may outlive the view, so the token is tested before this is touched.
                // The record was captured by value and does not depend on stage_list_ staying
                // unchanged.
                if (!alive.expired()) choose(stage);
            },
            row_stage ? std::optional<std::string>(row_stage->Name) : std::nullopt, kNameSize * res);
        button->set_anchor_point(0.5, 0.5);
        button->set_position(at.x, at.y - 45 * res);
        // The name sits low on the button, above its lower edge; the middle is the lock text's.
        if (button->label_) button->label_->set_position(button->width_ / 2, 25 * res);
        if (button->core_) button->core_->setName("stage_" + std::to_string(stage.stage_id_));
        mask_layer_->add_layer_object(button);
        mask_layer_->add_array_object(button);
        // A locked stage keeps its button and its tap handler; whether the tap counts is left to
        // take_choice() in choose().
        if (!stage.open_flag_) {
            for (auto& p : pictures) p->set_shader(KzShaderMng::get_gray_shader());
            // On the greyed preview, where it stays clear of the button and its name.
            mask_layer_->add_layer_object(
                pager_label("通关上一个副本后开启！", 16 * res, {at.x, at.y + 35 * res}, KzColor::RED));
        }
        enter_stage_button_[stage.stage_id_] = button;
    }
}

// Called only with default_stage_id_ set, as it is dereferenced unchecked. If the quest's stage is
// not in the list, chosed_stage_ keeps its value and no hand is shown.
void KzBattleCopyView::set_default_stage() {
    for (size_t i = 0; i < stage_list_.size(); ++i) {
        if (stage_list_[i].stage_id_ != *default_stage_id_) continue;
        chosed_stage_ = stage_list_[i].stage_id_;
        point_at(i, PAGE_SIZE);
        return;
    }
}

// A refused choice leaves chosed_stage_ and the open pop-up as they were.
void KzBattleCopyView::choose(const KzStageRecord& stage) {
    if (!take_choice(stage)) return;
    chosed_stage_ = stage.stage_id_;
    set_stage_tips(stage);
}

// The stage table's type picks the layout, not copy_view_type_: types 0 and 1 get the normal one,
// elite and MOW stages share the other.
void KzBattleCopyView::set_stage_tips(const KzStageRecord& stage) {
    tips_ = KzCopyViewTips::create(680 * g_res, 350 * g_res);
    const auto* row = propStage().get(stage.stage_id_);
    if (row && (row->StageType == 0 || row->StageType == 1))
        tips_->config_normal_copy(stage);
    else if (row && (row->StageType == STAGE_TYPE_ELITE || row->StageType == STAGE_TYPE_MOW))
        tips_->config_elite_copy(stage);
    // Any other kind leaves the pop-up its frame and close button.
    if (auto layers = kz_layer_mng()) layers->add_tips(tips_);
}

// The grading row is defined at load, so KzBattlePassView::grade_of() can obtain it by requiring
// this module.
static KzModuleRegistrar registrar("legacy.Copy.KzBattleCopyView", [] {
    define_stage_close();
    return std::any{};
});
