/*
 * Builds the quest log window and answers its taps. The entries come from the quest controller
 * into quest_array_, and init_quest_list makes one button per entry, so both vectors share the
 * same indexes. A tap goes through touch_began to the button's callback and on to select, which
 * moves the highlight and rebuilds the right side. That side holds either a description layer or
 * the daily pane, and each path clears the other before it draws. Give-up and go-to requests are
 * handed back to the controller.
 */
#include "src/legacy/Quest/KzQuestView.hpp"

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzDailyQuestView.hpp"
#include "src/legacy/Quest/KzQuestBtn.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"

namespace {
constexpr double kTextSize = 20;
constexpr double kTitleSize = 26;
constexpr double kRewardTitleSize = 23;
}  // namespace

std::shared_ptr<KzQuestView> KzQuestView::create() {
    // build() runs only once a shared_ptr owns the view, which the constructor cannot offer.
    auto view = std::shared_ptr<KzQuestView>(new KzQuestView());
    view->build();
    return view;
}

KzQuestView::KzQuestView() {
    name_ = "KzQuestView";
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
}

void KzQuestView::build() {
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    add_window_frame("quest_view_close");
    add_label_ttf("任务", kTitleSize * res, {c.x - width_ / 2 + 40 * res, c.y + height_ / 2 - 30 * res},
                  KzColor::TITLE, std::make_pair(0, 0.5));
    auto inner = KzUtil::create_bg2(width_ - 40 * res, height_ - 100 * res);
    inner->set_position(c.x, c.y - 20 * res);
    add_child(inner);
    // The right half holds the description.
    auto desc_bg = std::make_shared<KzSprite>();
    desc_bg->set_sprite_from_file(std::string(RESOURCE_PATH) + "frameui/frameui_quest_view_bg.png");
    desc_bg->set_anchor_point(0.5, 0.5);
    // With a scale of 1 this is 402 by 410 inside the 824 by 430 inner frame. Centred at c.x +
    // 206, the picture spans c.x + 5 to c.x + 407 and leaves 10 units free above and below.
    const double half_w = (width_ - 40 * res) / 2 - 10 * res, half_h = height_ - 120 * res;
    // A picture that reports no size, or a zero one, stays unscaled; the test also keeps the
    // divisions off zero.
    if (auto size = desc_bg->get_content_size(); size && size->width > 0 && size->height > 0) {
        desc_bg->set_scaleX(half_w / size->width);
        desc_bg->set_scaleY(half_h / size->height);
    }
    desc_bg->set_position(c.x + half_w / 2 + 5 * res, c.y - 20 * res);
    add_child(desc_bg);

    const auto alive = life_token();

    // The touch function holds a raw this, so it asks the life token first and refuses the touch
    // once the view is gone.
    register_touch_func([this, alive](double x, double y) { return !alive.expired() && touch_began(x, y); });
    init_quest_list();
}

// Gathers the entries in display order: the tracked main quest, then accepted and acceptable
// quests by ascending id, then the daily entry. Without a controller the list is empty, and that
// includes the daily entry.
std::vector<std::shared_ptr<KzQuestRecord>> KzQuestView::set_quest_array() {
    std::vector<std::shared_ptr<KzQuestRecord>> out;
    auto controller = kz_quest_controller();
    if (!controller) return out;
    if (auto main = controller->get_current_main_quest()) out.push_back(main);
    for (const auto* list : {&controller->cur_quest_list_, &controller->valid_quest_list_}) {
        for (const auto& [id, quest] : *list) {
            // The break leaves only the inner loop, but the size test then stops the second list
            // at its first entry too. With a tracked main quest three places remain, without one
            // all four.
            if (out.size() >= MAX_QUESTS) break;
            const auto* row = propQuest().get(id);
            // The tracked main quest already stands in front, so main quests are passed over here.
            // A quest whose id has no table row is kept.
            if (row && row->Type == QUEST_TYPE_MAIN) continue;
            out.push_back(quest);
        }
    }
    auto daily = kz_daily_quest_controller();
    // Added after the limit was applied, so the list can reach five entries. The record is a fresh
    // copy of name and state and does not follow later changes of the daily quest.
    if (auto day = daily ? daily->get_day_quest() : std::nullopt) {
        auto entry = std::make_shared<KzQuestRecord>();
        entry->type_ = QUEST_TYPE_DAY;
        entry->name_ = day->name;
        entry->state_ = day->state;
        out.push_back(entry);
    }
    return out;
}

