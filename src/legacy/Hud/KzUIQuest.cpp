/*
 * Shows the tracked quest at the left of the town screen and acts on it when pressed. build
 * creates the hidden labels, the touch handler and the collapse button, then registers with the
 * quest controller, which hands records to set_current_quest. That method fills and lays out the
 * texts and locks or unlocks the guide's UI; a press goes through on_touch_begin to act, which
 * picks the quest action by type. For low levels a per-frame update also shows a pointing hand
 * once the own character has stood idle long enough.
 */
#include "src/legacy/Hud/KzUIQuest.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerEXPTip.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/NewGuide/KzFrameLoop.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

const utility::Trace log_quest_ui("[KzUIQuest]");

constexpr double kFontSize = 20;
constexpr double kTextGap = 6;
const LegacyColor kPressed{198, 168, 0};

std::shared_ptr<KzPlayerMng> players() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

// Counts as level 1 while the player manager, the own model or its level is missing, so the
// tracker can be built before the character is known.
int own_level() {
    auto mng = players();
    const auto& own = mng ? mng->get_player_owner_model() : nullptr;
    return own ? own->level_.value_or(1) : 1;
}

}  // namespace

// The set-up is kept out of the constructor because build calls shared_from_this, which works only
// once a shared_ptr owns the object.
std::shared_ptr<KzUIQuest> KzUIQuest::create() {
    auto tracker = std::make_shared<KzUIQuest>();
    tracker->build();
    return tracker;
}

KzUIQuest::KzUIQuest() {
    name_ = "KzUIQuest";
}

void KzUIQuest::build() {
    // Read once: the decision below whether to create the hand is not taken again when the
    // character gains levels, while act() asks for the current level each time.
    level_ = own_level();
    quest_bg_ = std::make_shared<KzSprite>();
    quest_bg_->set_sprite_from_frame_name("frameui_quest");
    quest_bg_->set_anchor_point(0, 0.5);
    quest_bg_->set_position(g_pos_leftTop.x + 45, g_pos_leftTop.y - 200);
    add_child(quest_bg_);

    const LegacyPoint at = quest_bg_->get_point_position();
    main_logo_ = KzFrameLoop::looping_sprite(KzFrameLoop::numbered("quest_tips_", 0, 15, 1), 0.15);
    main_logo_->set_anchor_point(0, 0.5);
    main_logo_->set_position(at.x, at.y);
    add_child(main_logo_, 1);
    main_ttf_ = std::make_shared<KzLabelTTF>("主线任务名称", "Arial", kFontSize);
    main_ttf_->set_anchor_point(0, 0.5);
    main_ttf_->set_color(KzColor::create(KzColor::TITLE));
    add_child(main_ttf_, 1);
    main_status_ttf_ = std::make_shared<KzLabelTTF>("(任务可接)", "Arial", kFontSize);
    main_status_ttf_->set_anchor_point(0, 0.5);
    add_child(main_status_ttf_, 1);
    layout_texts();
    // Nothing shows until the quest controller gives the first record.
    main_logo_->set_visible(false);
    main_ttf_->set_visible(false);
    main_status_ttf_->set_visible(false);

    // The callbacks below are kept by nodes and by the tracker itself; a shared pointer in them
    // could keep the tracker alive after its scene has dropped it.
    const std::weak_ptr<KzUIQuest> weak = std::static_pointer_cast<KzUIQuest>(shared_from_this());
    if (auto scene = kz_current_scene()) {
        suojin_btn_ = std::make_shared<KzButton>(
            "plist", "frameui_quest_suojin",
            [weak] {
                if (auto t = weak.lock()) t->on_suojin();
            },
            TOUCH_LAYER_VIEW);
        suojin_btn_->set_position(at.x, at.y);
        // The button belongs to the scene and not to the tracker, so it stays where it is when the
        // tracker slides away and can bring it back. Without a current scene there is no button.
        scene->add_child(suojin_btn_, SHOW_LAYER_UI);
    }

    if (level_ <= guide_level_) {
        guidesprite_ = std::make_shared<KzSprite>();
        guidesprite_->set_sprite_from_frame_name("frameui_guide_hand");
        const auto size = quest_bg_->get_content_size().value_or(LegacySize{});
        guidesprite_->set_position(at.x + size.width / 3, at.y);
        guidesprite_->set_visible(false);
        KzFrameLoop::pulse(*guidesprite_);
        add_child(guidesprite_, 2);
        // Scheduled only together with the hand, so a tracker above the guide level has no
        // per-frame work here.
        schedule_update_with_priority([weak](double) {
            if (auto t = weak.lock()) t->update_idle_hand();
        });
    }

    set_enable_touch(true);
    register_touch_handler(
        [weak](const std::string& phase, double x, double y, int) {
            auto t = weak.lock();
            if (!t) return false;
            if (phase == PHASE_BEGAN) return t->on_touch_begin(x, y);
            // A cancelled touch restores the name's colour just as a finished one does, or the
            // name would stay in the pressed colour.
            if (phase == PHASE_ENDED || phase == PHASE_CANCELLED) t->on_touch_end();
            return false;
        },
        TOUCH_LAYER_UI);

    // Has to be the last step: the tracker is registered first so that the refresh can reach it,
    // and set_current_quest uses the logo and labels without checking that they exist.
    if (auto quests = kz_quest_controller()) {
        quests->set_qustui(std::static_pointer_cast<KzUIQuest>(shared_from_this()));
        quests->refresh_auto_quest();
    }
}

