/*
 * Keeps the player's quests in maps by id (accepted, acceptable, completed), fills them from
 * server packets and derives from them the tracker entry, the NPC icons, the NPC dialogue and the
 * way to a quest's goal. A handler changes the maps first and then calls fresh_npc, which updates
 * both NPCs of the quest and picks the tracker entry again. do_quest leads either to a stage
 * window or to an NPC; a target in another scene is parked until check_findnpc_quest takes it up.
 * Accept, complete and cancel requests put up a wait overlay, which the handler of the reply
 * removes.
 */
#include "src/legacy/Quest/KzQuestController.hpp"

#include <cmath>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Hud/KzLayerMap.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Network/Packet.hpp"
#include "src/legacy/NewGuide/KzNewGuideController.hpp"
#include "src/legacy/Player/KzNpcModel.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Quest/KzDailyQuestController.hpp"
#include "src/legacy/Quest/KzNpcView.hpp"
#include "src/legacy/Quest/KzQuestView.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"

namespace {

using R = korin::PacketReader;
const utility::Trace log_quest("[KzQuestController]");
const utility::Trace log_err("[ERR][KzQuestController]");

// An NPC closer than this on both map axes is talked to without walking.
constexpr double kTalkDistance = 100;

std::shared_ptr<KzPlayerMng> player_mng() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

void send(const korin::Packet& packet) {
    if (auto& socket = g_socket()) socket->send_msg(packet);
}

// A quest request: the wait overlay, then the packet.
void send_quest_request(uint16_t type, std::initializer_list<uint32_t> fields) {
    show_wait_overlay();
    auto packet = Packet::create(type);
    // The fields are written in the order given, so the order in the callers' lists is the
    // packet's layout.
    for (uint32_t f : fields) packet->writeUint(f);
    send(*packet);
}

KzQuestRecordPtr new_record(int id, int state) {
    auto q = std::make_shared<KzQuestRecord>();
    q->id_ = id;
    q->state_ = state;
    return q;
}

std::shared_ptr<KzLayerTop> top_layer() {
    auto layers = kz_layer_mng();
    return layers ? layers->layer_top_ : nullptr;
}

}  // namespace

// Looked up in the session on each call instead of being cached; callers test the result for null.
std::shared_ptr<KzQuestController> kz_quest_controller() {
    return KzSession::get<KzQuestController>(KzQuestController::MEMBER);
}

namespace {

// A talk with an NPC goes through the quest controller of the running session.
class KzSessionNpcDialog final : public KzNpcDialog {
public:
    void send_npc_dialog(int objid) override {
        if (auto self = kz_quest_controller()) self->send_npc_dialog(objid);
    }
};

}  // namespace

KzQuestController::KzQuestController() {
    install_services();
}

void KzQuestController::install_services() {
    // Static, so the installed pointer stays valid after any one controller is gone. The object
    // holds no controller but finds the current one at each call, so installing it again is
    // harmless.
    static KzSessionNpcDialog dialog;
    KzUpcall<KzNpcDialog>::install(&dialog);
}

void KzQuestController::resume_quest_walk() {
    // Needs both the stage target and the quest being run. check_find_stage_id and
    // check_doing_quest each clear one of them, and after either call there is nothing to resume.
    if (find_stage_id_ && doing_quest_) findway_and_open_stage_view(doing_quest_->id_);
}

bool KzQuestController::knows(int quest_id) const {
    return cur_quest_list_.count(quest_id) || valid_quest_list_.count(quest_id) ||
           complete_quest_list_.count(quest_id);
}

// ---- packets ----

