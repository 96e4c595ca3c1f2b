/*
 * Builds the window once, then fills it from a stage list. set_stage_list stores the list, lets
 * the pager build its pages, picks a default stage and reads the counts. The choice lives in
 * chosed_stage_ and prop_stage_; the reward labels, the counts, entry and buying all work from
 * that pair and do nothing while prop_stage_ is null. A counter listener repeats update_elite_copy
 * whenever the server's number changes, until close removes it. buy relies on the figures that
 * update_elite_copy stored last.
 */
#include "src/legacy/Copy/KzEliteCopyView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Copy/KzStageAttempts.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/Count/KzLimitedStage.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/prop_scene_overview.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_vip.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzSelectPlayer.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"
#include "src/legacy/Vip/KzBuyCopyView.hpp"
#include "src/legacy/Vip/KzVipController.hpp"

namespace {

const utility::Trace log_elite("[KzEliteCopyView]");
constexpr double kTextSize = 20;
constexpr double kCellWidth = 200;
// A stage button's picture is fitted into this box.
constexpr double kButtonWidth = 170, kButtonHeight = 210;

// Null when the session holds no count manager, so each caller tests the result before using it.
std::shared_ptr<KzCountMng> count_mng() {
    return KzSession::get<KzCountMng>("KzCountMng");
}

// One factor scales both sides, the smaller of the two ratios, so the node keeps its shape and
// stays within the box: 100 by 50 in a 40 by 40 box gives min(0.4, 0.8) = 0.4, thus 40 by 20. A
// node without a size, or with a zero side, keeps its scale, which also avoids a division by zero.
void fit(KzNode& node, double w, double h) {
    const auto size = node.get_content_size();
    if (!size || size->width <= 0 || size->height <= 0) return;
    node.set_scale(std::min(w / size->width, h / size->height));
}

}  // namespace

// A stage type that is not a limited kind gives all zeros.
KzEliteCopyView::Counts KzEliteCopyView::counts_of(int64_t stage_type, int vip) {
    Counts c;
    const KzLimitedStage* kind = limited_stage(stage_type);
    if (!kind) return c;
    // The maximum starts at 0 because it comes from the VIP table, not from the kind; a VIP level
    // without a cap for this type leaves it at 0.
    c = {0, kind->left_counter, kind->buy_counter, kind->price_base, kind->price_step};
    c.max = vip_buy_cap(propVip(), vip, stage_type).value_or(0);
    return c;
}

// A view type not listed here, such as the battlefield, answers 0, and set_stage_list then
// registers no listener.
uint32_t KzEliteCopyView::counter_of(int view_type) {
    switch (view_type) {
        case ELITE_COPY_VIEW:
            return COUNT_CTRL_ELITE_LEFT;
        case MW_COPY_VIEW:
            return COUNT_CTRL_MOW_LEFT;
        case TANGSHENG_COPY_VIEW:
            return COUNT_CTRL_TANGSHENG_LEFT;
        case QISHIER_COPY_VIEW:
            return COUNT_CTRL_QISHIER_LEFT;
        default:
            return 0;
    }
}

const char* KzEliteCopyView::cost_text(int view_type) {
    return view_type == ELITE_COPY_VIEW ? "(挑战成功会消耗 10 体力点)" : "(挑战成功会消耗 20 体力点)";
}

std::shared_ptr<KzEliteCopyView> KzEliteCopyView::create(int view_type) {
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new.
    auto view = std::shared_ptr<KzEliteCopyView>(new KzEliteCopyView(view_type));
    view->configUI_frame();
    view->set_attr_data();
    return view;
}

KzEliteCopyView::KzEliteCopyView(int view_type)
    : KzCopyChooser("KzEliteCopyView", view_type, 940 * g_res, 560 * g_res) {}