// Must run again after every change of text, since each part starts where the one before it ends.
// With the background at x = 45, a logo 32 wide and a name 100 wide, the name starts at 83 and the
// status at 189.
void KzUIQuest::layout_texts() {
    const LegacyPoint at = quest_bg_->get_point_position();
    const double logo_w = main_logo_->get_content_size().value_or(LegacySize{}).width;
    const double name_x = at.x + logo_w + kTextGap;
    main_ttf_->set_position(name_x, at.y);
    const double name_w = main_ttf_->get_content_size().value_or(LegacySize{}).width;
    main_status_ttf_->set_position(name_x + name_w + kTextGap, at.y);
}

// A null record hides the logo and texts, locks the guide's UI and, through current_quest_, makes
// on_touch_begin refuse presses; the background stays visible. Any other record unlocks the UI at
// the end.
void KzUIQuest::set_current_quest(const KzQuestRecordPtr& quest) {
    current_quest_ = quest;
    auto guide = kz_new_guide();
    if (!quest) {
        main_logo_->set_visible(false);
        main_ttf_->set_visible(false);
        main_status_ttf_->set_visible(false);
        if (guide) guide->lock_ui();
        return;
    }
    main_logo_->set_visible(true);
    main_ttf_->set_visible(true);
    main_status_ttf_->set_visible(true);
    auto state_text = [&](int state) {
        if (state == QUEST_STATE_ROLL) {
            main_status_ttf_->set_string("(未完成)");
            main_status_ttf_->set_color(KzColor::create(KzColor::NORMAL));
        } else if (state == QUEST_STATE_ACCEPT) {
            main_status_ttf_->set_string("(可接)");
            main_status_ttf_->set_color(KzColor::create(KzColor::VALUE));
        } else if (state == QUEST_STATE_COMPLETE) {
            main_status_ttf_->set_string("(完成)");
            main_status_ttf_->set_color(KzColor::create(KzColor::COMPLETED));
        }
    };
    // A record without a type counts as a main quest; act() uses the same default, so what is
    // shown and what a press does agree.
    const int type = quest->type_.value_or(QUEST_TYPE_MAIN);
    if (type == QUEST_TYPE_MAIN || type == QUEST_TYPE_BRANCH) {
        if (const auto* row = propQuest().get(quest->id_))
            main_ttf_->set_string(row->Name);
        else
            log_quest_ui("set_current_quest, no propQuest row " + std::to_string(quest->id_));
        state_text(quest->state_);
    } else if (type == QUEST_TYPE_DAY) {
        main_ttf_->set_string(quest->name_);
        state_text(quest->state_);
    } else if (type == QUEST_TYPE_NOT) {
        main_ttf_->set_string(quest->name_);
        if (quest->need_lev_ > 0) {
            // A needed level of 30 reads "(30级可接)".
            main_status_ttf_->set_string("(" + std::to_string(quest->need_lev_) + "级可接)");
            main_status_ttf_->set_color(KzColor::create(KzColor::NORMAL));
        }
    }
    layout_texts();
    if (guide) guide->unlock_ui();
}