// Can be called again at any time: the old layer takes its buttons and highlight with it, and
// entries and buttons are refilled together so that their indexes keep matching. The first entry
// ends up selected.
void KzQuestView::init_quest_list() {
    quest_array_ = set_quest_array();
    if (quest_btn_layer_) quest_btn_layer_->remove_from_parent();
    questbtn_arry_.clear();
    quest_btn_layer_ = std::make_shared<KzLayer>();
    add_child(quest_btn_layer_);

    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double left = c.x - width_ / 2 + 30 * res;
    double y = c.y + height_ / 2 - 90 * res;
    selectbg_ = std::make_shared<KzSprite>();
    selectbg_->set_sprite_from_frame_name("framui_quest_selectbg");
    selectbg_->set_anchor_point(0, 1);
    // Parked far off screen until a selection gives it a button to sit behind.
    selectbg_->set_position(-10000, -10000);
    quest_btn_layer_->add_child(selectbg_);
    const auto alive = life_token();
    for (size_t i = 0; i < quest_array_.size(); ++i) {
        auto button = std::make_shared<KzQuestBtn>(quest_array_[i], [this, alive, i] {
            if (!alive.expired()) select(i);
        });
        button->set_anchor_point(0, 1);
        button->set_position(left, y);
        if (button->core_) button->core_->setName("quest_btn_" + std::to_string(i + 1));
        quest_btn_layer_->add_child(button, 1);
        questbtn_arry_.push_back(button);
        // The anchor is the top left corner, so each button starts where the one above ends. With
        // a scale of 1 and buttons 60 high, the tops lie at c.y + 175, c.y + 115 and so on; 60
        // also stands in for an unknown height.
        y -= button->get_content_size().value_or(LegacySize{0, 60}).height;
    }
    // select would drop the daily pane as well, but an empty list never gets there.
    drop_daily_layer();
    if (!questbtn_arry_.empty()) {
        select(0);
    } else {
        remove_desc_layer();
    }
}

// The two buttons are children of the layer, so they leave the window with it; the members are
// reset so that no caller reaches a button that is no longer shown.
void KzQuestView::remove_desc_layer() {
    if (quest_desc_layer_) quest_desc_layer_->remove_from_parent();
    quest_desc_layer_.reset();
    giveup_btn_.reset();
    goto_btn_.reset();
}

void KzQuestView::drop_daily_layer() {
    if (!daily_layer_) return;
    // The controller was given this pane by set_view, so it is told to let go before the pane
    // leaves the window.
    if (auto daily = kz_daily_quest_controller()) daily->close_daily_view();
    daily_layer_->remove_from_parent();
    daily_layer_.reset();
}

// Goes straight to config_daily_quest_desc instead of through select, so a daily pane already open
// is kept and not rebuilt.
void KzQuestView::select_daily_quest() {
    for (size_t i = 0; i < quest_array_.size(); ++i) {
        if (quest_array_[i]->type_ != QUEST_TYPE_DAY) continue;
        const auto& button = questbtn_arry_[i];
        selectbg_->set_position(button->get_point_positionX(), button->get_point_positionY());
        config_daily_quest_desc(quest_array_[i]);
        return;
    }
    drop_daily_layer();
    remove_desc_layer();
}

void KzQuestView::config_daily_quest_desc(const std::shared_ptr<KzQuestRecord>& quest) {
    if (!quest) return;
    // An open pane stays as it is. Callers that want a new one, such as config_quest_desc, drop
    // the old one first.
    if (daily_layer_) return;
    remove_desc_layer();
    // Left empty on purpose of layout: the daily pane takes the place of the text, starting at the
    // same corner as a description would.
    quest_desc_layer_ = std::make_shared<KzLayer>();
    add_child(quest_desc_layer_, 2);
    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    daily_layer_ = KzDailyQuestView::create({c.x + 20 * res, c.y + height_ / 2 - 100 * res});
    add_child(daily_layer_, 3);
    if (auto daily = kz_daily_quest_controller()) daily->set_view(daily_layer_);
}

void KzQuestView::select(size_t index) {
    // Covers an empty list and an index from a callback made for a longer list.
    if (index >= questbtn_arry_.size()) return;
    const auto& button = questbtn_arry_[index];
    selectbg_->set_position(button->get_point_positionX(), button->get_point_positionY());
    config_quest_desc(quest_array_[index]);
}

