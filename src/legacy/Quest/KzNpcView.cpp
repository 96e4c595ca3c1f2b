/*
 * Shows the dialogue with one NPC and carries the player through accepting, continuing or handing
 * in a single quest. build() settles on that quest and lays out the panel; for a quest to accept
 * or hand in, show_page() walks its talk pages and on_ok() either turns the page or calls
 * action(). action() passes the quest to the quest controller and asks it to close the dialogue.
 * show() puts the view on the scene and takes two guide locks, which close() gives back, so a view
 * that was shown must end through close().
 */
#include "src/legacy/Quest/KzNpcView.hpp"

#include <algorithm>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzQuestController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"

namespace {

constexpr double kTextSize = 20;
constexpr double kNameSize = 30;

// Pages count from 1, so page 1 is talk[0]. Null means there is no such page, and show_page() then
// uses blank lines.
const KzPropQuestRow::Page* page_of(const std::vector<KzPropQuestRow::Page>& talk, int page) {
    if (page < 1 || page > static_cast<int>(talk.size())) return nullptr;
    return &talk[page - 1];
}

// A sprite of the frame stretched to the size, anchored at its centre.
std::shared_ptr<KzSprite> stretched(const std::string& frame, double width, double height) {
    auto s = std::make_shared<KzSprite>();
    s->set_sprite_from_frame_name(frame);
    s->set_anchor_point(0.5, 0.5);
    if (auto size = s->get_content_size(); size && size->width > 0 && size->height > 0) {
        s->set_scaleX(width / size->width);
        s->set_scaleY(height / size->height);
    }
    return s;
}

}  // namespace

// build() takes a shared pointer to the view through self(), so it runs after the shared_ptr
// exists and not in the constructor.
std::shared_ptr<KzNpcView> KzNpcView::create(int npc_objid, const std::map<int, KzNpcQuest>& quests) {
    auto view = std::shared_ptr<KzNpcView>(new KzNpcView(npc_objid, quests));
    view->build();
    return view;
}

// npc_ stays null when there is no player manager, no figure with this object id, or a figure that
// is not a KzNpc. build() copes with that: the name is empty and the id counts as 0.
KzNpcView::KzNpcView(int npc_objid, const std::map<int, KzNpcQuest>& quests)
    : npc_objid_(npc_objid), quest_array_(quests) {
    name_ = "KzNpcView";
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng"))
        if (auto figure = players->get_npc_by_objid(npc_objid))
            npc_ = std::dynamic_pointer_cast<KzNpc>(figure->get_figure_node());
}

// A completed quest wins at once, even without a table row. Otherwise the order is main to accept,
// branch to accept, main under way, branch under way. The map runs by rising id, so among
// completed quests the lowest id is taken, while within one of the four groups the later, higher
// id replaces the earlier. With 5 a branch to accept, 9 a main under way and 12 a main to accept,
// 12 is chosen.
std::optional<KzNpcQuest> KzNpcView::choose_quest(const std::map<int, KzNpcQuest>& quests) {
    std::optional<KzNpcQuest> accept_main, accept_branch, roll_main, roll_branch;
    for (const auto& [id, quest] : quests) {
        if (quest.state_ == QUEST_STATE_COMPLETE) return quest;
        const auto* row = propQuest().get(id);
        if (!row) continue;
        const bool main = row->Type == QUEST_TYPE_MAIN, branch = row->Type == QUEST_TYPE_BRANCH;
        if (quest.state_ == QUEST_STATE_ACCEPT) {
            if (main) accept_main = quest;
            if (branch) accept_branch = quest;
        } else if (quest.state_ == QUEST_STATE_ROLL) {
            if (main) roll_main = quest;
            if (branch) roll_branch = quest;
        }
    }
    for (const auto* pick : {&accept_main, &accept_branch, &roll_main, &roll_branch})
        if (*pick) return *pick;
    return std::nullopt;
}

