/*
 * Runs the town map from touch to walk. Building reads the scene record, makes the path finder and
 * the figure layer, and then puts players, portals and the dungeon entrance on that layer. A touch
 * start either goes to the figure under it, kept in click_player_ for the touch end, or becomes a
 * target tile and a path for player_owner_. A scheduled update moves the layer after that figure.
 * The layer manager gets its map and joystick through a service installed by the registrar at the
 * end.
 */
#include "src/legacy/Hud/KzLayerMap.hpp"

#include <cmath>
#include <limits>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Findway/KzFindPath.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzGamepad.hpp"
#include "src/legacy/Player/KzNpc.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Scene/KzExiter.hpp"

namespace {

// Takes the height of the whole map and the figure's present y, so the result is a snapshot: a
// figure that moves up or down needs its depth worked out again.
int depth_of(double height, const KzNode& node) {
    return map_depth_z_order(height, node.get_point_positionY());
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares KzFindPath,
// and the unique_ptr holding it needs the complete type to delete it.
KzLayerMap::KzLayerMap() = default;
KzLayerMap::~KzLayerMap() = default;

std::shared_ptr<KzLayerMap> KzLayerMap::create() {
    auto layer = std::make_shared<KzLayerMap>();
    layer->build();
    return layer;
}

// Gives null when no stage is installed, and also when the stage's map layer is not a KzLayerMap.
std::shared_ptr<KzLayerMap> KzLayerMap::current() {
    auto* stage = KzUpcall<KzWorldStage>::get();
    return stage ? std::dynamic_pointer_cast<KzLayerMap>(stage->map_layer()) : nullptr;
}

namespace {
// The layer manager's town map and joystick.
class KzTownMapMaker final : public KzTownMapLayers {
public:
    std::shared_ptr<KzNode> make_map_layer() override { return KzLayerMap::create(); }
    std::shared_ptr<KzNode> make_gamepad() override { return KzGamepad::create(); }
    // A node of another type is ignored.
    void set_players_visible(KzNode& map, bool visible) override {
        if (auto* layer = dynamic_cast<KzLayerMap*>(&map)) layer->set_players_visible(visible);
    }
};
}  // namespace

void KzLayerMap::install_services() {
    // Static, since the registry is given a bare pointer that must stay valid after this function
    // returns.
    static KzTownMapMaker maker;
    KzUpcall<KzTownMapLayers>::install(&maker);
}

// The order matters: the record must be read before the path finder and backgrounds, and
// player_layer_ must exist before the four add_ calls at the end, which put their nodes on it.
void KzLayerMap::build() {
    name_ = "KzLayerMap";
    if (core_) core_->setName("town_map");
    scene_ = KzSceneOnScreen::node();
    scene_id_ = KzSceneOnScreen::id();
    prop_scene_ = KzSceneOnScreen::record();
    // Everything below dereferences the record, so a scene without one stops here with its id in
    // the message.
    korin::kzAssert(prop_scene_ != nullptr, "map layer without a scene record " + std::to_string(scene_id_));
    width_ = static_cast<double>(prop_scene_->width);
    height_ = static_cast<double>(prop_scene_->height);
    std::vector<std::vector<int>> matrix;
    // Copies the tile rows into plain int vectors, the form the path finder is built from.
    for (const auto& row : prop_scene_->tile) matrix.emplace_back(row.begin(), row.end());
    find_way_ = std::make_unique<KzFindPath>(matrix);

    // A background whose picture frame cannot be found is skipped and the rest are still added.
    for (const auto& name : prop_scene_->background)
        if (KzUtil::get_sprite_frame_by_name(name)) add_sprite(name, {0, 0}, std::make_pair(0.0, 0.0), 0);

    set_enable_touch(true);
    // The handler holds a bare this, so it checks the token first and touches no member once the
    // layer is gone.
    const auto alive = life_token();
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            // Only a touch start reports its result; moves and ends return false whatever their
            // handlers answer.
            if (phase == PHASE_BEGAN) return on_touch_begin(x, y, false);
            if (phase == PHASE_MOVED)
                on_touch_move(x, y);
            else if (phase == PHASE_ENDED)
                on_touch_end(x, y);
            return false;
        },
        TOUCH_LAYER_MAP);
    // Must come before add_player_owner, which may replace this starting position with one
    // scrolled to the own figure.
    set_position(g_pos_leftBottom.x, g_pos_leftBottom.y);

    player_layer_ = std::make_shared<KzLayer>();
    // Depth 10 puts the figure layer above the backgrounds at 0 and the tap marker at 4.
    add_child(player_layer_, 10);
    add_other_players();
    add_player_owner();
    add_enter_exit();
    add_instance_enter();
}