void KzQuestView::config_quest_desc(const std::shared_ptr<KzQuestRecord>& quest) {
    if (!quest) return;
    // Done before the kind is looked at, so the pane never lies over a description; it also means
    // that tapping the daily entry again builds a new pane.
    drop_daily_layer();
    // An ordinary quest has no type_, and an empty optional equals no value, so it falls through.
    // The daily entry must leave here because its record carries no table id to look up.
    if (quest->type_ == QUEST_TYPE_DAY) {
        config_daily_quest_desc(quest);
        return;
    }
    const auto* row = propQuest().get(quest->id_);
    if (quest_desc_layer_) quest_desc_layer_->remove_from_parent();
    quest_desc_layer_ = std::make_shared<KzLayer>();
    add_child(quest_desc_layer_, 2);
    giveup_btn_.reset();
    goto_btn_.reset();
    // The old text and buttons are already gone, so a quest without a table row shows an empty
    // right side.
    if (!row) return;

    const double res = g_res;
    const LegacyPoint c = g_pos_center;
    const double x = c.x + 20 * res;
    double y = c.y + height_ / 2 - 100 * res;
    auto& layer = *quest_desc_layer_;
    std::string detail = row->Detail;
    // The second counter is the one shown, so a quest with no counters or just one keeps the plain
    // text.
    if (quest->data_.size() > 1)
        detail += "(" + std::to_string(quest->data_[1]) + "/" + std::to_string(row->RunData[1]) + ")";
    const LegacySize box{width_ / 2 - 40 * res, 80 * res};
    auto detail_label =
        layer.add_label_ttf(detail, kTextSize * res, {x, y}, KzColor::NORMAL, std::make_pair(0, 1), box, 0);
    if (detail_label->core_) detail_label->core_->setName("quest_detail");
    y -= 100 * res;
    layer.add_label_ttf("任务奖励", kRewardTitleSize * res, {x, y}, KzColor::TITLE, std::make_pair(0, 0.5));
    y -= 36 * res;
    layer.add_label_ttf("经验:" + kz_number_text(static_cast<double>(row->RewardExp)), kTextSize * res,
                        {x, y}, KzColor::VALUE, std::make_pair(0, 0.5));
    y -= 30 * res;
    layer.add_label_ttf("金币:" + kz_number_text(static_cast<double>(row->RewardSilver)), kTextSize * res,
                        {x, y}, KzColor::VALUE, std::make_pair(0, 0.5));
    y -= 30 * res;
    std::string items;
    for (const auto& reward : row->RewardItem) {
        const auto* item = propItem().get(reward.id);
        // Rewards the item table does not know are left out; if none remains, the line reads "无".
        if (!item) continue;
        items += item->Name + "x" + std::to_string(reward.count) + "    ";
    }
    layer.add_label_ttf("物品:" + (items.empty() ? std::string("无") : items), kTextSize * res, {x, y},
                        KzColor::VALUE, std::make_pair(0, 0.5));

    const double by = c.y - height_ / 2 + 60 * res;
    const int id = quest->id_;
    const auto alive = life_token();
    // Only a quest in this state can be given up, and giveup_btn_ stays null for the others.
    if (quest->state_ == QUEST_STATE_ROLL) {
        giveup_btn_ = std::make_shared<KzButton>(
            "plist", "frameui_normalbutton",
            [this, alive, id] {
                if (alive.expired()) return;
                // One request per description shown.
                if (giveup_btn_) giveup_btn_->set_enable(false);
                if (auto controller = kz_quest_controller()) controller->send_cancel_quest(id);
            },
            TOUCH_LAYER_VIEW - 1, std::string("放弃任务"), kTextSize * res);
        giveup_btn_->set_position(x + 80 * res, by);
        layer.add_child(giveup_btn_);
    }
    goto_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [quest] {
            auto controller = kz_quest_controller();
            if (!controller) return;
            // The log closes first, so that the walk or the stage chooser started next is not
            // covered by it. The callback uses the captured record and no member of the view,
            // which may be gone by then.
            controller->close_quest_view();
            controller->do_quest(quest);
        },
        TOUCH_LAYER_VIEW - 1, std::string("前往任务"), kTextSize * res);
    goto_btn_->set_position(x + 260 * res, by);
    layer.add_child(goto_btn_);
}

bool KzQuestView::touch_began(double x, double y) {
    for (const auto& button : questbtn_arry_) {
        if (button->is_in_pos(x, y)) {
            if (auto callback = button->callback_) callback();
            // One touch presses one button at most, and the loop ends right after the callback.
            break;
        }
    }
    return true;
}

void KzQuestView::close() {
    drop_daily_layer();
    auto controller = kz_quest_controller();
    // While the controller holds this view, closing is its job, so that its pointer is cleared
    // too. A view it does not hold closes itself directly.
    if (controller && controller->quest_view_.get() == this) {
        controller->close_quest_view();
        return;
    }
    KzLayerView::close();
}

static KzModuleRegistrar registrar("legacy.Quest.KzQuestView", [] { return std::any{}; });
