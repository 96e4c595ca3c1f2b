/*
 * Runs a character's town figure from creation through walking to what happens where it stops. A
 * path becomes one sequence of turn, depth and move steps, whose last step syncs the element's
 * position and then runs either the stored continue function or the arrival handling. Arrival acts
 * for the own role alone: it reports the tile, then looks for an exit, the dungeon entrance and an
 * NPC at the figure's world point. Walking and idling both begin by stopping the figure's running
 * actions, so a new walk replaces the old one. Delayed steps hold weak references and do nothing
 * once the figure is gone.
 */
#include "src/legacy/Player/KzPlayer.hpp"

#include <cmath>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzMapLayerView.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Player/KzWorldStage.hpp"
#include "src/legacy/Scene/KzExiter.hpp"

namespace {

// The own record's player id; none before the world is entered.
std::optional<int> owner_id() {
    auto players = kz_player_mng();
    return players ? players->get_player_owner_id() : std::nullopt;
}

bool has_owner_model() {
    auto players = kz_player_mng();
    return players && players->get_player_owner_model();
}

constexpr double kDefaultSceneHeight = 640;

// The town map of the scene on screen; none without one.
std::shared_ptr<KzMapLayerView> town_map() {
    auto* stage = KzUpcall<KzWorldStage>::get();
    return stage ? stage->map_layer() : nullptr;
}

// A one-shot frame animation of the named frames (missing ones skipped); without any frame a
// wait of the same length, so what follows it runs on time even without the sheet.
engine::FiniteActionPtr frames_once(const std::vector<std::string>& names, double per_frame) {
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (const auto& name : names)
        if (auto f = KzUtil::get_sprite_frame_by_name(name)) frames.push_back(std::move(f));
    // With six names at 0.15 s, finding no frame gives a 0.9 s wait, while finding four gives an
    // animation of 0.6 s.
    if (frames.empty()) return engine::Delay::create(per_frame * static_cast<double>(names.size()));
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, per_frame));
}

}  // namespace

std::shared_ptr<KzPlayer> KzPlayer::create(int oid, std::shared_ptr<KzPlayerModel> model) {
    std::shared_ptr<KzPlayer> figure(new KzPlayer(oid, std::move(model)));
    figure->init();
    return figure;
}

KzPlayer::KzPlayer(int oid, std::shared_ptr<KzPlayerModel> model)
    : KzBattleElement(oid), player_model_(std::move(model)) {
    name_ = "KzPlayer";
}

bool KzPlayer::is_owner_record() const {
    // Before the world is entered every figure (role screen, windows) counts as the own one.
    auto own = owner_id();
    // An unset own id is tested separately, because two empty optionals compare equal and a record
    // without an id would otherwise pass as the own one.
    return !has_owner_model() || (player_model_ && own && player_model_->player_id_ == own);
}

void KzPlayer::init() {
    res_id_ = player_model_ && player_model_->job_ ? *player_model_->job_ : 1;
    const bool own = is_owner_record();
    uishadow_ = add_sprite(own ? KzResourceName::SHADOW_OWN : KzResourceName::SHADOW, {0, 0});

    normal_player_ = std::make_shared<KzBattlePlayer>();
    add_child(normal_player_);
    // Loaded before the name is placed and do_breath runs, since these need the head offset and
    // the idle clip.
    animates_ = KzBattleAnimationMng::get(res_id_, nullptr, {IDLE, WALK});

    const auto& head = animates_.headerOffset;
    const std::string name =
        player_model_ && player_model_->player_name_ ? *player_model_->player_name_ : std::string("monster");
    name_ttf_ = std::make_shared<KzLabelTTF>(name, std::string(FONT_PLAYER_NAME), 21.0);
    name_ttf_->set_anchor_point(0.5, 0.5);
    name_ttf_->set_position(head.x, head.y);
    name_ttf_->set_color(own ? COLOR_NPC_NAME : COLOR_PLAYER_NAME);
    add_child(name_ttf_, 999);

    do_breath();

    current_scene_ = KzSceneOnScreen::node();
    // The scene record is taken once, here; scene_height, and with it depth and tile rows, keeps
    // using it for this figure.
    prop_scene_ = KzSceneOnScreen::record();
    const LegacyPoint at = player_model_ ? player_model_->get_pixel_position() : LegacyPoint{};
    set_position(at.x, at.y);
}