void KzLayerMap::add_other_players() {
    if (auto mng = kz_player_mng()) mng->add_all_other_player_to_layer(player_layer_);
}

// Without an own model player_owner_ stays null: taps are then refused, and the camera update is
// never scheduled.
void KzLayerMap::add_player_owner() {
    auto mng = kz_player_mng();
    auto model = mng ? mng->get_player_owner_model() : nullptr;
    if (!model) return;
    auto figure = KzPlayer::create(model->player_id_.value_or(0), model);
    mng->add_player_to_layer(player_layer_, figure, depth_of(height_, *figure));
    player_owner_ = figure;

    const double fx = figure->get_point_positionX();
    const double win = g_winSize.width;
    // Sets the first camera offset when the figure stands beyond one window width. With a window
    // of 960 and a map of 2000, a figure at 1200 gives -(1200 - 480) = -720, while one at 1900 is
    // past 1520 and gives -(2000 - 960) = -1040, so the map's right edge meets the window's. At
    // 900 the position from build is kept until the update takes over.
    if (fx > win) {
        if (fx > width_ - win / 2)
            set_position(-(width_ - win), 0);
        else
            set_position(-(fx - win / 2), 0);
    }
    const auto alive = life_token();
    // The callback can outlive the layer, hence the token test before update_map is reached
    // through this.
    schedule_update_with_priority([this, alive](double) {
        if (!alive.expired()) update_map();
    });
}

void KzLayerMap::add_enter_exit() {
    for (const auto& entry : prop_scene_->entercity) {
        auto exit = KzExiter::create(entry, *prop_scene_);
        // Subtracting y from the map height draws lower things in front: on a map 640 high, a
        // portal at y 100 gets depth 540 and covers one at y 300 with depth 340.
        player_layer_->add_child(exit, static_cast<int>(height_ - exit->y_));
        exiters_.push_back(exit);
    }
}

// One entrance is supported: the first entry of the record is used and further ones are ignored.
// With no entries instance_enter_ stays null, which the lookups below test for.
void KzLayerMap::add_instance_enter() {
    if (prop_scene_->instance_entries.empty()) return;
    instance_enter_ = KzExiter::create(prop_scene_->instance_entries.front(), *prop_scene_);
    player_layer_->add_child(instance_enter_, static_cast<int>(height_ - instance_enter_->y_));
}

// Finds the figure under a screen point. The player manager's list is tried first, then the own
// figure, then the NPCs, and the first hit wins, whatever the drawing depth of overlapping
// figures.
std::shared_ptr<KzNode> KzLayerMap::click_player_call_back(double x, double y) {
    if (auto mng = kz_player_mng())
        for (const auto& [pid, figure] : mng->get_player_list()) {
            auto node = figure ? figure->get_figure_node() : nullptr;
            if (node && node->is_in_pos(x, y)) return node;
        }
    if (player_owner_ && player_owner_->is_in_pos(x, y)) return player_owner_;
    for (const auto& [objid, figure] : npcs_) {
        auto node = figure ? figure->get_figure_node() : nullptr;
        if (node && node->is_in_pos(x, y)) return node;
    }
    return nullptr;
}

// Passes the start or end of a tap to the figure's own handler; a node that is neither player nor
// NPC gets nothing.
void KzLayerMap::tap_figure(const std::shared_ptr<KzNode>& figure, bool begin) {
    if (auto* player = dynamic_cast<KzPlayer*>(figure.get())) {
        begin ? player->on_click_bigin() : player->on_click_end();
    } else if (auto* npc = dynamic_cast<KzNpc*>(figure.get())) {
        begin ? npc->on_click_bigin() : npc->on_click_end();
    }
}

