/*
 * Builds a ring of prize cells with a pager, two record boxes and a search button, then redraws
 * them from the model. The constructor starts a staged build, and built_ turns true only after the
 * last stage; the refresh methods return early until then. A page change goes through
 * show_cur_page to load_item_list, whose action sequence fills the ring cell by cell. A draw goes
 * through move_to_item, which plans the steps, then spin_step, which re-arms a timer until
 * end_spin unlocks the button. Fill and spin both drive the one highlight sprite, and deferred
 * callbacks check a life token before touching the view.
 */
#include "src/legacy/VipTreasure/KzVipTreasureView.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Tips/KzItemTips.hpp"
#include "src/legacy/Vip/KzVipPageConfig.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureController.hpp"
#include "src/legacy/VipTreasure/KzVipTreasureModel.hpp"

namespace {
// Lengths here and in the header are unscaled; they are multiplied by g_res where they are used.
constexpr double kGap = 6;
constexpr double kRecordWidth = 220, kRecordHeight = 178;
constexpr double kTipWidth = 200, kTipHeight = 150;

std::shared_ptr<KzSprite> frame(const std::string& name) {
    auto s = std::make_shared<KzSprite>();
    s->set_sprite_from_frame_name(name);
    return s;
}

// The icon frame of a prize: its item's ResId and ".png"; nothing without an item.
std::optional<std::string> icon_of(int64_t prize) {
    auto item = KzVipTreasureModel::special_to_itemid(prize);
    if (!item) return std::nullopt;
    return std::to_string(propItem().get(*item)->ResId) + ".png";
}
}  // namespace

// Walks the square's edge clockwise, three cells to a side, so each corner belongs to one side
// only: cell 4 gives {3, 0}, cell 7 gives {3, 3}, cell 10 gives {0, 3} and cell 12 gives {0, 1}.
// The last return takes whatever the tests above it let through, so the argument must lie in 1 to
// 12.
std::pair<int, int> KzVipTreasureView::ring_slot(int cell) {
    if (cell >= 1 && cell <= 3) return {cell - 1, 0};
    if (cell >= 4 && cell <= 6) return {3, cell - 4};
    if (cell >= 7 && cell <= 9) return {3 - (cell - 7), 3};
    return {0, 3 - (cell - 10)};
}

// The start on cell 1 is not a step, so the first lap adds 11 steps and the first step goes to
// cell 2. For a prize in cell 5 the plan is 11 steps of 0.1 s, 12 of 0.15 s and 5 of 0.3 s: 28
// steps in 4.4 s, slowing with each lap.
std::vector<KzVipTreasureView::SpinStep> KzVipTreasureView::spin_plan(const std::vector<KzTreasureCell>* cells,
                                                                       int64_t prize) {
    // A null list or one shorter than the ring simply holds no prize in the cells it lacks, so the
    // search runs on without reading past the end.
    auto holds = [&](int cell) {
        return cells && cell <= static_cast<int>(cells->size()) && (*cells)[static_cast<size_t>(cell - 1)].itemID == prize;
    };
    std::vector<SpinStep> steps;
    int cell = 1, laps = 3;
    // laps counts down from 3, and a match counts only once it reaches 1; the prize is passed over
    // in the first two laps. If several cells hold it, the lowest numbered one ends the plan.
    while (!(laps == 1 && holds(cell))) {
        int next = cell + 1, left = laps;
        if (next > MAX_GZ_NUM) {
            next = 1;
            --left;
        }
        // A prize in no cell: the third lap ends on the last cell.
        if (left == 0) break;
        cell = next;
        // Stored before the step is pushed, so cell 1 of a new lap already has that lap's slower
        // time: the first wrap gives 0.3 / 2 = 0.15 s.
        laps = left;
        steps.push_back({cell, 0.3 / laps});
    }
    return steps;
}