void KzNpcView::build() {
    set_enable_touch(true);
    const auto alive = life_token();
    // Every touch that begins while the dialogue shows is its own; its buttons act first.
    register_touch_handler([alive](const std::string& phase, double, double,
                                   int) { return !alive.expired() && phase == PHASE_BEGAN; },
                           TOUCH_LAYER_VIEW);

    current_quest_ = choose_quest(quest_array_);
    auto controller = kz_quest_controller();
    // A quest the controller reports as being done replaces the choice made from the NPC's own
    // list, so the dialogue can be about a quest this NPC does not have.
    if (auto doing = controller ? controller->check_doing_quest() : nullptr)
        current_quest_ = KzNpcQuest{doing->id_, doing->state_};
    prop_task_ = current_quest_ ? propQuest().get(current_quest_->id_) : nullptr;
    // From here current_quest_ and prop_task_ are both set or both empty. The code below tests
    // only the first and then reads the second.
    if (!prop_task_) current_quest_.reset();

    const double res = g_res;
    const double w = WIDTH * res, h = HEIGHT * res;
    panel_ = std::make_shared<KzLayer>();
    panel_->set_position(g_pos_center.x, g_pos_center.y);
    add_child(panel_);

    // The frame: a stretched centre between two end pieces, the right one mirrored.
    const double cap = 40 * res;
    // The centre gives up one cap on each side, and each end piece sits half a cap in from its
    // edge, so the three meet without overlapping.
    panel_->add_child(stretched("frameui_quest_bg_center", w - 2 * cap, h));
    auto left = stretched("frameui_quest_bg_rl", cap, h);
    left->set_position(-w / 2 + cap / 2, 0);
    panel_->add_child(left);
    auto right = stretched("frameui_quest_bg_rl", cap, h);
    right->set_flipX(true);
    right->set_position(w / 2 - cap / 2, 0);
    panel_->add_child(right);

    const auto* npc_row = npc_ && npc_->id_ ? propNpc().get(*npc_->id_) : nullptr;
    // The figure's own name comes before the table's; with neither it is empty.
    const std::string npc_name =
        npc_ && npc_->npc_name_ ? *npc_->npc_name_ : (npc_row ? npc_row->NpcName : "");

    // The NPC's half-length picture at the bottom left, with its name on it.
    if (npc_row && !npc_row->NpcHeadRes.empty()) {
        auto head = std::make_shared<KzSprite>();
        head->set_sprite_from_file(std::string(RESOURCE_PATH) + "partnerhalf/" + npc_row->NpcHeadRes);
        head->set_anchor_point(0.5, 0);
        // The picture may stand up to 60 above the panel. A taller one is shrunk to that height
        // and a smaller one is never enlarged. It is anchored at its foot, so scaling keeps it on
        // the panel's lower edge.
        if (auto size = head->get_content_size(); size && size->height > 0)
            head->set_scale(std::min(1.0, (h + 60 * res) / size->height));
        head->set_position(-w / 2 + 110 * res, -h / 2);
        panel_->add_child(head);
    }
    auto name = panel_->add_label_ttf(npc_name, kNameSize * res, {-w / 2 + 110 * res, -h / 2 + 30 * res},
                                      KzColor::TITLE, std::make_pair(0.5, 0.5));
    if (name->core_) name->core_->setName("npc_name");

    // The talk area: "name: ", the NPC's line, "我说：" and the player's line.
    const double tx = -w / 2 + 230 * res, top = h / 2 - 40 * res;
    const LegacySize line_box{w * 2 / 3 - 40 * res, 60 * res};
    panel_->add_label_ttf(npc_name + ": ", kTextSize * res, {tx, top}, KzColor::VALUE,
                          std::make_pair(0, 0.5));
    // The first line of the NPC's table dialogue. It stays when there is no quest, or when this
    // NPC neither starts nor ends the quest.
    std::string greeting;
    if (npc_row && !npc_row->DialogList.empty()) greeting = npc_row->DialogList.front().text;
    npc_line_ = panel_->add_label_ttf(greeting, kTextSize * res, {tx, top - 40 * res}, KzColor::NORMAL,
                                      std::make_pair(0, 0.5), line_box, 0);
    if (npc_line_->core_) npc_line_->core_->setName("npc_line");
    me_say_ = panel_->add_label_ttf("我说：", kTextSize * res, {tx, top - 100 * res}, KzColor::VALUE,
                                    std::make_pair(0, 0.5));
    me_say_->set_visible(false);
    player_line_ = panel_->add_label_ttf("", kTextSize * res, {tx, top - 140 * res}, KzColor::NORMAL,
                                         std::make_pair(0, 0.5), line_box, 0);
    if (player_line_->core_) player_line_->core_->setName("player_line");

    // The view holds the buttons and the buttons hold their callbacks, so a shared pointer in a
    // callback would keep the view alive for good. The weak one is locked for the length of a tap.
    const auto weak = std::weak_ptr<KzNpcView>(std::static_pointer_cast<KzNpcView>(self()));
    close_btn_ = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [] {
            if (auto c = kz_quest_controller()) c->close_npcview();
        },
        TOUCH_LAYER_VIEW - 1);
    close_btn_->set_position(w / 2 - 20 * res, h / 2 - 20 * res);
    if (close_btn_->core_) close_btn_->core_->setName("npc_close");
    panel_->add_child(close_btn_);

    // Without a quest the dialogue is complete here: picture, name, greeting and close button.
    if (!current_quest_) return;

    // The reward: experience and silver, each value just after its picture.
    const double ry = -h / 2 + 30 * res;
    double rx = tx;
    // rx first moves past the icon, then 110 on to the next pair. At a resolution factor of 1 and
    // an icon 40 wide, the second icon starts 150 to the right of the first.
    for (const auto& [frame, value] : {std::pair{"frameui_exp", prop_task_->RewardExp},
                                       std::pair{"frameui_silver", prop_task_->RewardSilver}}) {
        auto icon = panel_->add_sprite(frame, {rx, ry}, std::make_pair(0.0, 0.5));
        rx += icon->get_content_size().value_or(LegacySize{40, 0}).width;
        panel_->add_label_ttf(" " + kz_number_text(static_cast<double>(value)), kTextSize * res, {rx, ry},
                              KzColor::VALUE, std::make_pair(0, 0.5));
        rx += 110 * res;
    }

    const int npc_id = npc_ && npc_->id_ ? *npc_->id_ : 0;
    // Only the NPC that starts or ends the quest gets the buttons. At another one the reward is
    // shown but quest_btn_ and ok_btn_ stay null, which is why show_page() tests them.
    if (npc_id != prop_task_->StartNPC && npc_id != prop_task_->EndNPC) return;

    // Both buttons share this place, so only one may be visible at a time: the quest's name first,
    // then the OK button once show_page() has run.
    const LegacyPoint button_at{w / 2 - 120 * res, -h / 2 + 50 * res};
    quest_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [weak] {
            if (auto v = weak.lock()) v->on_quest_button();
        },
        TOUCH_LAYER_VIEW - 1, prop_task_->Name, kTextSize * res);
    quest_btn_->set_position(button_at.x, button_at.y);
    if (quest_btn_->core_) quest_btn_->core_->setName("npc_quest_btn");
    panel_->add_child(quest_btn_);
    ok_btn_ = std::make_shared<KzButton>(
        "plist", "frameui_normalbutton",
        [weak] {
            if (auto v = weak.lock()) v->on_ok();
        },
        TOUCH_LAYER_VIEW - 1, std::string("接受"), kTextSize * res);
    ok_btn_->set_position(button_at.x, button_at.y);
    if (ok_btn_->core_) ok_btn_->core_->setName("npc_ok_btn");
    ok_btn_->set_visible(false);
    panel_->add_child(ok_btn_);

    // A quest under way shows its running line and waits for a tap on its name. Calling
    // show_page(1) here would go straight to action() and close the dialogue while it is still
    // being built.
    if (current_quest_->state_ == QUEST_STATE_ROLL) {
        npc_line_->set_string(prop_task_->RunTalk);
    } else {
        show_page(1);
    }
}