void KzEliteCopyView::configUI_frame() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // The button callbacks keep a plain this pointer. They test this token first, so a callback
    // that runs after the window is gone does nothing.
    const auto alive = life_token();
    add_window_frame("elite_close");
    auto inner = KzUtil::create_bg2(width_ - 40 * res, height_ - 100 * res);
    inner->set_position(c.x, c.y - 30 * res);
    add_child(inner);
    auto strip = KzUtil::create_bg2(520 * res, 90 * res);
    strip->set_position(c.x - 170 * res, c.y - 205 * res);
    add_child(strip);

    // The counts line: challenges left, attempts bought and the buy button.
    const double top = c.y + height_ / 2 - 60 * res;
    // The title is anchored at its right edge and the value at its left edge, both on the same x.
    // They meet there whatever the length of either text, so nothing has to be measured. The
    // purchase count below is laid out the same way.
    add_label_ttf("剩余挑战次数: ", kTextSize * res, {c.x - 60 * res, top}, KzColor::TITLE,
                  std::make_pair(1, 0.5));
    tiaozhan_num_ =
        add_label_ttf("", kTextSize * res, {c.x - 60 * res, top}, KzColor::VALUE, std::make_pair(0, 0.5));
    if (tiaozhan_num_->core_) tiaozhan_num_->core_->setName("elite_left");
    add_label_ttf("购买次数: ", kTextSize * res, {c.x + 170 * res, top}, KzColor::TITLE,
                  std::make_pair(1, 0.5));
    goumai_num_ =
        add_label_ttf("", kTextSize * res, {c.x + 170 * res, top}, KzColor::VALUE, std::make_pair(0, 0.5));
    if (goumai_num_->core_) goumai_num_->core_->setName("elite_bought");
    buybtn_ = std::make_shared<KzButton>(
        "plist", "frameui_square_btn",
        [this, alive] {
            if (!alive.expired()) buy();
        },
        TOUCH_LAYER_VIEW - 1);
    {
        const auto size = buybtn_->get_content_size().value_or(LegacySize{});
        fit(*buybtn_->add_sprite("frameui_add_sprite", {size.width / 2, size.height / 2},
                                 std::make_pair(0.5, 0.5)),
            size.width * 0.6, size.height * 0.6);
    }
    buybtn_->set_position(c.x + 280 * res, top);
    if (buybtn_->core_) buybtn_->core_->setName("elite_buy");
    add_child(buybtn_);

    // The chosen stage's rewards.
    double x = c.x - 400 * res;
    const double y = c.y - 205 * res;
    // The label pointers and the icon names run in the same order: silver, experience, xiuwei. A
    // new reward needs an entry in both arrays and a higher loop bound. The icons start 400, 240
    // and 80 units left of the centre, with each value 48 units right of its icon.
    std::shared_ptr<KzLabelTTF>* values[] = {&drop_gold_ttf_, &drop_exp_ttf_, &drop_xiuwei_ttf_};
    const char* icons[] = {"frameui_silver", "frameui_exp", "frameui_xiuwei"};
    for (int i = 0; i < 3; ++i) {
        auto icon = add_sprite(icons[i], {x, y}, std::make_pair(0.0, 0.5));
        fit(*icon, 40 * res, 40 * res);
        *values[i] =
            add_label_ttf("", kTextSize * res, {x + 48 * res, y}, KzColor::VALUE, std::make_pair(0, 0.5));
        x += 160 * res;
    }

    const double by = c.y - 200 * res;
    teambtn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton", [] { KzUIConfig::call("open_brother"); }, TOUCH_LAYER_TIPS,
        std::string("伙伴"), kTextSize * res);
    teambtn_->set_position(c.x + 200 * res, by);
    add_child(teambtn_);
    auto counts = count_mng();
    if (counts && counts->get_count(COUNT_CTRL_BROTHER) >= 10) teambtn_->set_enable(false);
    enterbtn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [this, alive] {
            if (!alive.expired()) enter();
        },
        TOUCH_LAYER_TIPS, std::string("进入"), kTextSize * res);
    enterbtn_->set_position(c.x + 350 * res, by);
    if (enterbtn_->core_) enterbtn_->core_->setName("elite_enter");
    add_child(enterbtn_);
    add_label_ttf(cost_text(copy_view_type_), 16 * res, {c.x + 350 * res, by - 42 * res}, KzColor::NORMAL,
                  std::make_pair(0.5, 0.5));
}