// Handles a tap or a walk order at a screen point. With forced set, figures and portals under the
// point are not consulted, so the own figure walks to exactly that point. True means the tap hit a
// figure or the target tile can be walked on, even if no path was found.
bool KzLayerMap::on_touch_begin(double x, double y, bool forced) {
    if (!player_owner_) return false;
    // Overwritten on every start that gets this far, so a tap on bare ground clears it and the
    // matching touch end does nothing.
    click_player_ = click_player_call_back(x, y);
    if (click_player_ && !forced) {
        // Keep the figure alive through its own tap handling (an NPC re-enters this function).
        auto tapped = click_player_;
        tap_figure(tapped, true);
        return true;
    }
    const auto start = KzTileUtil::change_to_tile_point(player_owner_->get_point_position(), height_);
    const LegacyPoint here = get_point_position();
    // Removes the camera offset: with the layer at (-220, 0), a touch at (500, 300) is map point
    // (720, 300).
    LegacyPoint map_point{x - here.x, y - here.y};
    // A tap on a portal's tap target walks into the portal, even where its own tile lies under
    // the HUD: the walk ends on the corner of the tile just left of and above the portal's
    // point, which is that point.
    const bool on_map =
        map_point.x >= 0 && map_point.x <= width_ && map_point.y >= 0 && map_point.y <= height_;
    if (!forced && on_map)
        if (auto portal = portal_drawn_at(x, y)) map_point = {portal->x_ - 5, portal->y_ + 5};
    const auto target = KzTileUtil::change_to_tile_point(map_point, height_);
    // A blocked or unresolvable target leaves the present walk and marker untouched. The code
    // below relies on both tiles being set.
    if (!start || !target || !find_way_->canMove(target)) return false;

    const auto& s = player_owner_->get_start_point();
    const auto& e = player_owner_->get_end_point();
    // True when the new target lies back along x against the present walk. Walking from tile x 10
    // to 4 and now at 6, a target at 8 turns, one at 2 does not. If the walk's start and end share
    // the same x, any target counts as a turn.
    const bool turns =
        s && e && ((s->x >= e->x && start->x <= target->x) || (s->x <= e->x && start->x >= target->x));
    std::optional<std::vector<LegacyPoint>> path;
    // Standing still or turning back: the new path starts from the tile under the figure and
    // replaces the present walk at once.
    if (player_owner_->get_status() == PLAYER_STATUS_STATION || turns) {
        path = KzTileUtil::change_to_map_path(find_way_->find(*start, *target), height_);
        if (path) {
            if (!path->empty()) path->erase(path->begin());
            // A queued walk belongs to the walk being replaced.
            player_owner_->set_continue_callback(nullptr);
            player_owner_->set_status(PLAYER_STATUS_STATION);
            player_owner_->set_move_point(start, target);
            player_owner_->move_to(path);
        }
    } else if (player_owner_->get_status() == PLAYER_STATUS_MOVE && e) {
        // Walking on in the same direction: the path is searched from the end of the present walk,
        // not from the figure, because it is queued to follow that walk.
        path = KzTileUtil::change_to_map_path(find_way_->find(*e, *target), height_);
        if (path) {
            std::weak_ptr<KzNode> weak = player_owner_;
            // The player stores this callback, so it holds the player weakly; a shared_ptr would
            // form a cycle that keeps the figure alive. Tiles and path are copied because the
            // locals are gone when it runs.
            player_owner_->set_continue_callback([weak, from = *e, to = *target, rest = *path]() mutable {
                auto owner = std::static_pointer_cast<KzPlayer>(weak.lock());
                if (!owner) return;
                owner->set_move_point(from, to);
                if (!rest.empty()) rest.erase(rest.begin());
                owner->move_to(rest);
            });
        }
    }
    // The marker appears only when a path was found.
    if (path) set_click_effect(map_point.x, map_point.y);
    return true;
}

// Sends the tap's end to the figure that got its start, even if the finger has since moved off it.
// The local copy keeps that figure alive if its handler changes click_player_.
bool KzLayerMap::on_touch_end(double, double) {
    if (!click_player_) return false;
    auto tapped = click_player_;
    tap_figure(tapped, false);
    return true;
}

// Takes a map point. The old marker goes first, so there is one at a time.
void KzLayerMap::set_click_effect(double x, double y) {
    remove_click_effect();
    click_sprite_ = add_sprite(KzResourceName::CLICK_LOOP.frames.front(), {x, y}, std::nullopt, 4);
    if (!click_sprite_) return;
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (const auto& name : KzResourceName::CLICK_LOOP.frames) {
        auto frame = KzUtil::get_sprite_frame_by_name(name);
        // The animation ends at the first missing frame; names after the gap are not tried. With
        // no frames at all the still picture remains.
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    if (!frames.empty())
        click_sprite_->run_action(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, 0.15))));
}

void KzLayerMap::remove_click_effect() {
    if (click_sprite_) click_sprite_->remove_from_parent();
    click_sprite_.reset();
}

// Each axis is judged alone and keeps its offset while the figure is within half a screen of an
// edge. On a 960 by 640 screen and a 2000 by 640 map, a figure at x 700 gives 480 - 700 = -220; y
// never moves, as no value is both above and below 320.
void KzLayerMap::update_map() {
    if (!player_owner_) return;
    const LegacyPoint p = player_owner_->get_point_position();
    const LegacyPoint m = get_point_position();
    const double hw = g_screen_width / 2, hh = g_screen_height / 2;
    const double nx = (hw < p.x && p.x < width_ - hw) ? hw - p.x : m.x;
    const double ny = (hh < p.y && p.y < height_ - hh) ? hh - p.y : m.y;
    set_position(nx, ny);
}