KzVipTreasureView::KzVipTreasureView(std::shared_ptr<KzVipTreasureModel> model) : model_(std::move(model)) {
    name_ = "KzVipTreasureView";
    origin_ = {g_pos_center.x - WIDTH / 2 * g_res + 80 * g_res, g_pos_center.y - HEIGHT / 2 * g_res - 20 * g_res};
    // The callbacks below hold a plain this, which does not keep the view alive; the token lets
    // each one find out that the view is gone before it uses a member.
    const auto alive = life_token();
    set_enable_touch(true);
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            return !alive.expired() && on_touch(phase, x, y);
        },
        TOUCH_LAYER_VIEW - 3);
    // The build is split by a delay after each stage but the last, so the widgets appear in
    // stages. Members of later stages are still null in between, which is why code that can run
    // early tests built_ or the pointer.
    load_ = std::make_unique<KzLoadDelay>(
        [this, alive](KzLoadDelay& loader) -> KzLoadDelay::Body {
            if (alive.expired()) co_return;
            build_ring();
            co_await loader.delay();
            build_pager();
            co_await loader.delay();
            build_records();
            co_await loader.delay();
            build_token_line();
            co_await loader.delay();
            build_button();
        },
        [this, alive] {
            if (alive.expired()) return;
            // Must be set before the four refreshes, since each of them ends in a method that does
            // nothing while built_ is false. They bring in whatever the model received during the
            // build.
            built_ = true;
            update_xunbaofu_num();
            update_my_record();
            update_other_record();
            show_cur_page();
        });
}

// The pending spin timer is removed from the timer manager here, as letting go of the pointer
// alone is not relied on to cancel it.
KzVipTreasureView::~KzVipTreasureView() {
    if (spin_timer_) KzTimerMng::del_timer(spin_timer_);
}

// Halts both kinds of deferred work: the remaining build stages and a spin under way. With the
// timer pointer reset, spinning() reports false; widgets already built stay in place.
void KzVipTreasureView::stop_building() {
    if (load_) load_->stop();
    if (spin_timer_) KzTimerMng::del_timer(spin_timer_);
    spin_timer_.reset();
}

// Cells are 72 wide with a gap of 6, so neighbours are 78 apart. Cell 5 sits in column 3, row 1:
// at g_res 1 its centre is origin_.x + 46 + 234 = 280 and origin_.y + 394 - 78 = 316. Rows are
// subtracted because y grows upwards while rows count down from the top.
LegacyPoint KzVipTreasureView::cell_position(int cell) const {
    const auto [column, row] = ring_slot(cell);
    const double step = (CELL + kGap) * g_res;
    return {origin_.x + (CELL / 2 + 10) * g_res + column * step,
            origin_.y + (HEIGHT - 10 - CELL / 2) * g_res - row * step};
}

void KzVipTreasureView::build_ring() {
    auto bg = std::make_shared<KzSprite>();
    bg->set_sprite_from_file(std::string(RESOURCE_PATH) + "yyactivity/yyactivity_viptreasure_bg.png");
    bg->set_anchor_point(0, 0);
    bg->set_position(origin_.x, origin_.y);
    add_child(bg, 0);
    // Both lists get their full length now, so fill_cell and end_spin can index them by cell - 1;
    // an entry stays null until its cell is first filled.
    item_sprite_list_.assign(MAX_GZ_NUM, {});
    item_num_ttf_.assign(MAX_GZ_NUM, nullptr);
    for (int cell = 1; cell <= MAX_GZ_NUM; ++cell) {
        auto gz = frame("ui_gzbg.png");
        gz->set_position(cell_position(cell).x, cell_position(cell).y);
        // Scales the cell picture to the width CELL whatever its own size. The lower bound of 1
        // keeps a zero width from dividing, and a picture with no known size counts as CELL wide.
        gz->set_scale(CELL * g_res / std::max(1.0, gz->get_content_size().value_or(LegacySize{CELL, CELL}).width));
        add_child(gz, 1);
        gz_list_.push_back(gz);
    }
    selected_bg_ = std::make_shared<KzSprite>();
    selected_bg_->set_sprite_from_file(std::string(RESOURCE_PATH) +
                                       "yyactivity/yyactivity_viptreasure_select.png");
    selected_bg_->set_position(cell_position(2).x, cell_position(2).y);
    // Draw order within the ring: background 0, cell frames 1, icons 2, counts 3, highlight 4. The
    // highlight starts on cell 2, the same cell as the initial cur_idx_.
    add_child(selected_bg_, 4);
}