void KzQuestController::on_quest_list(korin::Packet& packet) {
    // Everything is read first: a malformed list changes nothing.
    korin::PacketReader in(packet);
    // The second argument is the least size of one entry: a uint id, a byte of state and a byte
    // counting its data. The data words themselves are checked against their own count further
    // down.
    std::vector<KzQuestRecordPtr> current(in.checkCount(in.readUbyte(), R::kUint + 2 * R::kUbyte));
    for (auto& q : current) {
        q = std::make_shared<KzQuestRecord>();
        q->id_ = static_cast<int>(in.readUint());
        q->state_ = in.readUbyte();
        q->data_.resize(in.checkCount(in.readUbyte(), R::kUint));
        for (auto& d : q->data_) d = in.readUint();
    }
    std::vector<int> valid(in.checkCount(in.readUbyte(), R::kUint));
    for (auto& id : valid) id = static_cast<int>(in.readUint());
    std::vector<int> done(in.checkCount(in.readUbyte(), R::kUint));
    for (auto& id : done) id = static_cast<int>(in.readUint());
    const uint32_t next = in.readUint();
    if (in.isBad()) {
        log_err("on_quest_list, short or malformed list dropped");
        return;
    }

    for (const auto& q : current) {
        // The map entry is about to be replaced by a new record, while doing_quest_ may still hold
        // the old one. Copying the state keeps the running quest in step with the server.
        if (doing_quest_ && doing_quest_->id_ == q->id_) doing_quest_->state_ = q->state_;
        // Stored before fresh_npc, whose tracker refresh reads this map. The packet is merged by
        // id: a record with the same id is replaced, and others stay.
        cur_quest_list_[q->id_] = q;
        fresh_npc(q);
    }
    for (int id : valid) {
        auto q = new_record(id, QUEST_STATE_ACCEPT);
        if (doing_quest_ && doing_quest_->id_ == id) doing_quest_->state_ = QUEST_STATE_ACCEPT;
        valid_quest_list_[id] = q;
        fresh_npc(q);
    }
    // knows() looks at the keys of this map alone, so the state given here plays no part in it.
    for (int id : done) complete_quest_list_[id] = new_record(id, QUEST_STATE_ACCEPT);
    next_main_quest_id_ = next;
}

void KzQuestController::on_accept_quest(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int id = static_cast<int>(in.readUint());
    const int state = in.readUbyte();
    // Removed before the packet is judged, so that a malformed reply does not leave the player
    // behind the overlay.
    remove_wait_overlay();
    if (in.isBad()) {
        log_err("on_accept_quest, short packet dropped");
        return;
    }
    KzQuestRecordPtr quest;
    // The record itself moves from one map to the other, so whoever shares it, such as
    // doing_quest_ or the tracker, sees the new state. An id that was not listed as acceptable
    // gets a new record.
    if (auto it = valid_quest_list_.find(id); it != valid_quest_list_.end()) {
        quest = it->second;
        valid_quest_list_.erase(it);
    } else {
        quest = new_record(id, state);
    }
    quest->state_ = state;
    // Must come before fresh_npc and do_quest: the first picks the tracker entry from the maps,
    // the second takes a quest found here as accepted and so heads for its EndNPC rather than its
    // StartNPC.
    cur_quest_list_[id] = quest;
    fresh_npc(quest);
    if (auto top = top_layer()) top->do_accept_quest_effect();
    // A quest whose accept unlocks a feature shows the unlock window instead of running.
    auto guide = kz_new_guide();
    if (guide && guide->questaccept_and_opensys(id).value_or(false)) return;
    do_quest(quest);
}

void KzQuestController::on_complete_quest(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int id = static_cast<int>(in.readUint());
    const uint32_t max_main = in.readUint();
    remove_wait_overlay();
    if (in.isBad()) {
        log_err("on_complete_quest, short packet dropped");
        return;
    }
    // Set before fresh_npc, because the tracker refresh falls back to the quest after this one.
    // With 12 here and no other quest to show, the tracker names quest 13.
    if (auto players = player_mng(); players && players->get_player_owner_model())
        players->get_player_owner_model()->max_finish_main_task_id_ = static_cast<int>(max_main);
    if (auto it = cur_quest_list_.find(id); it != cur_quest_list_.end()) {
        auto quest = it->second;
        // The record leaves the map before fresh_npc, so the tracker can no longer pick it, while
        // the icons of its NPCs are still handed the record, now with state -1.
        quest->state_ = -1;
        cur_quest_list_.erase(it);
        fresh_npc(quest);
    }
    if (auto top = top_layer()) top->do_complete_quest_effect();
    const auto* row = propQuest().get(id);
    if (row && row->EndOpen) {
        if (auto map = KzLayerMap::current()) map->find_nearest_npc();
    }
    if (auto guide = kz_new_guide()) guide->questcomplete_and_opensys();
}

