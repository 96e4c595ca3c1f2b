/*
 * Keeps the records and figures of the characters in id-keyed tables and moves the figures on and
 * off the map's node tree. Other players are filed twice, by player id and by object id, so adding
 * or removing one has to keep both tables of its kind in step. A record arrives first, and the
 * world stage then makes a figure from it, singly for an NPC or in one sweep for the players in
 * view. Clearing destroys the figures before forgetting them, while a scene change only drops the
 * references.
 */
#include "src/legacy/Player/KzPlayerMng.hpp"

#include <algorithm>
#include <vector>

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"

namespace {

// The scene's map layer; none without a stage or a map.
std::shared_ptr<KzMapLayerView> map_layer() {
    auto* stage = KzUpcall<KzWorldStage>::get();
    return stage ? stage->map_layer() : nullptr;
}

// Uses find rather than the index operator, so asking for an unknown id adds no empty entry to the
// table. A stored null and a missing key give the same answer.
template <class Map>
typename Map::mapped_type find_or_null(const Map& map, int key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Records and figures without an id are filed under 0; the server always sends the ids.
int key_of(const std::optional<int>& id) {
    return id.value_or(0);
}

// A null figure or one without a node is passed over, so callers can hand in table entries
// unchecked.
void destroy_and_detach(const std::shared_ptr<KzMapFigure>& figure) {
    if (!figure) return;
    if (auto node = figure->get_figure_node()) {
        node->destroy();
        node->remove_from_parent();
    }
}

// Takes the node off its parent without destroying it; this is the path for a figure that is being
// replaced by a newer one.
void detach(const std::shared_ptr<KzMapFigure>& figure) {
    if (!figure) return;
    if (auto node = figure->get_figure_node()) node->remove_from_parent();
}

}  // namespace

std::optional<int> KzPlayerMng::get_player_owner_id() const {
    if (!player_owner_model_) return std::nullopt;
    return player_owner_model_->player_id_;
}

std::string KzPlayerMng::get_player_owner_account() const {
    return player_owner_model_ ? player_owner_model_->player_account_.value_or("") : std::string();
}

void KzPlayerMng::update_owner_position(int x, int y) {
    if (player_owner_model_) player_owner_model_->set_position(x, y);
}

// A missing layer does not stop the figure from becoming the own figure, and a null figure clears
// the one held before.
KzPlayerMng::FigurePtr KzPlayerMng::add_player_to_layer(const std::shared_ptr<KzNode>& layer,
                                                        FigurePtr figure, int z_order) {
    if (layer && figure) layer->add_child(figure->get_figure_node(), z_order);
    // The move comes after add_child because it leaves the parameter empty.
    player_owner_ = std::move(figure);
    return player_owner_;
}

void KzPlayerMng::add_partner_model(int partner_id, ModelPtr model) {
    all_partner_model_list_[partner_id] = std::move(model);
}

KzPlayerMng::ModelPtr KzPlayerMng::get_partner_model(int partner_id) const {
    return find_or_null(all_partner_model_list_, partner_id);
}

// The pointer leads into the record itself, so changes made through it are changes to the partner.
// It stays valid only as long as that record lives, which replacing the partner's entry can end.
std::map<int, std::shared_ptr<KzItemVo>>* KzPlayerMng::get_partner_equip(int partner_id) const {
    auto model = get_partner_model(partner_id);
    return model ? &model->equip_list_ : nullptr;
}

KzPlayerMng::ModelPtr KzPlayerMng::get_main_partner_model() const {
    // add_partner_model accepts null records, hence the check before the role is read.
    for (const auto& [id, model] : all_partner_model_list_)
        if (model && model->is_role_ == 1) return model;
    return nullptr;
}

// Both tables share one record, so a change seen through the player id is also seen through the
// object id. Filing happens before the stage is asked, and a missing stage only skips the
// nearby-players notice.
void KzPlayerMng::add_other_player_model(const ModelPtr& model) {
    if (!model) return;
    other_player_model_list_by_id_[key_of(model->player_id_)] = model;
    other_player_model_list_by_objid_[key_of(model->objid_)] = model;
    if (auto* stage = KzUpcall<KzWorldStage>::get()) stage->add_nearby_player(model);
}

// Reads both ids from the figure itself, so it must not be null; an earlier entry under either id
// is overwritten.
void KzPlayerMng::register_other_player(const FigurePtr& figure) {
    other_player_list_by_pid_[key_of(figure->get_figure_id())] = figure;
    other_player_list_by_objid_[key_of(figure->get_figure_objid())] = figure;
}

void KzPlayerMng::add_other_player(const FigurePtr& figure, int z_order) {
    if (!figure) return;
    const int pid = key_of(figure->get_figure_id());
    // Adding the same figure again skips this block, so it is not detached from the map by its own
    // re-registration.
    if (auto old = find_or_null(other_player_list_by_pid_, pid); old && old != figure) {
        detach(old);
        // The old figure's object id must not keep answering a figure that left the map.
        auto at = other_player_list_by_objid_.find(key_of(old->get_figure_objid()));
        // The entry goes only if it still points to the old figure, as another figure may have
        // taken that object id. If player 7 comes back with object id 41 instead of 40, entry 40
        // is erased here and 41 is filed below.
        if (at != other_player_list_by_objid_.end() && at->second == old)
            other_player_list_by_objid_.erase(at);
    }
    auto map = map_layer();
    if (!map) return;
    if (auto layer = map->get_player_layer()) layer->add_child(figure->get_figure_node(), z_order);
    register_other_player(figure);
}

void KzPlayerMng::add_all_other_player_to_layer(const std::shared_ptr<KzNode>& layer) {
    auto* stage = KzUpcall<KzWorldStage>::get();
    if (!layer || !stage) return;
    for (const auto& [pid, model] : other_player_model_list_by_id_) {
        FigurePtr figure = stage->make_player_figure(model);
        if (!figure) continue;
        register_other_player(figure);
        auto node = figure->get_figure_node();
        // Nothing here positions the figure, so the depth relies on the place the stage's maker
        // gave its node.
        const double y = node ? node->get_point_positionY() : 0;
        layer->add_child(node, map_depth_z_order(stage->scene_height(), y));
    }
}

KzPlayerMng::FigurePtr KzPlayerMng::get_player_by_objid(int objid) const {
    return find_or_null(other_player_list_by_objid_, objid);
}

KzPlayerMng::FigurePtr KzPlayerMng::get_player_by_pid(int player_id) const {
    return find_or_null(other_player_list_by_pid_, player_id);
}

KzPlayerMng::ModelPtr KzPlayerMng::get_player_model_by_objid(int objid) const {
    return find_or_null(other_player_model_list_by_objid_, objid);
}

// The object id leads to the record, the record to the player id, and the player id to the figure.
// Without a record nothing is touched, even if a figure is filed under that object id.
void KzPlayerMng::remove_player_by_objid(int objid) {
    auto rec = other_player_model_list_by_objid_.find(objid);
    if (rec == other_player_model_list_by_objid_.end()) return;
    // The player id has to be read before the erase, which invalidates the iterator.
    const int pid = key_of(rec->second->player_id_);
    other_player_model_list_by_objid_.erase(rec);
    other_player_model_list_by_id_.erase(pid);
    // The figure can carry another object id than its record, so its own entry is looked up too,
    // and erased only if it still refers to this figure.
    if (auto figure = find_or_null(other_player_list_by_pid_, pid)) {
        auto at = other_player_list_by_objid_.find(key_of(figure->get_figure_objid()));
        if (at != other_player_list_by_objid_.end() && at->second == figure)
            other_player_list_by_objid_.erase(at);
    }
    other_player_list_by_pid_.erase(pid);
    other_player_list_by_objid_.erase(objid);
}

void KzPlayerMng::clear_all_aoi_player() {
    // A figure is listed under both of its ids: destroy each one once.
    std::vector<FigurePtr> figures;
    // Both tables are walked because a figure overwritten in one of them may still be listed in
    // the other.
    for (const auto* list : {&other_player_list_by_pid_, &other_player_list_by_objid_})
        for (const auto& [id, f] : *list)
            if (std::find(figures.begin(), figures.end(), f) == figures.end()) figures.push_back(f);
    // Destruction runs over the collected list, which keeps the figures alive and leaves the
    // tables out of the walk until they are cleared.
    for (const auto& f : figures) destroy_and_detach(f);
    other_player_model_list_by_id_.clear();
    other_player_model_list_by_objid_.clear();
    other_player_list_by_pid_.clear();
    other_player_list_by_objid_.clear();
}

// The record is filed before the town check, so it is kept even when no figure is made for it.
void KzPlayerMng::add_npc(const NpcModelPtr& model) {
    if (!model) return;
    npc_model_list_by_id_[key_of(model->id_)] = model;
    auto* stage = KzUpcall<KzWorldStage>::get();
    if (!stage || !stage->is_town_on_screen()) return;
    FigurePtr figure = stage->make_npc_figure(model);
    if (!figure) return;
    npc_list_by_objid_[key_of(figure->get_figure_objid())] = figure;
    npc_list_by_id_[key_of(figure->get_figure_id())] = figure;
    // The figure is already registered at this point, so lookups by id find it even when there is
    // no map layer to show it.
    if (auto map = stage->map_layer()) map->add_npc(figure);
}

void KzPlayerMng::add_npc_model(const NpcModelPtr& model) {
    if (model) npc_model_list_by_id_[key_of(model->id_)] = model;
}

// The figures to destroy come from the map layer's own list, not from the registry's tables.
// Without a map layer the tables are emptied and no figure is destroyed.
void KzPlayerMng::clear_all_npc() {
    if (auto map = map_layer()) {
        auto& npcs = map->get_npcs();
        // Copied first, so that destroying a figure cannot disturb a walk over the map's list.
        std::vector<FigurePtr> figures;
        for (const auto& [objid, f] : npcs) figures.push_back(f);
        for (const auto& f : figures) destroy_and_detach(f);
        npcs.clear();
    }
    npc_model_list_by_id_.clear();
    npc_list_by_objid_.clear();
    npc_list_by_id_.clear();
}

KzPlayerMng::FigurePtr KzPlayerMng::get_npc_by_id(int npc_id) const {
    return find_or_null(npc_list_by_id_, npc_id);
}

KzPlayerMng::FigurePtr KzPlayerMng::get_npc_by_objid(int objid) const {
    return find_or_null(npc_list_by_objid_, objid);
}

KzPlayerMng::NpcModelPtr KzPlayerMng::get_npc_model_by_id(int npc_id) const {
    return find_or_null(npc_model_list_by_id_, npc_id);
}

// Drops references only and leaves the nodes to their owner. Each table is named by hand, so a new
// scene-bound table needs a line here as well.
void KzPlayerMng::forget_scene_figures() {
    other_player_model_list_by_id_.clear();
    other_player_model_list_by_objid_.clear();
    other_player_list_by_pid_.clear();
    other_player_list_by_objid_.clear();
    npc_list_by_objid_.clear();
    npc_list_by_id_.clear();
    player_owner_.reset();
}

namespace {
// Initialising this constant runs the registration during static initialisation. The name must
// match the one kz_player_mng asks for.
const bool filed = [] {
    KzSession::file_member<KzPlayerMng>("KzPlayerMng");
    return true;
}();
}  // namespace

static KzModuleRegistrar registrar("legacy.Player.KzPlayerMng", [] { return std::any{}; });

std::shared_ptr<KzPlayerMng> kz_player_mng() {
    return KzSession::get<KzPlayerMng>("KzPlayerMng");
}

std::shared_ptr<KzPlayerModel> kz_owner_model() {
    auto players = kz_player_mng();
    return players ? players->get_player_owner_model() : nullptr;
}

std::shared_ptr<KzPlayerModel> kz_main_partner() {
    auto players = kz_player_mng();
    return players ? players->get_main_partner_model() : nullptr;
}