double KzPlayer::scene_height() const {
    return prop_scene_ ? static_cast<double>(prop_scene_->height) : kDefaultSceneHeight;
}

void KzPlayer::play_loop(int symbol) {
    // A model without the clip keeps playing the clip it had.
    auto clip = animates_.get(symbol);
    if (!clip || !normal_player_) return;
    current_animate_ = clip;
    normal_player_->play(engine::RepeatForever::create(clip));
}

void KzPlayer::do_walk() {
    // Stopping the actions also cancels the final step of a walk in progress, so its arrival
    // handling does not run. A continue function set for that walk stays stored and runs at the
    // end of the next one.
    stop_all_actions();
    status_ = PLAYER_STATUS_MOVE;
    play_loop(WALK);
}

void KzPlayer::do_breath() {
    stop_all_actions();
    status_ = PLAYER_STATUS_STATION;
    play_loop(IDLE);
}

void KzPlayer::set_face(double dir) {
    KzBattleElement::set_face(dir);
    // The whole figure is mirrored; mirroring the texts again keeps them readable.
    if (name_ttf_) name_ttf_->set_scaleX(face_);
    if (teamlogo_) teamlogo_->set_scaleX(face_);
}

LegacyPoint KzPlayer::get_foot_position() const {
    return get_point_position();
}

void KzPlayer::reorder_in_parent(double pixel_y) {
    if (auto parent = get_parent())
        parent->reorder_child(shared_from_this(), map_depth_z_order(scene_height(), pixel_y));
}

void KzPlayer::move_to(const std::optional<std::vector<LegacyPoint>>& path) {
    // No path leaves the current walk untouched, whereas an empty path stops it and counts as
    // having arrived at once.
    if (!path) return;
    do_walk();
    if (path->empty()) {
        finish_walk();
        return;
    }
    std::vector<engine::FiniteActionPtr> steps;
    LegacyPoint prev = get_point_position();
    for (const LegacyPoint& p : *path) {
        // A step straight up or down has equal x values and so faces left.
        const double face = p.x > prev.x ? FACE_RIGHT : FACE_LEFT;
        // The figure holds its running actions, so a strong reference in the step would make a
        // cycle and keep the figure alive for as long as the action is held.
        std::weak_ptr<KzNode> weak = weak_from_this();
        steps.push_back(engine::CallFunction::create([weak, face, y = p.y] {
            auto self = std::static_pointer_cast<KzPlayer>(weak.lock());
            if (!self) return;
            self->set_face(face);
            // The depth is set from the step's end point before the move begins and stays the same
            // during that step.
            self->reorder_in_parent(y);
        }));
        const double distance = std::hypot(p.x - prev.x, p.y - prev.y);
        // Speed is constant, so time follows length: from (0, 0) to (300, 400) is 500 pixels and
        // takes 1.25 s.
        steps.push_back(engine::MoveTo::create(distance / WALK_SPEED, p.x, p.y));
        prev = p;
    }
    std::weak_ptr<KzNode> weak = weak_from_this();
    steps.push_back(engine::CallFunction::create([weak] {
        if (auto self = std::static_pointer_cast<KzPlayer>(weak.lock())) self->finish_walk();
    }));
    run_action(engine::Sequence::create(std::move(steps)));
}