void KzQuestController::on_cancel_quest(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const int id = static_cast<int>(in.readUint());
    remove_wait_overlay();
    if (in.isBad()) {
        log_err("on_cancel_quest, short packet dropped");
        return;
    }
    cur_quest_list_.erase(id);
    // A cancelled quest becomes acceptable again as a new record, without the data of the
    // cancelled run.
    auto quest = new_record(id, QUEST_STATE_ACCEPT);
    valid_quest_list_[id] = quest;
    fresh_npc(quest);
    // fresh_npc returns early, without a tracker refresh, when the quest has no row or there is no
    // player manager; this call covers those cases.
    refresh_auto_quest();
    if (quest_view_) {
        quest_view_->init_quest_list();
        log_quest("on_cancel_quest");
    }
}

void KzQuestController::on_refresh_valid_quests(korin::Packet& packet) {
    korin::PacketReader in(packet);
    std::vector<int> valid(in.checkCount(in.readUbyte(), R::kUint));
    for (auto& id : valid) id = static_cast<int>(in.readUint());
    const uint32_t next = in.readUint();
    if (in.isBad()) {
        log_err("on_refresh_valid_quests, short or malformed list dropped");
        return;
    }
    // The ids are merged into the acceptable map, replacing records of the same id, and each one
    // refreshes its NPCs and the tracker.
    for (int id : valid) {
        auto q = new_record(id, QUEST_STATE_ACCEPT);
        valid_quest_list_[id] = q;
        fresh_npc(q);
    }
    next_main_quest_id_ = next;
}

void KzQuestController::on_npc_dialog(korin::Packet& packet) {
    // The entries are read to the end and dropped: the dialogue comes from the client's lists.
    korin::PacketReader in(packet);
    in.readUbyte();  // is_auto_again
    const int objid = static_cast<int>(in.readUint());
    const int quests = in.checkCount(in.readUbyte(), R::kUint + R::kUbyte);
    for (int i = 0; i < quests; ++i) {
        in.readUint();
        in.readUbyte();
    }
    // The least size of a menu entry counts its string as empty, leaving just the kUshort part.
    // The entries must still be read in full, since isBad() below judges the whole packet.
    const int menus = in.checkCount(in.readUbyte(), R::kUbyte + R::kUint + R::kUshort);
    for (int i = 0; i < menus; ++i) {
        in.readUbyte();
        in.readString();
        in.readUint();
    }
    if (in.isBad()) {
        log_err("on_npc_dialog, short or malformed packet dropped");
        return;
    }
    open_npcview(objid);
}

void KzQuestController::send_accept_quest(int npc_objid, int quest_id) {
    send_quest_request(PT_ACCEPT_QUEST, {static_cast<uint32_t>(npc_objid), static_cast<uint32_t>(quest_id)});
}

void KzQuestController::send_complete_quest(int npc_objid, int quest_id) {
    send_quest_request(PT_COMPLETE_QUEST,
                       {static_cast<uint32_t>(npc_objid), static_cast<uint32_t>(quest_id)});
}

// Unlike accept and complete, a cancel names no NPC, so it does not depend on where the player
// stands.
void KzQuestController::send_cancel_quest(int quest_id) {
    send_quest_request(PT_CANCEL_QUEST, {static_cast<uint32_t>(quest_id)});
}

// ---- the tracker ----

void KzQuestController::set_qustui(const std::shared_ptr<KzQuestTracker>& questui) {
    questui_ = questui;
}