void KzVipTreasureView::build_pager() {
    // The pager, the token line and the button stand inside the ring, clear of its cells: the
    // pager and its two buttons between the left and right columns, the button above the bottom row.
    const double w = 96 * g_res, h = 36 * g_res;
    const LegacyPoint centre = {origin_.x + (10 + 2 * (CELL + kGap)) * g_res,
                                origin_.y + (HEIGHT - 130) * g_res};
    mask_layer_ = std::make_shared<KzLayerMask>(w, h, LegacyColor{0, 0, 0, 0}, TOUCH_LAYER_VIEW - 4);
    mask_layer_->set_position(centre.x - w / 2, centre.y - h / 2);
    add_child(mask_layer_, 5);
    const int pages = static_cast<int>(vip_page_config().size());
    mask_layer_->set_move_type(true, MOVE_ORIENT_PAGE, BENCH_MARK_LEFT, pages);
    const auto alive = life_token();
    mask_layer_->set_page_func(
        [this, alive, w, h](int page) {
            if (alive.expired()) return;
            auto label = std::make_shared<KzLabelTTF>("VIP " + std::to_string(page) + " 奖励", "Arial", 20.0);
            // Pages count from 1 and lie side by side, each w wide: page 1 is centred at w / 2 and
            // page 2 at 1.5 w.
            label->set_position(w * (page - 1) + w / 2, h / 2);
            mask_layer_->add_layer_object(label);
        },
        [this, alive](int page) {
            if (alive.expired()) return;
            // The page count comes from the config table, so the page is capped at MAX_VIP_LV
            // before it is used to ask the model for prizes and tokens.
            cur_page_ = std::min(page, MAX_VIP_LV);
            show_cur_page();
        });
    // An empty config table has no first page to select. Any show_cur_page that this sets off
    // during the build returns at once, as built_ is still false.
    if (pages > 0) mask_layer_->set_current_page(1);
    // Takes the values -1 and 1: the left button, then the right one, which uses the same picture
    // turned by 180 degrees.
    for (int side = -1; side <= 1; side += 2) {
        auto turn = std::make_shared<KzButton>(
            "plist", "frameui_nextpage",
            [this, alive, side] {
                if (alive.expired() || !mask_layer_) return;
                if (side > 0)
                    mask_layer_->next_page();
                else
                    mask_layer_->pre_page();
                cur_page_ = std::min(mask_layer_->page_index_.value_or(1), MAX_VIP_LV);
                show_cur_page();
            },
            TOUCH_LAYER_VIEW - 5);
        turn->set_position(centre.x + side * (w / 2 + 15 * g_res), centre.y);
        turn->set_scale(0.45);
        if (side > 0) turn->set_rotation(180);
        if (turn->core_) turn->core_->setName(side > 0 ? "treasure_next_page" : "treasure_pre_page");
        add_child(turn, 6);
    }
}