// Talks to the closest NPC if the own figure is beside it, otherwise walks towards it. Does
// nothing without an own figure or NPCs.
void KzLayerMap::find_nearest_npc() {
    if (!player_owner_) return;
    const LegacyPoint own = player_owner_->get_point_position();
    std::shared_ptr<KzMapFigure> nearest;
    // Compared with squared distances, so it sets a limit of just under 10000 points; the
    // comparison needs no square root.
    double best = 99999999;
    for (const auto& [objid, figure] : npcs_) {
        auto node = figure ? figure->get_figure_node() : nullptr;
        if (!node) continue;
        const LegacyPoint p = node->get_point_position();
        const double d = (p.x - own.x) * (p.x - own.x) + (p.y - own.y) * (p.y - own.y);
        if (d < best) {
            best = d;
            nearest = figure;
        }
    }
    if (!nearest) return;
    // Screen points are needed because on_touch_begin subtracts the layer position itself. The
    // node is known to exist, since the loop skips figures without one.
    const LegacyPoint npc_screen =
        nearest->get_figure_node()->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    const LegacyPoint own_screen = player_owner_->convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    // The reach is a box: an NPC 30 across and 100 up is spoken to, one 60 across is walked to.
    if (std::fabs(npc_screen.x - own_screen.x) < 50 && std::fabs(npc_screen.y - own_screen.y) < 120) {
        if (auto objid = nearest->get_figure_objid())
            if (auto* dialog = KzUpcall<KzNpcDialog>::get()) dialog->send_npc_dialog(*objid);
    } else {
        // Forced, because the point lies on the NPC and would otherwise count as a tap on it
        // instead of a walk order.
        on_touch_begin(npc_screen.x, npc_screen.y, true);
    }
}

// Hides the whole figure layer, so NPCs, monsters and portals vanish along with the players.
void KzLayerMap::set_players_visible(bool flag) {
    if (player_layer_) player_layer_->set_visible(flag);
}

// Enters the NPC in the table that tap tests and the nearest-NPC search read. The key is its
// object id, or 0 if it has none, and a repeated id replaces the earlier entry.
void KzLayerMap::add_npc(const std::shared_ptr<KzMapFigure>& npc) {
    auto node = npc ? npc->get_figure_node() : nullptr;
    if (!node) return;
    player_layer_->add_child(node, depth_of(height_, *node));
    npcs_[npc->get_figure_objid().value_or(0)] = npc;
    if (auto* figure = dynamic_cast<KzNpc*>(node.get()); figure && figure->normal_player_) {
        figure->normal_player_->set_opacity(0);
        figure->normal_player_->run_action(engine::FadeIn::create(0.3));
    }
}

void KzLayerMap::add_monster(const std::shared_ptr<KzNode>& monster, int objid) {
    if (!monster) return;
    // Made transparent before it joins the layer, so it is not seen at full strength before the
    // fade begins.
    if (auto* sprite = dynamic_cast<KzSprite*>(monster.get())) sprite->set_opacity(0);
    player_layer_->add_child(monster, depth_of(height_, *monster));
    monsters_[objid] = monster;
    monster->run_action(engine::FadeIn::create(0.3));
}

// City portals are tried before the dungeon entrance, so they win where tap targets overlap.
std::shared_ptr<KzExiter> KzLayerMap::portal_drawn_at(double x, double y) const {
    for (const auto& exit : exiters_)
        if (exit && exit->tap_target_contains(x, y)) return exit;
    if (instance_enter_ && instance_enter_->tap_target_contains(x, y)) return instance_enter_;
    return nullptr;
}

std::shared_ptr<KzExiter> KzLayerMap::get_inpos_exiter(const LegacyPoint& point) const {
    // No null test is needed for what add_enter_exit stored, as it dereferences each portal before
    // keeping it.
    for (const auto& exit : exiters_)
        if (exit->is_in_pos(point.x, point.y)) return exit;
    return nullptr;
}

std::shared_ptr<KzExiter> KzLayerMap::get_inpos_instance(const LegacyPoint& point) const {
    return instance_enter_ && instance_enter_->is_in_pos(point.x, point.y) ? instance_enter_ : nullptr;
}

// Returns the first match in table order, not the nearest one.
std::shared_ptr<KzMapFigure> KzLayerMap::get_inpos_npc(const LegacyPoint& point) const {
    for (const auto& [objid, figure] : npcs_) {
        auto node = figure ? figure->get_figure_node() : nullptr;
        if (node && node->is_in_pos(point.x, point.y)) return figure;
    }
    return nullptr;
}

static KzModuleRegistrar registrar("legacy.Hud.KzLayerMap", [] {
    KzLayerMap::install_services();
    return std::any{};
});
