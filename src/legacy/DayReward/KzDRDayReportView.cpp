/*
 * Builds the sign-in panel once, then redraws parts of it from two sources: the report table for
 * the gift icons and the controller's sign-in state for the claim buttons. build() lays out title,
 * arrows, rows and cells, then calls the same fill and update methods that later run on their own.
 * Sign-in state flows one way, from the controller through read_state() and claim_state() to each
 * row's button and mark. A claim goes back out through the controller and marks its row at once.
 * The VIP strip has one set of cells, and turning a page swaps the icons in them.
 */
#include "src/legacy/DayReward/KzDRDayReportView.hpp"

#include <cmath>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/DayReward/KzDayRewardConfig.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzOpenController.hpp"
#include "src/legacy/Tips/KzItemTips.hpp"

namespace {

// All sizes are in design points and are multiplied by g_res where used. Five rows of 72 under a
// 60-point header end at 420, inside the panel's HEIGHT of 430, so a taller row or a sixth day
// needs a taller panel.
constexpr double kRowHeight = 72;
constexpr double kCell = 56;
constexpr double kTextSize = 18;
// Columns from the panel's left edge: the day, the three ordinary gifts, the three VIP gifts,
// the claim button.
constexpr double kDayX = 40;
// Centre of the first ordinary gift; with kCellStep the three stand at 110, 172 and 234, and the
// VIP gifts at 320, 382 and 444.
constexpr double kGeneralX = 110;
constexpr double kVipX = 320;
constexpr double kCellStep = 62;
constexpr double kButtonX = 540;

}  // namespace

std::shared_ptr<KzDRDayReportView> KzDRDayReportView::create() {
    auto panel = std::shared_ptr<KzDRDayReportView>(new KzDRDayReportView());
    panel->build();
    return panel;
}

KzDRDayReportView::KzDRDayReportView() {
    name_ = "KzDRDayReportView";
}

// A day outside 1 to DAYS gives 0, which matches no claimed bit and keeps the shift from ever
// being negative.
int64_t KzDRDayReportView::report_value_bit(int day) {
    return day >= 1 && day <= DAYS ? int64_t{1} << (day - 1) : 0;
}

// The claimed bit is tested first, so a signed day shows its mark even when it is today. With bits
// 5 (days 1 and 3), today 4 and nothing signed today, days 1 and 3 are CLAIMED, day 4 is OFFERED,
// and days 2 and 5 are HIDDEN, because a missed day cannot be claimed later.
KzDRDayReportView::Claim KzDRDayReportView::claim_state(int day, bool signed_today, int64_t claimed_bits,
                                                        int64_t today) {
    if (claimed_bits & report_value_bit(day)) return Claim::CLAIMED;
    if (day == today && !signed_today) return Claim::OFFERED;
    return Claim::HIDDEN;
}

int64_t KzDRDayReportView::gift_count(const KzSignGift& gift, int64_t level) {
    return gift.count_at(level);
}

// Without a controller the three report fields keep their former values; only the level is read
// anew.
void KzDRDayReportView::read_state() {
    player_level_ = kz_own_level();
    if (auto c = kz_dayreward_controller()) std::tie(report_flag_, report_value_, report_current_day_) = c->get_report_info();
}