// Chooses the one quest the tracker shows: a main quest, else a branch quest, else the daily one,
// else a preview of the next main quest. cur_main_quest_ and cur_branch_quest_ are rebuilt on the
// way, and do_main_quest and do_branch_quest run those.
void KzQuestController::refresh_auto_quest() {
    cur_main_quest_.reset();
    cur_branch_quest_.reset();
    // The accepted quests come second, so one takes the place of an acceptable quest of its type.
    for (const auto* list : {&valid_quest_list_, &cur_quest_list_}) {
        // Each match overwrites the one before, so the last one visited wins. With main quest 7
        // acceptable and main quest 5 accepted, the first pass picks 7 and the second replaces it
        // with 5.
        for (const auto& [id, quest] : *list) {
            const auto* row = propQuest().get(id);
            if (!row) continue;
            if (row->Type == QUEST_TYPE_MAIN) {
                quest->prop_ = row;
                cur_main_quest_ = quest;
            } else if (row->Type == QUEST_TYPE_BRANCH) {
                quest->prop_ = row;
                cur_branch_quest_ = quest;
            }
        }
    }
    KzQuestRecordPtr entry;
    if (cur_main_quest_) {
        entry = cur_main_quest_;
        // The entry is the record from the map, not a copy, so the type is set there as well.
        entry->type_ = QUEST_TYPE_MAIN;
    } else if (cur_branch_quest_) {
        entry = cur_branch_quest_;
        entry->type_ = QUEST_TYPE_BRANCH;
    }
    // The daily entry takes the tracker from a main or branch quest only with the state 2.
    auto daily = kz_daily_quest_controller();
    if (auto day = daily ? daily->get_day_quest() : std::nullopt; day && (day->state == 2 || !entry)) {
        // The daily quest gets a record of its own outside the maps, carrying its name directly
        // because no quest row supplies it.
        entry = std::make_shared<KzQuestRecord>();
        entry->type_ = QUEST_TYPE_DAY;
        entry->name_ = day->name;
        entry->state_ = day->state;
        log_quest("queststr:" + day->name + " state:" + std::to_string(day->state));
    }
    if (!entry) {
        auto players = player_mng();
        const auto& own = players ? players->get_player_owner_model() : nullptr;
        // Without an own player model or a finished main quest this is 0, and the lookup below
        // starts at quest 1.
        const int n = own ? own->max_finish_main_task_id_.value_or(0) : 0;
        entry = std::make_shared<KzQuestRecord>();
        entry->type_ = QUEST_TYPE_NOT;
        if (const auto* next = propQuest().get(n + 1)) {
            entry->name_ = next->Name;
            entry->need_lev_ = static_cast<int>(next->Level[0]);
        } else {
            entry->name_ = "任务完成";
            // No row follows the last finished main quest, so there is no level to wait for; -1
            // sets this apart from a real level.
            entry->need_lev_ = -1;
        }
    }
    auto_quest_ = entry;
    // The tracker is held weakly: once its owner has let it go, the choice is still stored but
    // shown nowhere.
    if (auto tracker = questui_.lock()) tracker->set_current_quest(entry);
}

// ---- running a quest ----

void KzQuestController::do_quest(const KzQuestRecordPtr& quest) {
    // Only the id of the argument is used. The record that runs is the one in the maps, the
    // accepted map first, so an outdated copy cannot bring in an old state; an id in neither map
    // does nothing.
    if (!quest) return;
    log_quest("do_quest, quest_id:" + std::to_string(quest->id_));
    KzQuestRecordPtr record;
    bool accepted = false;
    if (auto it = cur_quest_list_.find(quest->id_); it != cur_quest_list_.end()) {
        record = it->second;
        accepted = true;
    } else if (auto v = valid_quest_list_.find(quest->id_); v != valid_quest_list_.end()) {
        record = v->second;
    }
    if (!record) return;
    const auto* row = propQuest().get(record->id_);
    if (!row) return;
    // Set before the branch below, so that resume_quest_walk can later find the quest again
    // together with its stage target.
    doing_quest_ = record;
    if (record->state_ == QUEST_STATE_ROLL) {
        findway_and_open_stage_view(record->id_);
        return;
    }
    // An accepted quest is handed in at its EndNPC, one not yet accepted is taken at its StartNPC.
    find_npc_and_openview(static_cast<int>(accepted ? row->EndNPC : row->StartNPC));
}

void KzQuestController::do_main_quest() {
    // Refreshed first because cur_main_quest_ is merely the result of the last refresh.
    refresh_auto_quest();
    if (cur_main_quest_) do_quest(cur_main_quest_);
}

void KzQuestController::do_branch_quest() {
    refresh_auto_quest();
    if (cur_branch_quest_) do_quest(cur_branch_quest_);
}