void KzPlayer::finish_walk() {
    // The element's floor position follows the node the walk moved.
    const LegacyPoint at = get_point_position();
    x_ = last_x_ = at.x;
    y_ = z_ = last_y_ = last_z_ = at.y;
    if (continue_callback_) {
        // The member is emptied before the call, so the function can start another walk or store a
        // new continue function without having it wiped afterwards. It replaces the arrival
        // handling: no tile is sent, and the figure keeps its walk clip and moving status unless
        // the function changes them.
        auto next = std::move(continue_callback_);
        continue_callback_ = nullptr;
        next();
    } else {
        stand_handler();
    }
}

void KzPlayer::set_move_point(std::optional<LegacyPoint> start, std::optional<LegacyPoint> end) {
    start_point_ = start;
    end_point_ = end;
}

LegacyPoint KzPlayer::world_origin() const {
    return convert_to_world_space({0, 0}).value_or(LegacyPoint{});
}

void KzPlayer::stand_handler() {
    // Figures other than the own role just return to idle; they send nothing and trigger nothing
    // on the map.
    if (!player_model_ || player_model_->is_role_ != 1) {
        do_breath();
        return;
    }
    const LegacyPoint feet = get_foot_position();
    auto* moves = KzUpcall<KzTownMoves>::get();
    if (moves)
        moves->send_player_move(static_cast<int>(KzTileUtil::changeX_to_tile(feet.x)),
                                static_cast<int>(KzTileUtil::changeY_to_tile(feet.y, scene_height())));
    auto map = town_map();
    if (!map) return;
    const LegacyPoint world = world_origin();
    // The order of the tests decides when areas overlap: an exit wins over the dungeon entrance,
    // and that over an NPC. This branch does not call do_breath, because the figure still has to
    // walk to the exit's centre.
    if (auto exit = map->get_inpos_exiter(world)) {
        map->remove_click_effect();
        const int target = exit->enter_id_;
        // The function runs after the walk and the effect, so it copies the scene id and asks for
        // the KzTownMoves owner again then, rather than keeping a reference or pointer from now.
        show_enter_exiter_effect(*exit, [target] {
            if (auto* moves = KzUpcall<KzTownMoves>::get()) moves->send_req_teleport_by_resid(target);
        });
        return;
    }
    if (map->get_inpos_instance(world)) {
        do_breath();
        map->remove_click_effect();
        if (moves) moves->open_stage_list(KzSceneOnScreen::id());
        return;
    }
    if (auto npc = map->get_inpos_npc(world)) {
        auto* dialog = KzUpcall<KzNpcDialog>::get();
        // An NPC without an object id, or a missing dialogue owner, opens nothing, but the figure
        // still stops and the click effect is cleared.
        if (auto objid = npc->get_figure_objid(); objid && dialog) dialog->send_npc_dialog(*objid);
        do_breath();
        map->remove_click_effect();
        return;
    }
    do_breath();
    map->remove_click_effect();
}