// The order matters: the level must be read before the icons are made, since their tip counts use
// it, and the cells and buttons must exist before the fill and update calls at the end.
void KzDRDayReportView::build() {
    const double res = g_res;
    const double left = -WIDTH / 2 * res, top = HEIGHT / 2 * res;
    read_state();
    // The strip's swipe: a touch that starts on the strip and ends more than SWIPE points aside.
    const auto alive = life_token();
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            // The handler may outlive the panel, so the life token is tested before any member is
            // touched.
            if (alive.expired()) return false;
            const auto origin = convert_to_world_space().value_or(LegacyPoint{0, 0});
            const double lx = x - origin.x, ly = y - origin.y;
            if (phase == "began") {
                // The strip reaches 40 points past the centres of the first and last VIP cell,
                // from 280 to 484 points off the left edge. The touch is measured from the panel's
                // centre, hence the shift by half the WIDTH.
                const bool on_strip = lx > (kVipX - 40) * g_res - WIDTH / 2 * g_res &&
                                      lx < (kVipX + 2 * kCellStep + 40) * g_res - WIDTH / 2 * g_res &&
                                      std::abs(ly) < HEIGHT / 2 * g_res;
                swipe_from_ = on_strip ? std::optional<double>(x) : std::nullopt;
                return on_strip;
            }
            // A cancelled touch counts like an ended one. The start point is cleared before
            // turning, so each touch turns at most one page; a move to the left goes to the next
            // page, and one of exactly SWIPE points turns nothing.
            if ((phase == "ended" || phase == "cancelled") && swipe_from_) {
                const double dx = x - *swipe_from_;
                swipe_from_.reset();
                if (dx < -SWIPE * g_res) turn_to(vip_page_ + 1);
                if (dx > SWIPE * g_res) turn_to(vip_page_ - 1);
            }
            return true;
        },
        TOUCH_LAYER_VIEW);

    add_label_ttf("普通奖励", kTextSize * res, {left + (kGeneralX + kCellStep) * res, top - 16 * res}, KzColor::TITLE,
                  std::make_pair(0.5, 0.5));
    // Parent of the strip's title and arrows; the gift icons are children of the panel itself.
    mask_layer_ = std::make_shared<KzNode>();
    mask_layer_->set_core(engine::Node::create());
    add_child(mask_layer_);
    vip_title_ = mask_layer_->add_label_ttf("", kTextSize * res, {left + (kVipX + kCellStep) * res, top - 16 * res},
                                            KzColor::VIP, std::make_pair(0.5, 0.5));
    if (vip_title_->core_) vip_title_->core_->setName("dayreport_vip_title");
    // Both arrows use one picture, and the next arrow is that picture turned by 180 degrees. The
    // step is fixed per arrow, while vip_page_ is read at the press.
    for (int step : {-1, 1}) {
        auto arrow = std::make_shared<KzButton>(
            "plist", "frameui_small_nextpage",
            [this, alive, step] {
                if (!alive.expired()) turn_to(vip_page_ + step);
            },
            TOUCH_LAYER_VIEW - 2);
        const double x = step < 0 ? kVipX - 40 : kVipX + 2 * kCellStep + 40;
        arrow->set_position(left + x * res, top - 16 * res);
        arrow->set_scale(0.5);
        if (step > 0 && arrow->core_) arrow->core_->setRotation(180);
        if (arrow->core_) arrow->core_->setName(step < 0 ? "dayreport_prev" : "dayreport_next");
        mask_layer_->add_child(arrow);
    }

    for (int day = 1; day <= DAYS; ++day) {
        // Centre of the row: 60 + 36 = 96 points below the top for day 1, and 384 for day 5.
        const double y = top - (60 + kRowHeight * (day - 1)) * res - kRowHeight / 2 * res;
        const size_t d = static_cast<size_t>(day - 1);
        add_sprite("frameui_lingxing", {left + kDayX * res, y}, std::make_pair(0.5, 0.5));
        add_sprite("frameui_qdword", {left + kDayX * res, y + 20 * res}, std::make_pair(0.5, 0.5));
        add_sprite("frameui_day" + std::to_string(day), {left + kDayX * res, y - 20 * res}, std::make_pair(0.5, 0.5));
        for (size_t k = 0; k < 3; ++k) {
            general_cell_[d][k] = {left + (kGeneralX + kCellStep * static_cast<double>(k)) * res, y};
            vip_cell_[d][k] = {left + (kVipX + kCellStep * static_cast<double>(k)) * res, y};
            for (const auto* cell : {&general_cell_[d][k], &vip_cell_[d][k]}) {
                auto bg = add_sprite("ui_gzbg.png", *cell, std::make_pair(0.5, 0.5));
                // Scales the picture to kCell whatever its own size; an unknown or zero width is
                // skipped to avoid dividing by it.
                if (auto size = bg->get_content_size(); size && size->width > 0)
                    bg->set_scale(kCell * res / size->width);
            }
        }
        auto button = std::make_shared<KzButton>(
            "plist", "frameui_chengsebutton",
            [this, alive, day] {
                if (!alive.expired()) claim(day);
            },
            TOUCH_LAYER_VIEW - 2, std::string("领取"), kTextSize * res);
        button->set_position(left + kButtonX * res, y);
        if (button->core_) button->core_->setName("dayreport_claim_" + std::to_string(day));
        add_child(button, 2);
        reward_bnt_[d] = button;
        // The mark shares the button's place, so a row shows one or the other. Both arrays must be
        // filled for every day, because update_require_btn() uses their entries without a null
        // test.
        auto mark = add_sprite("frameui_yilingqu", {left + kButtonX * res, y}, std::make_pair(0.5, 0.5));
        mark->set_visible(false);
        if (mark->core_) mark->core_->setName("dayreport_claimed_" + std::to_string(day));
        claimed_mark_[d] = mark;
    }
    const int64_t vip = kz_own_vip();
    // The strip opens at the player's own VIP page: level 0 gives page 1, level 8 page 8, and
    // anything above 15 page 15.
    vip_page_ = vip > 0 ? static_cast<int>(std::min<int64_t>(vip, VIP_PAGES)) : 1;
    set_general_reward_items();
    set_vip_reward_items(vip_page_);
    update_require_btn();
}