void KzQuestController::findway_and_open_stage_view(int quest_id) {
    const auto* row = propQuest().get(quest_id);
    if (!row) return;
    // The first run value is either an event code or a stage id. The two codes are tested first,
    // so they open their window without ever being stored as a stage target.
    const int64_t r = row->RunData[0];
    auto scenes = kz_scene_controller();
    if (r == QUEST_EVENT_ELITE) {
        if (scenes) scenes->open_elite_stage_view();
        return;
    }
    if (r == QUEST_EVENT_MOW) {
        if (scenes) scenes->open_mw_stage_view();
        return;
    }
    if (r == 0) {
        log_err("findway_and_open_stage_view, stage_id nil, quest_id:" + std::to_string(quest_id));
        return;
    }
    // Kept for whoever opens the stage window next, who fetches it through check_find_stage_id.
    find_stage_id_ = r;
    const auto* stage = propStage().get(r);
    if (!stage) {
        log_err("findway_and_open_stage_view, can not find the stage, quest_id:" + std::to_string(quest_id) +
                " stage_id:" + std::to_string(r));
        return;
    }
    // A stage's type can also lead to the elite or MOW window, even when the quest gives a plain
    // stage id; other stages go through the world map of their scene.
    if (stage->StageType == STAGE_TYPE_ELITE) {
        if (scenes) scenes->open_elite_stage_view();
        return;
    }
    if (stage->StageType == STAGE_TYPE_MOW) {
        if (scenes) scenes->open_mw_stage_view();
        return;
    }
    if (auto world_map = kz_worldmap_controller())
        world_map->syn_open_worldmap(static_cast<int>(stage->SceneID));
}

// Ends in one of three ways: a teleport to the NPC's scene, a talk at once when the player is near
// enough, or a walk towards the NPC.
void KzQuestController::find_npc_and_openview(int npc_id) {
    const auto* npc = propNpc().get(npc_id);
    if (!npc) {
        log_err("find_npc_and_openview, can not find the npc prop, npc_id:" + std::to_string(npc_id));
        return;
    }
    auto scene = kz_current_scene();
    if (!scene || npc->SceneId != scene->get_scene_id()) {
        // Parked before the teleport is requested; check_findnpc_quest continues from here when it
        // is called in the new scene.
        findway_npc_id_ = npc_id;
        if (auto scenes = kz_scene_controller())
            scenes->send_req_teleport_by_resid(static_cast<int>(npc->SceneId));
        return;
    }
    auto players = player_mng();
    auto figure = players ? players->get_npc_by_id(npc_id) : nullptr;
    auto node = figure ? figure->get_figure_node() : nullptr;
    auto map = KzLayerMap::current();
    if (!node || !map || !map->player_owner_) {
        log_err("find_npc_and_openview, can not find the scene npc, npc_id:" + std::to_string(npc_id));
        return;
    }
    const LegacyPoint foot = map->player_owner_->get_foot_position();
    const LegacyPoint at = node->get_point_position();
    // Both axes must be under the limit, each strictly. An NPC 90 away on x and 90 on y is talked
    // to, though the straight distance is about 127; one exactly 100 away on x is walked to.
    if (std::fabs(foot.x - at.x) < kTalkDistance && std::fabs(foot.y - at.y) < kTalkDistance) {
        if (auto objid = figure->get_figure_objid()) send_npc_dialog(*objid);
        return;
    }
    // The walk is started by passing the map a touch at the NPC's place, so the point has to be in
    // world space, not in the map's own coordinates as above.
    const LegacyPoint screen = node->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    map->on_touch_begin(screen.x, screen.y, true);
}

bool KzQuestController::check_findnpc_quest() {
    auto scene = kz_current_scene();
    // Inside a stage the parked target is left alone, so a later call outside it can still use it.
    if (scene && scene->get_scene_type() == SCENE_TYPE_STAGE) return false;
    if (!findway_npc_id_) return false;
    const int npc_id = *findway_npc_id_;
    find_npc_and_openview(npc_id);
    // Cleared after the call, which may park the same NPC again if the scene is still not the
    // right one. Each target thus gets a single try and cannot cause one teleport after another.
    findway_npc_id_.reset();
    return true;
}

// Hands the target over once: reading it clears it, so a second call returns nothing.
std::optional<int64_t> KzQuestController::check_find_stage_id() {
    auto id = find_stage_id_;
    find_stage_id_.reset();
    return id;
}

KzQuestRecordPtr KzQuestController::check_doing_quest() {
    auto quest = doing_quest_;
    doing_quest_.reset();
    return quest;
}

// ---- windows ----

void KzQuestController::send_npc_dialog(int objid) {
    // Despite its name it sends no packet; the dialogue opens at once from the client's own maps.
    open_npcview(objid);
}