// The area reaches a full background height above and below the centre line, so a background 40
// points high takes presses in a band of 80. The edges themselves do not count.
bool KzUIQuest::is_in_pos(double x, double y) {
    if (!quest_bg_) return false;
    const auto at = quest_bg_->convert_to_world_space({0, 0});
    const auto size = quest_bg_->get_content_size();
    if (!at || !size) return false;
    // The background is anchored at the middle of its left edge.
    const double left = at->x, right = at->x + size->width;
    const double centre = at->y;
    return x > left && x < right && y > centre - size->height && y < centre + size->height;
}

bool KzUIQuest::on_touch_begin(double x, double y) {
    // act() follows current_quest_ without a check of its own, so this test must come before it.
    if (!current_quest_ || !is_in_pos(x, y)) return false;
    main_ttf_->set_color(kPressed);
    act();
    return true;
}

void KzUIQuest::on_touch_end() {
    if (main_ttf_) main_ttf_->set_color(KzColor::create(KzColor::TITLE));
}

void KzUIQuest::act() {
    // A copy of the pointer, because the quest action may lead to set_current_quest, which
    // replaces current_quest_; the record stays alive until the action returns.
    const auto quest = current_quest_;
    const int type = quest->type_.value_or(QUEST_TYPE_MAIN);
    auto quests = kz_quest_controller();
    if (type == QUEST_TYPE_MAIN || type == QUEST_TYPE_BRANCH) {
        if (!quests) return;
        // The quest window opens only strictly above QUEST_LOG_LEVEL and for state 0; at that
        // level exactly, or in another state, the quest is carried out directly.
        if (own_level() > QUEST_LOG_LEVEL && quest->state_ == 0)
            quests->open_quest_view();
        else
            quests->do_quest(quest);
    } else if (type == QUEST_TYPE_DAY) {
        if (auto daily = kz_daily_quest_controller()) daily->open_daily_view();
    } else if (type == QUEST_TYPE_NOT) {
        std::make_shared<KzLayerEXPTip>()->show();
    }
}

void KzUIQuest::on_suojin() {
    ++suojin_taps_;
    // The extra 50 points cover the background's inset of 45 from the screen edge: a background
    // 250 wide moves 300 to the left, which puts its right edge 5 points beyond the edge.
    const double width = quest_bg_->get_content_size().value_or(LegacySize{}).width + 50;
    const LegacyPoint at = get_point_position();
    // Odd taps collapse and even ones expand, starting from the expanded tracker; the button turns
    // half round to match.
    const bool collapse = suojin_taps_ % 2 == 1;
    run_action(engine::MoveTo::create(0.1, collapse ? at.x - width : at.x + width, at.y));
    if (suojin_btn_) suojin_btn_->set_rotation(collapse ? 180 : 0);
}

void KzUIQuest::update_idle_hand() {
    if (!guidesprite_) return;
    // Looked up again on each frame until the own player exists, then kept.
    if (!player_) {
        auto mng = players();
        player_ = mng ? mng->get_player_owner() : nullptr;
    }
    auto guide = kz_new_guide();
    auto figure = player_ ? std::dynamic_pointer_cast<KzPlayer>(player_->get_figure_node()) : nullptr;
    // Standing still is not enough: a locked UI or a forced guide step also counts as busy.
    // Without a guide controller the standing status alone decides.
    const bool idle = figure && figure->get_status() == PLAYER_STATUS_STATION &&
                      !(guide && (guide->get_uilock() || guide->is_force_guide()));
    if (idle) {
        ++breathtime_;
        // Counts frames, not seconds, so the wait depends on the frame rate. The hand appears on
        // idle frame IDLE_FRAMES + 1, and a single busy frame hides it and starts the count again
        // from 0.
        if (breathtime_ > IDLE_FRAMES) guidesprite_->set_visible(true);
    } else {
        breathtime_ = 0;
        guidesprite_->set_visible(false);
    }
}