// Both boxes come from one local function that writes the new view and label into the members
// passed by reference. At g_res 1 the first caption's top is at 430 and its box spans 224 to 402;
// the second starts at 210 and its box spans 4 to 182, so a taller box needs new offsets.
void KzVipTreasureView::build_records() {
    const double x = origin_.x + (10 + 4 * (CELL + kGap) + 20) * g_res;
    auto box = [&](const char* title, double top, std::shared_ptr<KzLayerMask>& view,
                   std::shared_ptr<KzLabelTTF>& label) {
        auto caption = std::make_shared<KzLabelTTF>(std::string(title), "Arial", 20.0);
        caption->set_color(KzColor::create(KzColor::VALUE));
        caption->set_anchor_point(0, 1);
        caption->set_position(x, top);
        add_child(caption, 5);
        const double w = kRecordWidth * g_res, h = kRecordHeight * g_res;
        view = std::make_shared<KzLayerMask>(w, h, LegacyColor{0, 0, 0, 90}, TOUCH_LAYER_VIEW - 4);
        view->set_position(x, top - 28 * g_res - h);
        view->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP);
        add_child(view, 5);
        // The label wraps at the box width less 10, and its height of 0 leaves it free to grow
        // with the text; update_record measures the result to set the scroll range.
        label = std::make_shared<KzLabelTTF>(std::string(""), "Arial", 16.0, LegacySize{w - 10 * g_res, 0}, 0, 0);
        label->set_anchor_point(0, 1);
        label->set_position(5 * g_res, h);
        view->add_layer_object(label);
    };
    box("大家寻到了什么", origin_.y + (HEIGHT - 10) * g_res, other_record_view_, other_record_ttf_);
    box("我寻到的东东", origin_.y + (HEIGHT - 230) * g_res, my_record_view_, my_record_ttf_);
}

// The two labels meet at one x: the page number is anchored by its right edge and the token text
// by its left. They read as a single line, and a second digit grows leftwards without moving the
// text.
void KzVipTreasureView::build_token_line() {
    const double cx = origin_.x + (10 + 2 * (CELL + kGap)) * g_res;
    const double y = origin_.y + (HEIGHT - 175) * g_res;
    page_ttf_ = std::make_shared<KzLabelTTF>(std::string("1"), "Arial", 20.0);
    page_ttf_->set_color(KzColor::create(KzColor::VALUE));
    page_ttf_->set_anchor_point(1, 0.5);
    page_ttf_->set_position(cx - 60 * g_res, y);
    add_child(page_ttf_, 5);
    xunbaofu_ttf_ = std::make_shared<KzLabelTTF>(std::string("级寻宝符 x 0"), "Arial", 20.0);
    xunbaofu_ttf_->set_anchor_point(0, 0.5);
    xunbaofu_ttf_->set_position(cx - 60 * g_res, y);
    add_child(xunbaofu_ttf_, 5);
}

void KzVipTreasureView::build_button() {
    const auto alive = life_token();
    treasure_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_chengsebutton",
        [this, alive] {
            // The flag is tested as well as the button's enabled state, so a press during a locked
            // draw sends no second search.
            if (alive.expired() || btn_lock_) return;
            if (auto controller = kz_vip_treasure_controller()) controller->treasure_search(cur_page_);
        },
        TOUCH_LAYER_VIEW - 5, std::string("寻宝"), 24.0);
    treasure_btn_->set_position(origin_.x + (10 + 2 * (CELL + kGap)) * g_res,
                                origin_.y + (HEIGHT - 218) * g_res);
    if (treasure_btn_->core_) treasure_btn_->core_->setName("treasure_search");
    add_child(treasure_btn_, 6);
    // lock_btn may have been called before this stage, when there was no button to disable; the
    // stored flag is applied to it now.
    lock_btn(btn_lock_);
}

void KzVipTreasureView::show_cur_page() {
    if (!built_) return;
    if (page_ttf_) page_ttf_->set_string(std::to_string(cur_page_));
    update_xunbaofu_num();
    // A page whose list the model does not have yet leaves the ring as it was; only the page
    // number and token count change.
    if (const auto* cells = model_ ? model_->get_item_list(cur_page_) : nullptr) load_item_list(*cells);
}