void KzEliteCopyView::set_attr_data() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    // With the window 940 by 560 units this is 470 - 60 = 410 left of the centre and 280 - 60 =
    // 220 above it, the same height as the counts line.
    const double x = c.x - width_ / 2 + 60 * res, y = c.y + height_ / 2 - 60 * res;
    auto icon = add_sprite("frameui_power", {x, y}, std::make_pair(0.5, 0.5));
    fit(*icon, 36 * res, 36 * res);
    power_ttf_ = add_label_ttf(power_text(player_model_ ? player_model_->get_power() : 0), kTextSize * res,
                               {x + 28 * res, y}, KzColor::VALUE, std::make_pair(0, 0.5));
    if (power_ttf_->core_) power_ttf_->core_->setName("elite_power");
    auto plus = std::make_shared<KzButton>(
        "plist", "frameui_square_btn", [] {
            // This callback captures nothing and looks the VIP controller up at the tap, so it
            // needs no life token.
            if (auto vip = kz_vip_controller()) vip->open_buypower_view();
        }, TOUCH_LAYER_VIEW - 1);
    {
        const auto size = plus->get_content_size().value_or(LegacySize{});
        fit(*plus->add_sprite("frameui_add_sprite", {size.width / 2, size.height / 2},
                              std::make_pair(0.5, 0.5)),
            size.width * 0.6, size.height * 0.6);
    }
    plus->set_position(x + 150 * res, y);
    add_child(plus);
    follow_power();
}

void KzEliteCopyView::set_stage_list(const KzStageList& stage_list) {
    // Stored first, because building the pages and choosing the default stage both read
    // stage_list_.
    stage_list_ = stage_list;
    add_enter();
    auto quests = kz_quest_controller();
    // Must be set before set_default_stage, which prefers the quest's stage when there is one.
    default_stage_id_ = quests ? quests->check_find_stage_id() : std::nullopt;
    set_default_stage();
    if (stage_list_.empty())
        empty_ttf_ = add_label_ttf("暂时还没有副本开启哦！", 24 * g_res, g_pos_center, KzColor::NORMAL,
                                   std::make_pair(0.5, 0.5));
    // Comes after the default choice, since without prop_stage_ it returns at once and the count
    // labels stay empty.
    update_elite_copy();
    const uint32_t counter = counter_of(copy_view_type_);
    // The test of count_dipatcher_ keeps a second stage list from registering a second listener,
    // whose predecessor's id would then be lost to close.
    if (auto counts = count_mng(); counts && counter && !count_dipatcher_) {
        const auto alive = life_token();
        count_dipatcher_ = counts->register_dispatcher(counter, [this, alive](int64_t) {
            if (!alive.expired()) update_elite_copy();
        });
    }
}

void KzEliteCopyView::add_enter() {
    // Four columns of kCellWidth take 800 of the 820 units passed here first.
    add_pager(width_ - 120 * g_res, 280 * g_res, 20 * g_res, PAGE_SIZE,
              kz_looping_frames("topeffect_jymw_selec_", 0, 2, 0.15));
}