// Fills the talk area with one page, counted from 1, and sets status_ for the next tap on OK. A
// quest under way has no pages to turn, so it is acted on instead.
void KzNpcView::show_page(int page) {
    if (!current_quest_ || !prop_task_) return;
    if (current_quest_->state_ == QUEST_STATE_ROLL) {
        action();
        return;
    }
    if (quest_btn_) quest_btn_->set_visible(false);
    if (ok_btn_) ok_btn_->set_visible(true);
    const bool accept = current_quest_->state_ == QUEST_STATE_ACCEPT;
    const auto* found = page_of(accept ? prop_task_->AcceptTalk : prop_task_->CompleteTalk, page);
    _talk_list = found ? *found : std::vector<std::string>{" ", " "};
    if (ok_btn_) ok_btn_->set_string(accept ? "接受任务" : "提交任务");
    npc_line_->set_string(_talk_list.empty() ? " " : _talk_list[0]);
    // A single space counts as no reply, just like a missing second line; the "我说：" label is then
    // hidden along with the reply.
    const std::string reply = _talk_list.size() > 1 ? _talk_list[1] : " ";
    if (reply == " ") {
        player_line_->set_string("");
        me_say_->set_visible(false);
    } else {
        player_line_->set_string(reply);
        me_say_->set_visible(true);
    }
    // A page of the NPC's line alone is the last; a page with the player's reply leads on.
    if (_talk_list.size() == 1)
        status_ = NPC_DLG_ACCEPT;
    else if (static_cast<int>(_talk_list.size()) > page)
        status_ = NPC_DLG_TALKING;
    cur_page_ = page;
}