// With FILL_FADE at 0.01 s the twelve cells take 0.24 s, and the closing fade brings the sweep to
// 0.44 s. Cells beyond the end of a short list are still swept but keep their former prize and
// count.
void KzVipTreasureView::load_item_list(const std::vector<KzTreasureCell>& cells) {
    if (!built_ || !selected_bg_) return;
    // The highlight sweeps the ring once: at each cell it fades out, the cell takes its prize
    // and count, and it fades in; after the last cell it fades out. A new fill replaces a
    // sweep still running.
    if (fill_sweep_) selected_bg_->stop_action(fill_sweep_);
    const auto alive = life_token();
    std::vector<engine::FiniteActionPtr> steps;
    for (int cell = 1; cell <= MAX_GZ_NUM; ++cell) {
        steps.push_back(engine::CallFunction::create([this, alive, cell] {
            if (alive.expired()) return;
            const LegacyPoint at = cell_position(cell);
            selected_bg_->set_position(at.x, at.y);
        }));
        steps.push_back(engine::FadeOut::create(FILL_FADE));
        if (cell <= static_cast<int>(cells.size()))
            steps.push_back(engine::CallFunction::create([this, alive, cell, prize = cells[cell - 1]] {
                if (!alive.expired()) fill_cell(cell, prize);
            }));
        steps.push_back(engine::FadeIn::create(FILL_FADE));
    }
    steps.push_back(engine::FadeOut::create(FILL_END_FADE));
    steps.push_back(engine::CallFunction::create([this, alive] {
        // Clearing the handle is what makes filling() false again, so it has to be the last action
        // of the sequence.
        if (!alive.expired()) fill_sweep_.reset();
    }));
    fill_sweep_ = selected_bg_->run_action(engine::Sequence::create(std::move(steps)));
}

// Replaces the icon but reuses the count label, which is created on the first fill. The label
// shows how many are left, while the reward amount is only stored, for the tip that on_touch
// opens.
void KzVipTreasureView::fill_cell(int cell, const KzTreasureCell& content) {
    auto& prize = item_sprite_list_[static_cast<size_t>(cell - 1)];
    if (prize.icon) prize.icon->remove_from_parent();
    // The icon is reset to null with the rest of the record, so a prize that maps to no item
    // leaves a cell without an icon, which on_touch then passes over.
    prize = {nullptr, content.itemID, content.rewrard_num};
    const LegacyPoint at = cell_position(cell);
    if (auto icon = icon_of(prize.item_id)) {
        prize.icon = frame(*icon);
        prize.icon->set_position(at.x, at.y);
        add_child(prize.icon, 2);
    }
    auto& label = item_num_ttf_[static_cast<size_t>(cell - 1)];
    if (!label) {
        label = std::make_shared<KzLabelTTF>(std::string(""), "Arial", 16.0);
        label->set_anchor_point(0, 0);
        label->set_position(at.x - CELL / 2 * g_res + 4 * g_res, at.y - CELL / 2 * g_res + 2 * g_res);
        add_child(label, 3);
    }
    label->set_string(std::to_string(content.remain));
}

// The cells come from the model's current page, which is held apart from cur_page_, the page on
// show here.
void KzVipTreasureView::move_to_item(int64_t prize) {
    if (!built_) {
        // No spin can run before the build is done, so end_spin would never come to release the
        // button; the lock is lifted here instead.
        lock_btn(false);
        return;
    }
    // A spin still under way is dropped before its plan is overwritten; otherwise two timers would
    // advance the same spin_at_.
    if (spin_timer_) KzTimerMng::del_timer(spin_timer_);
    spin_timer_.reset();
    spin_ = spin_plan(model_ ? model_->get_item_list(model_->get_cur_page()) : nullptr, prize);
    spin_at_ = 0;
    spin_prize_ = prize;
    spin_step();
}

// Shows one step and arms a timer for as long as that step's fade-in, and the timer calls this
// method again. After the last step one more call finds the plan used up and ends the spin, so the
// final cell finishes its fade first.
void KzVipTreasureView::spin_step() {
    if (spin_timer_) KzTimerMng::del_timer(spin_timer_);
    spin_timer_.reset();
    if (spin_at_ >= spin_.size()) {
        end_spin();
        return;
    }
    // The index moves on before the timer is armed, so the next call takes the following step.
    const SpinStep step = spin_[spin_at_++];
    cur_idx_ = step.cell;
    const LegacyPoint at = cell_position(step.cell);
    selected_bg_->set_position(at.x, at.y);
    selected_bg_->set_opacity(0);
    selected_bg_->run_action(engine::FadeIn::create(step.seconds));
    const auto alive = life_token();
    spin_timer_ = KzTimerMng::add_timer(step.seconds, [this, alive](double) {
        if (!alive.expired()) spin_step();
    });
}