void KzEliteCopyView::add_page(int page) {
    const double res = g_res;
    const double w = mask_layer_->width_, h = mask_layer_->height_;
    // Pages count from 1, so page 1 starts at 0 and page 2 one mask width further right.
    const double page_left = w * (page - 1);
    const auto alive = life_token();
    const char* logo = copy_view_type_ == ELITE_COPY_VIEW ? "frameui_copy_jingyinglogo"
                       : copy_view_type_ == MW_COPY_VIEW || copy_view_type_ == BF_COPY_VIEW
                           ? "frameui_copy_mwlogo"
                           : nullptr;
    const auto entries = entries_of_page(stage_list_.size(), page, PAGE_SIZE);
    for (size_t k = 0; k < entries.size(); ++k) {
        // A copy, because the button's callback captures the record and must not depend on
        // stage_list_, which a later list replaces.
        const KzStageRecord stage = stage_list_[entries[k]];
        // The columns lie around the middle of the page: k from 0 to 3 gives -1.5 to 1.5 cells, or
        // -300, -100, 100 and 300 units. A page with fewer stages fills them from the left.
        const LegacyPoint at{page_left + w / 2 + (static_cast<double>(k) - 1.5) * kCellWidth * res,
                             h / 2 + 15 * res};
        const auto* row = propStage().get(stage.stage_id_);
        auto button = std::make_shared<KzSpriteButton>(
            "png", std::string(RESOURCE_PATH) + "elitecark/icons_copy_fengyin.jpg",
            [this, alive, stage] {
                if (!alive.expired()) choose(stage);
            },
            std::string(""), kTextSize * res);
        button->set_anchor_point(0.5, 0.5);
        fit(*button, kButtonWidth * res, kButtonHeight * res);
        button->set_position(at.x, at.y);
        if (button->core_) button->core_->setName("stage_" + std::to_string(stage.stage_id_));
        mask_layer_->add_layer_object(button);
        mask_layer_->add_array_object(button);
        const auto* overview = prop_scene_overview().get(stage.stage_id_);
        // The portrait covers the button's picture only for an open stage with a named portrait;
        // otherwise the button's own picture stays visible. It is fitted 20 units smaller each
        // way, which leaves a rim of the button around it.
        if (stage.open_flag_ && overview && overview->portrait && !overview->portrait->empty()) {
            auto portrait = std::make_shared<KzSprite>();
            portrait->set_sprite_from_file(std::string(RESOURCE_PATH) + "elitecark/" + *overview->portrait +
                                           ".jpg");
            portrait->set_anchor_point(0.5, 0.5);
            fit(*portrait, (kButtonWidth - 20) * res, (kButtonHeight - 20) * res);
            portrait->set_position(at.x, at.y);
            mask_layer_->add_layer_object(portrait);
        }
        mask_layer_->add_layer_object(pager_label(row ? row->Name : "", kTextSize * res,
                                            {at.x, at.y + (kButtonHeight / 2 - 20) * res}, KzColor::TITLE));
        if (logo) {
            auto mark = std::make_shared<KzSprite>();
            mark->set_sprite_from_frame_name(logo);
            mark->set_anchor_point(0.5, 1);
            fit(*mark, 120 * res, 30 * res);
            // Anchored at its top edge, the mark hangs 4 units under the button: 210 / 2 + 4 = 109
            // below the cell's centre.
            mark->set_position(at.x, at.y - kButtonHeight / 2 * res - 4 * res);
            mask_layer_->add_layer_object(mark);
        }
        // A locked stage turns grey and carries a note, but its button keeps its callback. Whether
        // the tap counts is decided by take_choice, called from choose.
        if (!stage.open_flag_) {
            button->set_shader(KzShaderMng::get_gray_shader());
            mask_layer_->add_layer_object(pager_label("通关上个副本后开启!", 16 * res, at, KzColor::RED));
        }
        enter_stage_button_[stage.stage_id_] = button;
    }
}

// Needs the pages in place, as it ends by pointing at the chosen stage's button.
void KzEliteCopyView::set_default_stage() {
    if (stage_list_.empty()) return;
    if (stage_list_.size() == 1) {
        default_stage_id_ = stage_list_[0].stage_id_;
        return;
    }
    // Without a quest stage: the newest open stage, before the locked next one.
    const int64_t id = default_stage_id_ ? *default_stage_id_ : stage_list_[stage_list_.size() - 2].stage_id_;
    // An id that is not on the list leaves the choice untouched.
    for (size_t i = 0; i < stage_list_.size(); ++i) {
        if (stage_list_[i].stage_id_ != id) continue;
        chosed_stage_ = stage_list_[i];
        prop_stage_ = propStage().get(id);
        update_reward_data();
        point_at(i, PAGE_SIZE);
        return;
    }
}

void KzEliteCopyView::choose(const KzStageRecord& stage) {
    // A refused choice returns before anything changes, so the earlier stage and its rewards stay
    // shown.
    if (!take_choice(stage)) return;
    chosed_stage_ = stage;
    prop_stage_ = propStage().get(stage.stage_id_);
    update_reward_data();
}

