/*
 * Builds a town NPC's figure from its record and keeps its quest marker in step with the quest
 * table. Creation copies the record's fields, loads the clips, then places name and marker by the
 * head offset those clips supply. A quest update enters through the marker refresh, which stores
 * it, picks the current quest and compares the quest row's NPC ids with this one. A tap is handed
 * to the map layer as a touch at the NPC's own position.
 */
#include "src/legacy/Player/KzNpc.hpp"

#include <cmath>

#include "platform/engine/core/CompositeActions.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"

namespace {

KzNpcQuestPtr quest_of(const std::any& entry) {
    // The pointer form of any_cast gives null for another type instead of throwing; get_cur_quest
    // then drops such an entry like a handed-in quest.
    if (auto q = std::any_cast<KzNpcQuestPtr>(&entry)) return *q;
    return nullptr;
}

}  // namespace

std::shared_ptr<KzNpc> KzNpc::create(int oid, std::shared_ptr<KzNpcModel> model) {
    std::shared_ptr<KzNpc> npc(new KzNpc(oid, std::move(model)));
    npc->init();
    return npc;
}

KzNpc::KzNpc(int oid, std::shared_ptr<KzNpcModel> model) : KzBattleElement(oid), model_(std::move(model)) {
    name_ = "KzNpc";
}

void KzNpc::init() {
    if (!model_) model_ = std::make_shared<KzNpcModel>();
    objid_ = model_->objid_;
    id_ = model_->id_;
    res_id_ = model_->res_id_.value_or(100001);
    head_res_ = model_->head_res_;
    npc_res_ = model_->npc_res_;
    npc_type_ = model_->npc_type_;
    npc_name_ = model_->npc_name_;
    titile_ = model_->titile_;
    level_ = model_->level_;
    realm_ = model_->realm_;
    quests_ = model_->quests_;
    // A record without a table gets a new one stored on both sides, so the sharing holds and later
    // code can use quests_ unchecked.
    if (!quests_) quests_ = model_->quests_ = std::make_shared<KzNpcModel::QuestTable>();
    scene_ = KzSceneOnScreen::node();
    prop_scene_ = KzSceneOnScreen::record();
    if (auto* stage = KzUpcall<KzWorldStage>::get()) map_layer_ = stage->map_layer();
    const double height = prop_scene_ ? static_cast<double>(prop_scene_->height) : 0;
    const double px = 40.0 * model_->x_.value_or(0);
    // Tiles are 40 pixels and rows count from the top: on a map 640 high, row 3 gives 640 - 120 =
    // 520. Without a scene record the height is 0, and fabs turns -120 into 120.
    const double py = std::fabs(height - 40.0 * model_->y_.value_or(0));

    uishadow_ = add_sprite(KzResourceName::SHADOW, {0, 0});
    normal_player_ = std::make_shared<KzBattlePlayer>();
    add_child(normal_player_);
    // The clips must be loaded before the name and the marker are placed, as both read
    // headerOffset.
    animates_ = KzBattleAnimationMng::get(res_id_, nullptr, {IDLE});
    set_position(px, py);
    const auto& head = animates_.headerOffset;
    name_ttf_ = std::make_shared<KzLabelTTF>(npc_name_.value_or("NPC"), std::string("Arial"), 23.0);
    name_ttf_->set_anchor_point(0.5, 0.5);
    name_ttf_->set_position(head.x, head.y + 10);
    name_ttf_->set_color(COLOR_NPC_NAME);
    add_child(name_ttf_);
    fresh_icon();
    do_breath();
}

void KzNpc::do_breath() {
    auto clip = animates_.get(IDLE);
    if (!clip || !normal_player_) return;
    current_animate_ = clip;
    normal_player_->play(engine::RepeatForever::create(clip));
}

bool KzNpc::is_in_pos(double x, double y) {
    const LegacyPoint o = convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    return o.x - 60 < x && x < o.x + 60 && o.y - 65 < y && y < o.y + 145;
}

KzNpcQuestPtr KzNpc::get_cur_quest() {
    // Walks in ascending quest id; handed-in quests before the first active one are dropped.
    for (auto it = quests_->begin(); it != quests_->end();) {
        auto quest = quest_of(it->second);
        if (quest && quest->state_ >= 0) return quest;
        // This erases from the table shared with the record. With states 3: -1, 5: 1 and 8: -1,
        // quest 3 goes, quest 5 is returned and quest 8 stays.
        it = quests_->erase(it);
    }
    return nullptr;
}

void KzNpc::fresh_icon(const KzNpcQuestPtr& quest) {
    // The old marker goes first, so each early return below leaves the NPC without one.
    if (state_icon_) state_icon_->remove_from_parent();
    state_icon_.reset();
    if (quest) (*quests_)[quest->id_] = quest;
    auto chosen = get_cur_quest();
    if (!chosen || !id_) return;
    const KzPropQuestRow* row = propQuest().get(chosen->id_);
    if (!row) return;  // a quest without a row gives no marker
    const char* frame = nullptr;
    // A completed quest marks the NPC that ends it, the other two states the one that starts it.
    // Just the chosen quest counts: if it belongs to another NPC, a later quest in the table is
    // not tried.
    if (chosen->state_ == QUEST_STATE_COMPLETE && row->EndNPC == *id_)
        frame = KzResourceName::TASK_DONE;
    else if (chosen->state_ == QUEST_STATE_ROLL && row->StartNPC == *id_)
        frame = KzResourceName::TASKING;
    else if (chosen->state_ == QUEST_STATE_ACCEPT && row->StartNPC == *id_)
        frame = KzResourceName::TASK_HAS;
    if (!frame) return;
    const auto& head = animates_.headerOffset;
    state_icon_ = add_sprite(frame, {head.x, head.y + 60});
}

void KzNpc::on_click_bigin() {
    set_scale(1.05);
    auto map = map_layer_.lock();
    if (!map) return;
    const LegacyPoint o = convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    // The touch is given at the NPC's world origin, wherever on the figure the tap fell.
    map->on_touch_begin(o.x, o.y, true);
}

void KzNpc::on_click_end() {
    set_scale(1);
}

static KzModuleRegistrar registrar("legacy.Player.KzNpc", [] { return std::any{}; });