void KzNpcView::on_quest_button() {
    show_page(1);
}

void KzNpcView::on_ok() {
    if (status_ == NPC_DLG_TALKING) {
        show_page(cur_page_ + 1);
    } else if (status_ == NPC_DLG_ACCEPT) {
        action();
    }
}

// QUEST_STATE_ACCEPT means the quest can be accepted, so it sends the accept request;
// QUEST_STATE_COMPLETE hands the quest in. Both name the NPC by its object id. Any other state
// goes to do_quest() as a fresh record. Without a controller nothing happens and the dialogue
// stays open.
void KzNpcView::action() {
    auto controller = kz_quest_controller();
    if (!controller || !current_quest_) return;
    // Closing can drop the last other reference to the view, so this one keeps it alive until the
    // method returns. The close comes last, after the quest has been passed on.
    auto keep = std::static_pointer_cast<KzNpcView>(self());
    const KzNpcQuest quest = *current_quest_;
    if (quest.state_ == QUEST_STATE_ACCEPT) {
        controller->send_accept_quest(npc_objid_, quest.id_);
    } else if (quest.state_ == QUEST_STATE_COMPLETE) {
        controller->send_complete_quest(npc_objid_, quest.id_);
    } else {
        auto record = std::make_shared<KzQuestRecord>();
        record->id_ = quest.id_;
        record->state_ = quest.state_;
        controller->do_quest(record);
    }
    controller->close_npcview();
}

// When it returns early the view is not on the scene and no lock has been taken, so a later
// close() has none to give back.
void KzNpcView::show() {
    auto guide = kz_new_guide();
    // A feature pop-up or a guide layer keeps the screen: no dialogue over it.
    if (guide && guide->is_force_guide()) return;
    auto scene = kz_current_scene();
    if (!scene) return;
    scene->add_child(self(), SHOW_LAYER_VIEW);
    // While the dialogue is open the interface is held and no guide layer stands over it
    // (one shown goes).
    if (guide) {
        guide->lock_ui();
        // Each flag records a lock this view took, so close() releases just those and a second
        // close() releases nothing.
        locked_ = true;
        guide->lock_force_guide();
        force_locked_ = true;
    }
}

void KzNpcView::close() {
    // Leaving the parent may drop the last reference, and the members are still needed below.
    auto keep = self();
    remove_from_parent();
    // The callback is copied before the call, so it may replace or clear close_callback_ while it
    // runs. It runs with the guide locks still held.
    if (auto callback = close_callback_) callback();
    auto guide = kz_new_guide();
    if (locked_ && guide) guide->unlock_ui();
    locked_ = false;
    if (force_locked_ && guide) guide->unlock_force_guide();
    force_locked_ = false;
}

static KzModuleRegistrar registrar("legacy.Quest.KzNpcView", [] { return std::any{}; });