// Before the first sign-in reply the defaults (not signed, no bits, day 0) match no row, so no
// claim button is offered.
void KzDRDayReportView::update_require_btn() {
    read_state();
    const bool signed_today = report_flag_.value_or(false);
    const int64_t bits = report_value_.value_or(0);
    const int64_t today = report_current_day_.value_or(0);
    for (int day = 1; day <= DAYS; ++day) {
        const size_t d = static_cast<size_t>(day - 1);
        const Claim state = claim_state(day, signed_today, bits, today);
        auto& button = reward_bnt_[d];
        button->set_visible(state == Claim::OFFERED);
        button->set_enable(state == Claim::OFFERED);
        if (state == Claim::CLAIMED) button->set_string(std::string("已领取"));
        claimed_mark_[d]->set_visible(state == Claim::CLAIMED);
    }
}

// The row switches to claimed as soon as the request is sent; the next update_require_btn() sets
// it again from the controller's state.
void KzDRDayReportView::claim(int day) {
    if (!kz_check_open(kz_sys_id("SYS_DAILY_SIGN"))) {
        KzAlert::create(std::to_string(kz_open_value("SYS_DAILY_SIGN")) + "级开启签到。", ALERT_OK);
        return;
    }
    if (auto c = kz_dayreward_controller()) c->send_report_done(day);
    const size_t d = static_cast<size_t>(day - 1);
    reward_bnt_[d]->set_enable(false);
    reward_bnt_[d]->set_visible(false);
    claimed_mark_[d]->set_visible(true);
}

// Returns null for an item the table lacks, which leaves the slot empty. The tip's count is worked
// out here from player_level_, so an icon keeps the count of the level at which it was made.
std::shared_ptr<KzButton> KzDRDayReportView::gift_icon(const KzSignGift& gift, const LegacyPoint& at) {
    const auto* item = propItem().get(gift.item_id);
    if (!item) return nullptr;
    const int item_id = static_cast<int>(gift.item_id);
    const int count = static_cast<int>(gift_count(gift, player_level_));
    auto icon = std::make_shared<KzButton>(
        "plist", std::to_string(item->ResId) + ".png",
        [item_id, count, at] {
            KzItemTips::open(item_id, count, LegacySize{300 * g_res, 200 * g_res}, at);
        },
        TOUCH_LAYER_VIEW - 3);
    icon->set_position(at.x, at.y);
    if (auto size = icon->get_content_size(); size && size->width > 0) icon->set_scale(48 * g_res / size->width);
    add_child(icon, 1);
    return icon;
}

void KzDRDayReportView::set_general_reward_items() {
    for (int day = 1; day <= DAYS; ++day) {
        const auto* row = propReport().get(day);
        // The first missing row ends the fill, and the slots after it stay null.
        if (!row) break;
        const size_t d = static_cast<size_t>(day - 1);
        const KzSignGift* gifts[] = {&row->Report_1, &row->Report_2, &row->Report_3};
        for (size_t k = 0; k < 3; ++k) general_reward_item_[d][k] = gift_icon(*gifts[k], general_cell_[d][k]);
    }
}

// Old icons are moved out of their slots before removal, so a slot that gets no new icon does not
// hold on to the old one. The page is not checked here: turn_to() and build() keep it within 1 to
// VIP_PAGES.
void KzDRDayReportView::set_vip_reward_items(int vip_page) {
    for (auto& row : vip_reward_item_)
        for (auto& icon : row)
            if (auto i = std::move(icon)) i->remove_from_parent();
    if (vip_title_) vip_title_->set_string("VIP " + std::to_string(vip_page) + " 奖励");
    for (int day = 1; day <= DAYS; ++day) {
        const auto* row = propReport().get(day);
        if (!row) break;
        const size_t d = static_cast<size_t>(day - 1);
        for (int k = 1; k <= 3; ++k)
            vip_reward_item_[d][static_cast<size_t>(k - 1)] =
                gift_icon(row->vip_report(vip_page, k), vip_cell_[d][static_cast<size_t>(k - 1)]);
    }
}

// The range test stops the arrows and swipes at both ends, and asking for the page in view
// rebuilds nothing.
void KzDRDayReportView::turn_to(int page) {
    if (page < 1 || page > VIP_PAGES || page == vip_page_) return;
    vip_page_ = page;
    set_vip_reward_items(page);
}

static KzModuleRegistrar registrar("legacy.DayReward.KzDRDayReportView", [] { return std::any{}; });