// Runs end_function after the walk to the exit and the effect there. Another do_walk or do_breath
// before arrival stops the sequence, and end_function is then not called. After arrival the effect
// runs on its own node, so stopping the figure no longer holds it back.
void KzPlayer::show_enter_exiter_effect(const KzExiter& exit, std::function<void()> end_function) {
    KzAudioMng::play_effect("audios/turn_city.mp3");
    do_walk();
    const LegacyPoint from = get_point_position();
    const double distance = std::hypot(exit.x_ - from.x, exit.y_ - from.y);
    std::weak_ptr<KzNode> weak = weak_from_this();
    auto arrive = engine::CallFunction::create([weak, end_function = std::move(end_function)] {
        auto self = std::static_pointer_cast<KzPlayer>(weak.lock());
        if (!self) return;
        self->do_breath();
        auto map = town_map();
        auto layer = map ? map->get_player_layer() : nullptr;
        // Without a figure layer the effect is skipped but end_function still runs, so the
        // teleport request is not lost.
        if (!layer) {
            if (end_function) end_function();
            return;
        }
        const LegacyPoint at = self->get_point_position();
        auto effect = std::make_shared<KzSprite>();
        effect->set_core(engine::Node::create());
        if (!KzResourceName::ENTER_EXITER_EFFECT.frames.empty())
            effect->set_sprite_from_frame_name(KzResourceName::ENTER_EXITER_EFFECT.frames.front());
        // The effect sits at half the head offset above the feet, about the middle of the body.
        effect->set_position(at.x, at.y + self->animates_.headerOffset.y / 2);
        // The depth uses the own record's tile row as it stands.
        const int row = self->player_model_ ? self->player_model_->y_ : 0;
        layer->add_child(effect, map_depth_z_order(self->scene_height(), row));
        std::weak_ptr<KzNode> weak_effect = effect;
        effect->run_action(
            engine::Sequence::create({frames_once(KzResourceName::ENTER_EXITER_EFFECT.frames, 0.1),
                                      engine::CallFunction::create([weak_effect, end_function] {
                                          // The effect is removed before end_function runs, so a
                                          // scene change started there does not find it still on
                                          // the layer.
                                          if (auto e = weak_effect.lock()) e->remove_from_parent();
                                          if (end_function) end_function();
                                      })}));
    });
    run_action(
        engine::Sequence::create({engine::MoveTo::create(distance / WALK_SPEED, exit.x_, exit.y_), arrive}));
}

bool KzPlayer::is_in_pos(double x, double y) {
    const LegacyPoint o = world_origin();
    // The area is 80 wide and reaches 40 below and 120 above the origin, edges excluded: for an
    // origin at (300, 200), x lies between 260 and 340 and y between 160 and 320.
    return o.x - 40 < x && x < o.x + 40 && o.y - 40 < y && y < o.y + 120;
}

void KzPlayer::on_click_bigin() {
    if (!has_owner_model()) return;
    // A tap on the own figure opens no menu.
    if (get_player_id() == owner_id()) return;
    if (auto* menu = KzUpcall<KzPlayerMenu>::get()) menu->open_mutual_view(*this);
}

void KzPlayer::do_levelup_effect() {
    KzAudioMng::play_effect("audios/level_up.mp3");
    const auto& head = animates_.headerOffset;
    auto effect = add_sprite("levelup1", {head.x, -head.y - 70}, std::make_pair(0.5, 0.0));
    // Without the sprite there is nothing to animate, and the level-up is heard but not seen.
    if (!effect) return;
    std::vector<std::string> names;
    for (int i = 1; i <= 6; ++i) names.push_back("levelup" + std::to_string(i));
    std::weak_ptr<KzNode> weak = effect;
    effect->run_action(
        engine::Sequence::create({frames_once(names, 0.15), engine::CallFunction::create([weak] {
                                      if (auto e = weak.lock()) e->remove_from_parent();
                                  })}));
}

void KzPlayer::add_teamlogo(int team_id) {
    // A second call changes nothing, not even the stored team id; to switch teams, remove_teamlogo
    // must come first.
    if (teamlogo_) return;
    create_team_id_ = team_id;
    const auto& head = animates_.headerOffset;
    teamlogo_ = add_sprite(KzResourceName::TEAM_LOGO, {head.x, head.y + 30}, std::make_pair(0.5, 0.5), 999);
    // set_face mirrors just a mark that already exists, so one added to a figure already turned
    // has to take over the current facing here.
    if (teamlogo_) teamlogo_->set_scaleX(face_);
}

void KzPlayer::remove_teamlogo() {
    if (teamlogo_) teamlogo_->remove_from_parent();
    // Clearing the pointer is what lets add_teamlogo create a mark again.
    teamlogo_.reset();
    create_team_id_.reset();
}

std::optional<int> KzPlayer::get_player_id() const {
    return player_model_ ? player_model_->player_id_ : std::nullopt;
}

std::optional<int> KzPlayer::get_objid() const {
    return player_model_ ? player_model_->objid_ : std::nullopt;
}

static KzModuleRegistrar registrar("legacy.Player.KzPlayer", [] { return std::any{}; });