void KzQuestController::open_npcview(int npc_objid) {
    // No dialogue while the tutorial holds the screen: a feature pop-up or a guide layer lets
    // touches through only to its own target, and a dialogue over it would take them all.
    if (auto guide = kz_new_guide(); guide && (guide->get_uilock() || guide->is_force_guide())) return;
    auto players = player_mng();
    auto figure = players ? players->get_npc_by_objid(npc_objid) : nullptr;
    auto npc = figure ? std::dynamic_pointer_cast<KzNpc>(figure->get_figure_node()) : nullptr;
    if (!npc || !npc->id_) return;
    const int npc_id = *npc->id_;
    // The dialogue gets copies of id and state, so later changes to the records do not reach an
    // open one. The map may stay empty: an NPC without quests is still shown.
    std::map<int, KzNpcQuest> gathered;
    for (const auto* list : {&cur_quest_list_, &valid_quest_list_}) {
        for (const auto& [id, quest] : *list) {
            const auto* row = propQuest().get(id);
            if (!row || (row->StartNPC != npc_id && row->EndNPC != npc_id)) continue;
            gathered[id] = KzNpcQuest{quest->id_, quest->state_};
        }
    }
    if (npcview_) {
        // The new dialogue takes the old one's place without its close steps.
        npcview_->remove_from_parent();
        npcview_.reset();
    }
    npcview_ = KzNpcView::create(npc_objid, gathered);
    npcview_->show();
}

void KzQuestController::close_npcview() {
    // The move empties npcview_ before close() runs, so a close callback that leads back here
    // finds nothing to close, while the local pointer keeps the window alive until it is done.
    if (auto view = std::move(npcview_)) view->close();
}

void KzQuestController::open_quest_view() {
    if (quest_view_) quest_view_->remove_from_parent();
    quest_view_ = KzQuestView::create();
    quest_view_->show();
}

void KzQuestController::close_quest_view() {
    // The qualified call runs the base class's close directly and passes over any override in the
    // view.
    if (auto view = std::move(quest_view_)) view->KzLayerView::close();
    if (auto daily = kz_daily_quest_controller()) daily->close_daily_view();
}

void KzQuestController::fresh_quest_view_btn() {
    if (quest_view_) quest_view_->init_quest_list();
}

// Brings the quest's StartNPC and EndNPC up to date and then the tracker. Callers must have
// changed the maps already, since the tracker is chosen from them.
void KzQuestController::fresh_npc(const KzQuestRecordPtr& quest) {
    if (!quest) return;
    const auto* row = propQuest().get(quest->id_);
    auto players = player_mng();
    if (!row || !players) return;
    for (int64_t npc_id : {row->StartNPC, row->EndNPC}) {
        const int id = static_cast<int>(npc_id);
        auto figure = players->get_npc_by_id(id);
        if (auto* npc = figure ? dynamic_cast<KzNpc*>(figure->get_figure_node().get()) : nullptr) {
            npc->fresh_icon(quest);
            continue;
        }
        // The NPC has no figure in the scene right now, so the quest is left with the player
        // manager in a model that shares this record.
        auto model = std::make_shared<KzNpcModel>();
        model->id_ = id;
        (*model->quests_)[quest->id_] = KzNpcQuestPtr(quest);
        players->add_npc_model(model);
    }
    refresh_auto_quest();
}

void KzQuestController::release() {
    // Lets go of the windows and the tracker while the quest maps stay; destroy() empties those as
    // well.
    close_npcview();
    quest_view_.reset();
    questui_.reset();
}

void KzQuestController::destroy() {
    close_npcview();
    cur_quest_list_.clear();
    valid_quest_list_.clear();
    complete_quest_list_.clear();
    next_main_quest_id_ = 0;
    cur_main_quest_.reset();
    cur_branch_quest_.reset();
    auto_quest_.reset();
    quest_view_.reset();
    questui_.reset();
}

namespace {
const bool filed = [] {
    using C = KzQuestController;
    // Runs during static initialisation and ties each handler to its packet method by name, so a
    // renamed string would no longer reach its handler.
    KzSession::file_member<C>(C::MEMBER, KzPacketMethodTable<C>()
                                             .on("on_quest_list", &C::on_quest_list)
                                             .on("on_accept_quest", &C::on_accept_quest)
                                             .on("on_complete_quest", &C::on_complete_quest)
                                             .on("on_cancel_quest", &C::on_cancel_quest)
                                             .on("on_refresh_valid_quests", &C::on_refresh_valid_quests)
                                             .on("on_npc_dialog", &C::on_npc_dialog));
    return true;
}();
const KzModuleRegistrar reg("legacy.Quest.KzQuestController", [] { return std::any{}; });
}  // namespace