// The count is rewritten only when the cell under the highlight really holds the drawn prize.
// After a prize found in no cell, the highlight rests on cell 12, the test fails and its count
// stays. The record and the button are refreshed in either case.
void KzVipTreasureView::end_spin() {
    if (const auto* cells = model_ ? model_->get_item_list(model_->get_cur_page()) : nullptr)
        if (cur_idx_ >= 1 && cur_idx_ <= static_cast<int>(cells->size()) &&
            (*cells)[static_cast<size_t>(cur_idx_ - 1)].itemID == spin_prize_ && item_num_ttf_[static_cast<size_t>(cur_idx_ - 1)])
            item_num_ttf_[static_cast<size_t>(cur_idx_ - 1)]->set_string(
                std::to_string((*cells)[static_cast<size_t>(cur_idx_ - 1)].remain));
    update_my_record();
    lock_btn(false);
}

void KzVipTreasureView::update_xunbaofu_num() {
    if (!built_ || !xunbaofu_ttf_ || !model_) return;
    xunbaofu_ttf_->set_string("级寻宝符 x " + std::to_string(model_->get_xunbaofu_num(cur_page_)));
}

// Sets the text, gives the box the new content height as its scroll range, and scrolls to the end
// when the text is taller than the box.
void KzVipTreasureView::update_record(const std::shared_ptr<KzLayerMask>& box,
                                      const std::shared_ptr<KzLabelTTF>& label, const std::string& text) {
    if (!built_ || !box || !label) return;
    label->set_string(text.empty() ? std::string(" ") : text);
    const double h = label->get_content_size().value_or(LegacySize{}).height;
    box->set_move_type(true, MOVE_ORIENT_VERT, BENCH_MARK_TOP, h);
    // At g_res 1 a text 250 high in a box 178 high moves the layer up to 72, which puts the last
    // line at the box's bottom edge. The target is absolute, so repeated updates do not add up.
    if (h > box->height_) box->layer_->run_action(engine::MoveTo::create(0.5, engine::Vec2(0, h - box->height_)));
}

void KzVipTreasureView::update_my_record() {
    if (model_) update_record(my_record_view_, my_record_ttf_, model_->get_my_record());
}

void KzVipTreasureView::update_other_record() {
    if (model_) update_record(other_record_view_, other_record_ttf_, model_->get_other_record());
}

// The flag is kept even while there is no button, for build_button to apply.
void KzVipTreasureView::lock_btn(bool lock) {
    btn_lock_ = lock;
    if (treasure_btn_) treasure_btn_->set_enable(!lock);
}

// Returns true when the touch was used. A touch on the open tip is used and leaves it open; a
// touch elsewhere closes it and goes on to the prizes, so one tap can swap one tip for another.
bool KzVipTreasureView::on_touch(const std::string& phase, double x, double y) {
    if (phase != "began") return false;
    if (item_tip_) {
        if (item_tip_->get_parent() && item_tip_->is_in_pos(x, y)) return true;
        item_tip_->remove_from_parent();
        item_tip_.reset();
    }
    for (const auto& prize : item_sprite_list_) {
        if (!prize.icon || !prize.icon->is_in_pos(x, y)) continue;
        if (auto item = KzVipTreasureModel::special_to_itemid(prize.item_id))
            item_tip_ = KzItemTips::open(static_cast<int>(*item), static_cast<int>(prize.reward_num),
                                         {kTipWidth * g_res, kTipHeight * g_res}, {x + kTipWidth / 2 * g_res, y});
        return true;
    }
    return false;
}

static KzModuleRegistrar registrar("legacy.VipTreasure.KzVipTreasureView", [] { return std::any{}; });