void KzEliteCopyView::update_reward_data() {
    if (!prop_stage_) return;
    drop_gold_ttf_->set_string(static_cast<double>(prop_stage_->Gold_1));
    drop_exp_ttf_->set_string(static_cast<double>(prop_stage_->StageExp_1));
    drop_xiuwei_ttf_->set_string(static_cast<double>(prop_stage_->Xiuwei_1));
}

// Runs after a stage list arrives and again from the counter listener, so it must cope with having
// no stage row yet. A player without a known VIP level counts as level 0.
void KzEliteCopyView::update_elite_copy() {
    if (!prop_stage_) return;
    log_elite("update_elite_copy, stage type " + std::to_string(prop_stage_->StageType));
    const int vip = player_model_ ? player_model_->get_vip().value_or(0) : 0;
    const auto a = KzStageAttempts::of(prop_stage_->StageType, vip);
    teambtn_->set_enable(a.left > 0);
    enterbtn_->set_enable(a.left > 0);
    tiaozhan_num_->set_string(std::to_string(a.left));
    goumai_num_->set_string(std::to_string(a.bought) + "/" + std::to_string(a.max));
    // Kept for buy, which compares the two and takes the next price from the number bought.
    buy_num_ = a.bought;
    max_buy_num_ = a.max;
}

void KzEliteCopyView::enter() {
    if (!chosed_stage_ || !prop_stage_) return;
    const int level = player_model_ ? player_model_->get_level().value_or(0) : 0;
    // Level is tested before power, so a player short of both sees only the level message. A level
    // equal to the row's passes.
    if (level < prop_stage_->Lv) {
        if (auto layers = kz_layer_mng())
            layers->show_message("当前副本需要" + std::to_string(prop_stage_->Lv) + "才能进入");
        return;
    }
    // Exactly ENTER_POWER is enough: 5 sends the request, 4 opens the dialog that offers to buy
    // power. A missing player model counts as 0 power.
    if ((player_model_ ? player_model_->get_power() : 0) >= ENTER_POWER) {
        if (auto scenes = kz_scene_controller())
            scenes->send_enter_stage(static_cast<int>(chosed_stage_->stage_id_));
        return;
    }
    KzAlert::create(
        "体力不足，请购买体力！", ALERT_OKCANCEL, [] {
            if (auto vip = kz_vip_controller()) vip->open_buypower_view();
        }, {},
        std::string("购买"), std::string("取消"));
}

void KzEliteCopyView::buy() {
    if (!buy_num_ || !max_buy_num_ || !chosed_stage_ || !prop_stage_) return;
    // A maximum of 0 is refused here too, since 0 >= 0, so a kind without purchases never gets as
    // far as a price.
    if (*buy_num_ >= *max_buy_num_) {
        if (auto layers = kz_layer_mng()) layers->show_message("今天的购买次数已经用完");
        return;
    }
    const int vip = player_model_ ? player_model_->get_vip().value_or(0) : 0;
    const Counts c = counts_of(prop_stage_->StageType, vip);
    // The price rises by one step per attempt already bought: with a base of 2 and a step of 2,
    // three bought gives 2 * 3 + 2 = 8.
    const int64_t price = c.price_step * *buy_num_ + c.price_base;
    auto dialog = KzBuyCopyView::create(static_cast<int>(price), static_cast<int>(chosed_stage_->stage_id_));
    // The dialog is attached to the scene, not to this window; without a current scene it is
    // dropped unseen.
    if (auto scene = kz_current_scene()) scene->add_child(dialog, SHOW_LAYER_TOP);
}

void KzEliteCopyView::close() {
    auto keep = self();  // the base's close may drop the last reference to this window
    KzCopyChooser::close();
    if (count_dipatcher_) {
        // The listener must be removed under the counter it was registered with, so
        // copy_view_type_ must not change to a type with another counter while one is registered.
        // The reset below also runs without a count manager and keeps a second close from
        // unregistering again.
        if (auto counts = count_mng())
            counts->unregister_dispacher(counter_of(copy_view_type_), *count_dipatcher_);
        count_dipatcher_.reset();
    }
}

static KzModuleRegistrar registrar("legacy.Copy.KzEliteCopyView", [] {
    define_stage_close();
    return std::any{};
});
