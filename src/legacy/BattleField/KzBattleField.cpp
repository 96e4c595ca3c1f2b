/*
 * Runs one battle from loading to settlement, on a scheduler and an action manager of its own.
 * init() starts a task flow whose completion means victory; over_game and over_time cut it short,
 * and all three outcomes go through enter_end_process into a second flow that ends in
 * enter_settlement. A null task_flow_ is the shared sign that the outcome is settled or the battle
 * abandoned, so the first outcome stands. start_game puts the step of the elements on the battle
 * scheduler, while create_layout builds the screen that most display methods look up by field
 * name. destroy() takes everything down in a fixed order and runs once.
 */
#include "src/legacy/BattleField/KzBattleField.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/Assert.hpp"
#include "platform/engine/core/ActionManager.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleCommandMng.hpp"
#include "src/legacy/Battle/KzBattleGamepad.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleMap.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzBattleScene.hpp"
#include "src/legacy/Battle/KzBattleStatePanel.hpp"
#include "src/legacy/Battle/KzBattleTimeline.hpp"
#include "src/legacy/Battle/KzBattleTimer.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Battle/KzCountDownLayer.hpp"
#include "src/legacy/Battle/KzPartnerType.hpp"
#include "src/legacy/BattleField/KzBattleFieldEvent.hpp"
#include "src/legacy/BattleField/KzBattleFieldLogic.hpp"
#include "src/legacy/BattleField/KzBattleFieldMng.hpp"
#include "src/legacy/BattleField/KzBattleFieldState.hpp"
#include "src/legacy/BattleField/KzBattleFieldSteps.hpp"
#include "src/legacy/BattleField/KzBattleRule.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Copy/KzBattleFailView.hpp"
#include "src/legacy/Copy/KzBattlePassView.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/Log.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layout/UICheckBox.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UILayoutMng.hpp"
#include "src/legacy/Layout/UIStage.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/Model/KzDataAttackerTables.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Scene/KzExiter.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"

namespace {

// Handlers that can be looked up by a string name. find_class_method searches this table first and
// then asks the base class, so a new handler named in a layout needs an entry here unless the base
// class knows it.
const KzMethodTable<KzBattleField> methods = {
    {"back_button_handler", &KzBattleField::back_button_handler},
    {"auto_fight_change_handler", &KzBattleField::auto_fight_change_handler},
    {"reload_button_click_handler", &KzBattleField::reload_button_click_handler},
};

// Used when the field has no scene. The static object lasts until the program ends, so prop_scene
// can hand out a reference to it.
const KzSceneRecord& empty_scene() {
    static const KzSceneRecord empty;
    return empty;
}

// The frames of an effect as play_animation takes them.
KzFrameList frame_list(const KzAnimationFrames& frames) {
    return KzFrameList{frames.frames, frames.offset_z};
}

}  // namespace

// The scene may be null: the id is then 0 and prop_scene gives an empty record. A null bundle is
// replaced by a default one, so the body can dereference bundle_ without a test. The helpers get a
// pointer back to this field and are owned by it.
KzBattleField::KzBattleField(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle)
    : scene_(scene), bundle_(bundle ? std::move(bundle) : std::make_shared<KzBattleBundle>()) {
    scene_id_ = scene_ ? scene_->scene_id_ : 0;
    // Without rules in the bundle, rules_ keeps its initial value. init() builds the battle rules
    // from it later, so a change to rules_ after init() does not affect the rules already made.
    if (bundle_->rules) rules_ = *bundle_->rules;
    tables_ = &KzDataAttackerTables::shared();
    model_ = std::make_unique<KzBattleFieldModel>(this);
    command_manager_ = std::make_unique<KzBattleCommandMng>(this);
    collision_manager_ = std::make_unique<KzBattleCollisionMng>(this);
    local_sender_ = std::make_unique<KzBattleLocalSender>(this);
    sender_ = std::make_unique<KzBattleLocalSender>(this);
    logic_ = std::make_unique<KzBattleFieldLogic>(this);
    socket_ = g_socket();
    battle_scheduler_ = std::make_shared<engine::Scheduler>();
    battle_action_manager_ = std::make_shared<engine::ActionManager>();
    // The battle's actions run in battle time: the battle scheduler drives their manager.
    battle_scheduler_->scheduleUpdate(battle_action_manager_.get(), 0,
                                      [am = battle_action_manager_.get()](double dt) { am->update(dt); });
    battle_timeline_ = std::make_unique<KzBattleTimeline>(this);
    battle_timeline_->set_driver(std::make_shared<KzBattleLocalDriver>());

    loading_ = std::make_shared<KzLoadingView>();
    if (scene_) scene_->add_child(loading_);

    kz_fill_base_task_classes(*this);
    add_listener(KzBattleFieldEvent::PAUSE_AI,
                 KzHandler([this](KzEventDispatcher*, const KzArgs&) { pause_ai(); }));
    add_listener(KzBattleFieldEvent::RESUME_AI,
                 KzHandler([this](KzEventDispatcher*, const KzArgs&) { resume_ai(); }));
    // The delays are members because the same object must be given to run_delay and kill_delay:
    // show_combo cancels a pending reset through it.
    reset_combo_fn_ = KzDelayFn([this](const KzArgs&) { reset_combo(); });
    unlock_combo_fn_ = KzDelayFn([this](const KzArgs&) { unlock_combo(); });
    // Kept as one handler object so that stop_my_ai can remove from the gamepad exactly what
    // start_my_ai added.
    gamepad_click_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { stop_my_ai(); });

    const std::string rule(80, '#');
    Log::writeline(rule);
    Log::writeline(rule);
    Log::writeline("Start new battle: ", scene_id_);
}

// An earlier explicit destroy() has set destroyed_field_, and this call then returns at once.
KzBattleField::~KzBattleField() {
    destroy();
}

KzMethod KzBattleField::find_class_method(const std::string& name) {
    if (auto m = methods.bind(this, name)) return m;
    return KzEventDispatcher::find_class_method(name);
}

// Wraps plain task names in the descriptor form that instantiate_task reads: the name "A" becomes
// an object whose "name" is "A".
std::vector<nlohmann::json> KzBattleField::descriptors(const std::vector<std::string>& names) {
    std::vector<nlohmann::json> out;
    for (const auto& n : names) out.push_back({{"name", n}});
    return out;
}

const KzSceneRecord& KzBattleField::prop_scene() const {
    return scene_ ? scene_->prop_scene() : empty_scene();
}

// ---- flows ----

void KzBattleField::init() {
    // Both flows are built now but only the first one starts; the other waits for
    // enter_end_process. The listeners are added before start(), because a flow that completed
    // during start() would otherwise finish with nobody told.
    battle_rules_ = kz_make_battle_rules(*this, rules_);
    task_flow_ = create_stardard_task_flow();
    end_task_flow_ = create_stardard_end_task_flow();
    flow_done_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { on_task_flow_complete(); });
    end_flow_done_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { on_end_task_flow_complete(); });
    task_flow_->add_listener(KzTaskEvent::COMPLETE, flow_done_);
    end_task_flow_->add_listener(KzTaskEvent::COMPLETE, end_flow_done_);
    task_flow_->start();
}

// The tasks are added in the order of this list. Reaching its end counts as a victory, since
// on_task_flow_complete calls win_game, so a task appended here delays the win.
std::shared_ptr<KzBattleFieldTaskFlow> KzBattleField::create_stardard_task_flow() {
    using T = KzBattleFieldTask;
    return create_task_flow(
        descriptors({T::REQUEST_DATA, T::LOAD_ASSET, T::LOAD_ROLE_ASSET, T::CREATE_LAYOUT, T::SHIELD_CONTROL,
                     T::OPNEING_ANIMATION, T::CREATE_PLAYER, T::BATTLE_TASK}));
}

// DRAMA_AT_END stands between SHIELD_CONTROL and UNSHIELD_CONTROL; keep the pair around it when
// the list changes. Completion of the flow leads to enter_settlement.
std::shared_ptr<KzBattleFieldTaskFlow> KzBattleField::create_stardard_end_task_flow() {
    using T = KzBattleFieldTask;
    return create_task_flow(descriptors(
        {T::BATTLE_END, T::PLAY_END_EFFECT, T::SHIELD_CONTROL, T::DRAMA_AT_END, T::UNSHIELD_CONTROL}));
}

// Appends to the flow passed in, or to a new one when it is null. A descriptor whose name has no
// registered class adds nothing, so the flow can be shorter than the list.
std::shared_ptr<KzBattleFieldTaskFlow> KzBattleField::create_task_flow(
    const std::vector<nlohmann::json>& list, std::shared_ptr<KzBattleFieldTaskFlow> flow) {
    if (!flow) flow = std::make_shared<KzBattleFieldTaskFlow>();
    flow->set_context(this);
    for (const auto& d : list)
        if (auto t = instantiate_task(d)) flow->add_task(t);
    return flow;
}

// task_classes_ maps a name to a factory and is filled in the constructor. A missing or non-string
// name fails the assertion, while an unknown name or an empty factory quietly gives null.
std::shared_ptr<KzBattleFieldTask> KzBattleField::instantiate_task(const nlohmann::json& descriptor) {
    if (!descriptor.contains("name") || !descriptor["name"].is_string())
        korin::assertFail("task descriptor has no name");
    const std::string name = descriptor["name"];
    auto it = task_classes_.find(name);
    if (it == task_classes_.end() || !it->second) return nullptr;
    auto task = it->second();
    task->set_name(name);
    task->class_ = name;
    task->set_descriptor(descriptor);
    return task;
}

// Takes the member itself by reference and clears it before stopping, so code that runs inside
// stop() already sees null, and an outcome reported from there is ignored. The local copy keeps
// the flow alive until destroy() has returned, even when the call comes from one of its own tasks.
void KzBattleField::stop_flow(std::shared_ptr<KzBattleFieldTaskFlow>& flow) {
    if (!flow) return;
    auto keep = flow;
    flow.reset();
    keep->stop();
    keep->destroy();
}

// ---- the battle screen ----

std::shared_ptr<UIControl> KzBattleField::layout_field(const std::string& name) const {
    // Gives null before create_layout has built the screen and again after destroy(), so callers
    // have to test the result.
    return layout_ ? layout_->field(name) : nullptr;
}

std::shared_ptr<KzBattleMap> KzBattleField::get_map() const {
    return layout_ ? layout_->field_as<KzBattleMap>("battle") : nullptr;
}

std::shared_ptr<KzBattleTimer> KzBattleField::get_timer() const {
    return layout_ ? layout_->field_as<KzBattleTimer>("timer") : nullptr;
}

std::shared_ptr<KzNode> KzBattleField::get_stage_exiter() const {
    return stage_exiter_;
}

// Closes the loading view, builds the stage, layout and gamepad, sizes the map and starts the two
// recurring updates of the screen. If the layout cannot be built it returns early: the stage is
// attached, but there is no gamepad and the field lookups give null.
void KzBattleField::create_layout() {
    if (loading_) {
        loading_->close();
        loading_.reset();
    }
    const KzSceneRecord& record = prop_scene();
    if (record.music) KzAudioMng::play_background_music(*record.music);

    stage_ = UIStage::create();
    // std::any matches the exact stored type. The cast makes that type KzBattleHudContext*, which
    // is what a reader must ask for; a plain this would be stored as KzBattleField* and such a
    // cast would fail.
    stage_->set_context(std::any(static_cast<KzBattleHudContext*>(this)));
    if (scene_ && scene_->core()) {
        scene_->core()->addChild(stage_->core_, STAGE_Z_ORDER);
    } else if (auto running = engine::Director::instance().getRunningScene()) {
        running->addChild(stage_->core_, STAGE_Z_ORDER);
    }
    // The battle records are registered at boot; a field built before that (a test of the
    // screen alone) registers them itself.
    if (!UILayoutMng::get_layout("battle_scene")) UILayoutMng::add_data_layouts();
    auto built = UILayoutMng::create("battle_scene");
    layout_ = built ? std::dynamic_pointer_cast<UILayer>(built->control) : nullptr;
    if (!layout_) {
        trace("[ERR][KzBattleField] the layout battle_scene could not be built");
        return;
    }
    // Not forced: the binding stops at standalone controls, so the gamepad's buttons keep
    // their own handlers.
    layout_->bind_event_handler(this);
    stage_->add_child(layout_);

    gamepad_ = std::make_unique<KzBattleGamepad>(layout_->field_as<UILayer>("gamepad"));

    auto map = get_map();
    std::shared_ptr<UIImage> background = map ? map->field_as<UIImage>("background") : nullptr;
    if (background && !record.background.empty()) background->set_content(record.background.front());

    // These parts start hidden and are shown when they are needed, for instance combo_layer by
    // show_combo and auto_fight_layer by start_my_ai.
    for (const char* name :
         {"enemy", "drama", "auto_fight_layer", "timer", "friend1", "friend2", "combo_layer"})
        if (auto c = layout_field(name)) c->set_visible(false);
    if (auto reload = layout_field("reload_button")) reload->set_visible(g_debug);

    if (map) {
        // The size of the loaded picture is preferred; the size from the layout serves when there
        // is no node or its content size is not positive.
        double pic_w = background ? background->get_width() : 0,
               pic_h = background ? background->get_height() : 0;
        if (background && background->core_) {
            const auto size = background->core_->getContentSize();
            if (size.width > 0 && size.height > 0) {
                pic_w = size.width;
                pic_h = size.height;
            }
        }
        if (background) {
            background->set_width(pic_w);
            background->set_height(pic_h);
        }
        map->set_width(pic_w);
        map->set_height(pic_h);
        // The walkable range decides how far the camera goes; the picture is centred on it.
        const double range = static_cast<double>(record.range.value_or(record.tile_width - 1));
        // The range is the last tile's index, so the width has one tile more. Without a range,
        // tile_width 60 gives 59, and with grid_width 20 the map is (59 + 1) * 20 = 1200 wide.
        map->set_width((range + 1) * static_cast<double>(record.grid_width));
        // A picture 1400 wide on a map 1200 wide gives -(1400 - 1200) / 2 = -100, so 100 hangs
        // over at either side. offset_x_ is stored before it is used as the starting x.
        map->offset_x_ = -(pic_w - map->get_width()) / 2;
        map->set_x(map->offset_x_);
        // The callback holds a raw pointer to the map, so this entry must be cancelled before the
        // layout is destroyed; destroy() keeps to that order.
        map_update_id_ = schedule([m = map.get()](double dt) { m->update_map(dt); });
    }

    create_hurt_labels();

    if (auto timer = get_timer()) {
        const auto* stage = propStage().get(scene_id_);
        // The time is 0 when the stage table has no row for this scene id.
        timer->remain_ = stage ? static_cast<int>(stage->ExpireTime) : 0;
    }
    if (auto layers = kz_layer_mng()) layers->add_layers_to_newbattle();

    // Drawing order and hp bars are refreshed at SORT_INTERVAL, apart from the battle step, so
    // this goes on whether or not start_game has been called.
    sort_update_id_ = schedule(
        [this](double) {
            auto map = get_map();
            auto roles = map ? map->field_as<UILayer>("role_layer") : nullptr;
            // Walks a copy that also holds the elements alive, so elements_ may change during the
            // pass.
            auto list = elements_;
            for (const auto& e : list) {
                if (!e || e->destroyed_) continue;
                // A larger z_ is drawn further back: z 300 gets order 700 and is covered by z 100
                // with order 900. The parent is checked because reorderChild needs a child of this
                // very layer.
                if (e->active_ && roles && e->core() && e->core()->getParent() == roles->core_.get())
                    roles->core_->reorderChild(e->core().get(), 1000 - static_cast<int>(e->z_));
                if (auto role = std::dynamic_pointer_cast<KzBattleRole>(e)) role->update_hp_progress();
            }
        },
        SORT_INTERVAL);
}

// Fills both pools of floating numbers in advance with hidden labels, MAX_LABEL_NUM in each, which
// show_hurt_effect then reuses. The cache indexes count from 1, so slot idx - 1 is the next to be
// tried.
void KzBattleField::create_hurt_labels() {
    auto map = get_map();
    auto hurt = map ? map->field_as<UILayer>("hurt_layer") : nullptr;
    auto make = [&](std::vector<HurtLabel>& pool, const char* font) {
        pool.clear();
        for (int i = 0; i < MAX_LABEL_NUM; ++i) {
            auto label = std::make_shared<KzLabelBMFont>("", font);
            label->set_visible(false);
            if (hurt) hurt->add_child(std::static_pointer_cast<KzNode>(label));
            pool.push_back({label, {}, false});
        }
    };
    make(hurt_labels_, NORMAL_NUMBER_FONT);
    make(hurt_critical_labels_, CRITICAL_NUMBER_FONT);
    hurt_cache_idx_ = hurt_critical_cache_idx_ = 1;
}

// The interval belongs to the director, which is shared beyond this battle; destroy() therefore
// sets it to 1/60 of a second.
void KzBattleField::set_animation_interval(double seconds) {
    engine::Director::instance().setAnimationInterval(seconds);
}

// ---- game state ----

void KzBattleField::start_game() {
    // A second start without stop_game in between would leave two updates running and step the
    // elements twice per tick.
    korin::kzAssert(battle_update_id_ == engine::Scheduler::INVALID_ID, "game already started");
    KzBattleUtil::reset();
    battle_update_id_ = schedule([this](double dt) {
        // KzBattleUtil moves on before the elements, so an element's update works with its state
        // for the current step.
        KzBattleUtil::update(dt);
        update_element(dt);
    });
    game_state_ = KzBattleFieldState::RUNNING;
}

// Without a started game the unschedule does nothing. Resetting the id lets start_game pass its
// assertion again. The state becomes IDLE, in which on_receive_driver drops commands and
// enter_settlement takes no branch.
void KzBattleField::stop_game() {
    unschedule(battle_update_id_);
    battle_update_id_ = engine::Scheduler::INVALID_ID;
    battle_timeline_->reset();
    game_state_ = KzBattleFieldState::IDLE;
}

// The first outcome is final: enter_end_process clears task_flow_, so a later victory, defeat or
// time-out returns at the test. The state is set before the end flow starts, so that its tasks and
// enter_settlement can read the result.
void KzBattleField::win_game() {
    if (!task_flow_) return;
    game_state_ = KzBattleFieldState::WIN;
    enter_end_process();
}

void KzBattleField::over_game() {
    if (!task_flow_) return;
    game_state_ = KzBattleFieldState::LOSE;
    enter_end_process();
}

void KzBattleField::over_time() {
    if (!task_flow_) return;
    game_state_ = KzBattleFieldState::OVER_TIME;
    enter_end_process();
}

// The main flow is stopped before the end flow starts, so their tasks do not overlap. On the way
// from a completed flow this runs inside that flow's own COMPLETE event, which stop_flow allows
// for by holding a reference.
void KzBattleField::enter_end_process() {
    unschedule(heartbeat_);
    heartbeat_ = engine::Scheduler::INVALID_ID;
    stop_flow(task_flow_);
    if (end_task_flow_) end_task_flow_->start();
}

// Reads the outcome that was stored before the end flow began. A time-out goes to send_result just
// as a victory does, a defeat only opens its view, and in any other state nothing happens.
void KzBattleField::enter_settlement() {
    stop_flow(end_task_flow_);
    if (game_state_ == KzBattleFieldState::WIN || game_state_ == KzBattleFieldState::OVER_TIME) {
        send_result();
    } else if (game_state_ == KzBattleFieldState::LOSE) {
        show_defeat();
    }
}

void KzBattleField::show_defeat() {
    if (auto pad = layout_field("gamepad")) pad->set_visible(false);
    // Captures nothing and looks up the controller when it is called, so the callback does not
    // depend on this field still being alive.
    auto leave = [] {
        if (auto scenes = kz_scene_controller()) scenes->send_exit_stage();
    };
    KzBattleFailView::open(scene_, leave);
}

void KzBattleField::on_task_flow_complete() {
    win_game();
}

void KzBattleField::on_end_task_flow_complete() {
    enter_settlement();
}

void KzBattleField::check_end(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (!role) return;
    // The role leaves the collision teams before they are counted. From here on, living players
    // and monsters decide; a companion of another type does not keep its side in the fight.
    collision_manager_->unregister_role(role);
    // Sides are counted from the own character's team (a duelist may be on either side).
    const int own = owner_role_ ? owner_role_->get_team_id() : 1;
    auto main_count = [this](int team) {
        size_t n = 0;
        for (const auto& r : collision_manager_->get_team(team)) {
            const int t = r->get_partner_type();
            n += !r->is_dead() && (t == PARTNER_TYPE_PLAYER || t == PARTNER_TYPE_MONSTER);
        }
        return n;
    };
    // Team ids are opposite numbers: with own 1 the enemies are team -1, and with own -1 they are
    // team 1. The enemy side is tested first, so when both sides are empty over_game is not
    // called.
    if (main_count(-own) == 0) {
        // Beating the enemies completes the current wave, not the battle; the flow decides what
        // follows. Outside WAVE_START an empty enemy side has no effect, so a pause between waves
        // is not taken for a result.
        if (task_flow_ && task_flow_->running_task_ &&
            task_flow_->running_task_->get_name() == KzBattleFieldTask::WAVE_START)
            task_flow_->running_task_->complete();
    } else if (main_count(own) == 0) {
        over_game();
    }
}

void KzBattleField::check_end(KzBattleRole& role) {
    check_end(std::static_pointer_cast<KzBattleRoleRef>(shared_role(role)));
}

// ---- schedulers ----

KzBattleField::Entry KzBattleField::schedule(std::function<void(double)> callback, double interval,
                                             bool paused) {
    // Entries run on the battle's own scheduler, not the director's, and whatever is still
    // scheduled ends with unscheduleAll in destroy().
    return battle_scheduler_->schedule(std::move(callback), interval, paused);
}

void KzBattleField::unschedule(Entry entry) {
    // INVALID_ID is accepted and ignored, so callers can cancel without knowing whether they ever
    // scheduled anything.
    if (entry != engine::Scheduler::INVALID_ID && battle_scheduler_) battle_scheduler_->unschedule(entry);
}

// ---- roles and elements ----

std::shared_ptr<KzBattleRole> KzBattleField::shared_role(KzBattleRole& role) const {
    // Turns a reference into the owning pointer. The list is searched first; a role that is not in
    // it, such as one not added yet, is reached through shared_from_this, so it must already be
    // owned by a shared_ptr.
    for (const auto& r : roles_)
        if (r.get() == &role) return r;
    return std::dynamic_pointer_cast<KzBattleRole>(role.shared_from_this());
}

std::shared_ptr<KzBattleRole> KzBattleField::find_role(int64_t oid) const {
    // The oid is optional, and an empty optional never equals one with a value, so a role without
    // an oid is not found here.
    for (const auto& r : roles_)
        if (r->get_oid() == std::optional<int64_t>(oid)) return r;
    return nullptr;
}

// Null and repeated roles are ignored, so locals_ gains at most one entry per role this way.
void KzBattleField::register_local_role(const std::shared_ptr<KzBattleRoleRef>& role) {
    if (role && !is_local_role(*role)) locals_.push_back(role);
}

bool KzBattleField::is_local_role(const KzBattleRoleRef& role) const {
    for (const auto& r : locals_)
        if (r.get() == &role) return true;
    return false;
}

std::optional<std::pair<double, double>> KzBattleField::get_stage_exiter_pos() const {
    if (!stage_exiter_) return std::nullopt;
    return std::make_pair(stage_exiter_->x_, stage_exiter_->z_);
}

// A role without a world position counts as outside, and so does every role while there is no
// exiter.
bool KzBattleField::is_in_stage_exiter(const KzBattleRole& role) const {
    if (!stage_exiter_) return false;
    const auto at = role.convert_to_world_space({0, 0});
    return at && stage_exiter_->is_in_pos(at->x, at->y);
}

bool KzBattleField::is_in_my_team(const KzBattleRole& role) const {
    for (const auto& r : my_team_)
        if (r.get() == &role) return true;
    return false;
}

// Takes the previous owner out of locals_ and my_team_, then puts the new one in. Null is allowed:
// the map and gamepad are then left without a role and nothing is registered. Setting the same
// role again moves it to the end of both lists.
void KzBattleField::set_owner(const std::shared_ptr<KzBattleRole>& role) {
    if (owner_role_) {
        std::erase_if(locals_, [&](const auto& r) { return r.get() == owner_role_.get(); });
        std::erase(my_team_, owner_role_);
    }
    if (auto map = get_map()) map->set_focus(role);
    if (gamepad_) gamepad_->set_owner(role);
    owner_role_ = role;
    if (!role) return;
    // Attacks that land while the lock is set do not count; show_combo starts the delay that lifts
    // it after COMBO_LOCK. Three hits within one lock period therefore add 1 to the combo, not 3.
    role->did_attack = [this] {
        if (combo_locked_) return;
        combo_locked_ = true;
        combo_count_ += 1;
        show_combo();
    };
    if (auto my = layout_field("my")) {
        role->set_state_layout(KzBattleStatePanel::of(my));
        // The model may be null, and then the portrait and level stay as the layout made them.
        KzAttackerModel* model = role->get_model();
        if (auto portrait = my->field_as<UIImage>("portrait"); portrait && model && !model->portrait_.empty())
            portrait->set_content(model->portrait_);
        if (auto level = my->field_as<UILabel>("level"); level && model)
            level->set_string(std::to_string(model->get_level()) + "级");
    }
    register_local_role(role);
    if (!is_in_my_team(*role)) my_team_.push_back(role);
}

void KzBattleField::add_role(const std::shared_ptr<KzBattleRole>& role) {
    logic_->add_role(role);
}

void KzBattleField::remove_role(const std::shared_ptr<KzBattleRole>& role) {
    logic_->remove_role(role);
}

void KzBattleField::remove_role(KzBattleRole& role) {
    remove_role(shared_role(role));
}

void KzBattleField::add_element(KzBattleElement& element) {
    add_element(std::dynamic_pointer_cast<KzBattleElement>(element.shared_from_this()));
}

// Puts the element into the update list and the role layer and gives it a shadow. Adding one that
// is already on the floor changes nothing, so it does not get a second shadow.
void KzBattleField::add_element(const std::shared_ptr<KzBattleElement>& element) {
    if (!element) return;
    auto map = get_map();
    auto roles = map ? map->field_as<UILayer>("role_layer") : nullptr;
    // With a role layer the parent node decides, without one the list does. An element added
    // before the screen existed is listed but has no place in the layer, so it passes this test
    // later and is inserted again with its node.
    const bool on_floor = roles ? (element->core() && element->core()->getParent() == roles->core_.get())
                                : std::find(elements_.begin(), elements_.end(), element) != elements_.end();
    if (on_floor) return;
    std::erase(elements_, element);
    // Keeps elements_ sorted by update_idx_, which is the order update_element steps them in. Into
    // 1, 2, 2, 5 a new 2 goes just before the 5, so equal indexes keep their order of arrival.
    auto at = std::find_if(elements_.begin(), elements_.end(),
                           [&](const auto& e) { return e->update_idx_ > element->update_idx_; });
    elements_.insert(at, element);
    if (roles) roles->add_child(std::static_pointer_cast<KzNode>(element));
    element->set_prop_scene(&prop_scene());
    auto role = std::dynamic_pointer_cast<KzBattleRole>(element);
    // Any role whose model is a player gets the second shadow picture, not just the owner; a role
    // without a model gets the first.
    const bool own = role && role->get_model() && role->get_model()->is_player();
    auto shadow = std::make_shared<KzSprite>();
    shadow->set_sprite_from_frame_name(own ? "frameui_shadow2" : "frameui_shadow1");
    if (auto shadows = map ? map->field_as<UILayer>("shadow_layer") : nullptr)
        shadows->add_child(std::static_pointer_cast<KzNode>(shadow));
    element->set_shadow(shadow);
}

// Undoes add_element. The shadow hangs in a layer of its own and would stay on the map if just the
// element's node were removed. Pass a pointer held outside elements_, since the erase compares
// against it while shifting the list. The role lists are not touched.
void KzBattleField::remove_element(const std::shared_ptr<KzBattleElement>& element) {
    if (!element) return;
    if (auto& shadow = element->shadow_) {
        if (shadow->core() && shadow->core()->getParent()) shadow->core()->removeFromParent();
        shadow.reset();
    }
    if (element->core() && element->core()->getParent()) element->core()->removeFromParent();
    std::erase(elements_, element);
}

void KzBattleField::update_element(double delta) {
    // A copy: an update may add a skill body or end a role. Its room is kept for the next
    // step (an update that steps the elements again walks in a room of its own).
    std::vector<std::shared_ptr<KzBattleElement>> list;
    list.swap(elements_walk_);
    list.assign(elements_.begin(), elements_.end());
    // The flags are read just before each turn, so an element ended by an earlier one in the same
    // pass is skipped. An element added during the pass is not in the copy and waits for the next
    // step.
    for (const auto& e : list)
        if (e && e->active_ && !e->destroyed_) e->update(delta);
    // Emptied first, so that the kept vector holds only room and does not keep elements alive
    // between steps.
    list.clear();
    // A nested call may have left its own buffer in elements_walk_; the larger of the two is kept.
    if (list.capacity() > elements_walk_.capacity()) list.swap(elements_walk_);
    std::erase_if(elements_, [](const auto& e) { return !e || e->destroyed_; });
}

// All enemies share one panel, so the previous enemy must give it up before the next one takes it.
// The shown enemy is remembered weakly: if it is gone, there is nothing to detach.
void KzBattleField::update_enemy_hp_display(const std::shared_ptr<KzBattleRole>& enemy) {
    if (!enemy) return;
    auto previous = enemy_current_display_.lock();
    if (previous == enemy) return;
    if (previous) previous->set_state_layout(nullptr);
    const auto control = layout_field("enemy");
    // The panel object is reused while the layout's control is the same, and made again when that
    // control has changed.
    if (!enemy_panel_ || enemy_panel_->panel != control) enemy_panel_ = KzBattleStatePanel::of(control);
    enemy->set_state_layout(enemy_panel_);
    enemy_current_display_ = enemy;
}

void KzBattleField::update_enemy_hp_display(KzBattleRole& role) {
    update_enemy_hp_display(shared_role(role));
}

void KzBattleField::send_hp(KzBattleRole& attacker, KzBattleRole& victim, int64_t hurt) {
    logic_->send_hp(attacker, victim, hurt);
}

void KzBattleField::show_message(const std::string& text) {
    if (auto layers = kz_layer_mng()) layers->show_message(text);
}

std::pair<double, double> KzBattleField::get_born_pos() const {
    const KzSceneRecord& r = prop_scene();
    if (r.enter_pos.empty()) return {0, 0};
    // Rooms count from 1. Room 0, before the first add_next_room, is treated as room 1, and a room
    // beyond the list falls back to the first position.
    const size_t room = static_cast<size_t>(std::max<int64_t>(model_->current_room_, 1) - 1);
    const KzSceneTilePoint& p = room < r.enter_pos.size() ? r.enter_pos[room] : r.enter_pos.front();
    // The tile's y is flipped against the height of the map. With a 20 by 20 grid and tile_height
    // 30, tile (5, 10) becomes (5 * 20, (30 - 10) * 20) = (100, 400).
    return {static_cast<double>(p.x * r.grid_width),
            static_cast<double>((r.tile_height - p.y) * r.grid_height)};
}

std::pair<double, double> KzBattleField::get_grid_size() const {
    const KzSceneRecord& r = prop_scene();
    return {static_cast<double>(r.grid_width), static_cast<double>(r.grid_height)};
}

std::optional<std::pair<std::string, int64_t>> KzBattleField::get_owner_name_and_level() const {
    if (!owner_role_ || !owner_role_->get_model()) return std::nullopt;
    return std::pair<std::string, int64_t>(owner_role_->name_, owner_role_->get_model()->get_level());
}

int64_t KzBattleField::get_owner_player_id() const {
    return owner_role_ && owner_role_->get_model() ? owner_role_->get_model()->get_player_id() : 0;
}

std::optional<int64_t> KzBattleField::get_main_partner_id() const {
    auto players = kz_player_mng();
    auto main = players ? players->get_main_partner_model() : nullptr;
    if (!main || !main->get_partner_id()) return std::nullopt;
    return *main->get_partner_id();
}

// ---- rooms ----

void KzBattleField::add_next_room() {
    // Moves to the next room and straight into its first wave, after queuing the room's monsters
    // in new_assets_. Past the last room it stops early: current_room_ is then max_room_ + 1,
    // current_wave_ is 0 and max_wave_ still belongs to the room before.
    auto& m = *model_;
    m.current_room_ += 1;
    m.current_wave_ = 0;
    if (m.current_room_ > m.max_room_) return;
    const size_t room = static_cast<size_t>(m.current_room_ - 1);
    // A room without a monster list has 0 waves, yet current_wave_ still becomes 1 below, so
    // compare the two with that in mind.
    m.max_wave_ = room < m.monsters_.size() ? static_cast<int64_t>(m.monsters_[room].size()) : 0;
    if (room < m.monsters_.size())
        for (auto& wave : m.monsters_[room])
            for (auto& mon : wave.monsters_) m.new_assets_.push_back(mon);
    add_next_wave();
}

void KzBattleField::add_next_wave() {
    model_->current_wave_ += 1;
}

// ---- display ----

void KzBattleField::show_combo() {
    // The pending reset is cancelled first, so every counted hit gets the full COMBO_RESET.
    // Otherwise the delay of an earlier hit would clear the combo while it is still growing.
    kill_delay(reset_combo_fn_);
    auto layer = layout_field("combo_layer");
    auto label = layout_ ? layout_->field_as<UILabel>("combo") : nullptr;
    if (label) {
        // The count is rounded up for display: 2.5 would show as 3.
        label->set_string(std::to_string(static_cast<int64_t>(std::ceil(combo_count_))));
        // A pulse from the hit before may still be running, and two at once would both set the
        // scale.
        label->stop_all_actions();
        label->run_action(engine::Sequence::create(
            {engine::ScaleTo::create(0.07, 1.5), engine::ScaleTo::create(0.01, 1.0)}));
    }
    if (layer) layer->set_visible(true);
    run_delay(COMBO_RESET, reset_combo_fn_);
    run_delay(COMBO_LOCK, unlock_combo_fn_);
}

void KzBattleField::unlock_combo() {
    combo_locked_ = false;
}

void KzBattleField::reset_combo() {
    // The best combo is compared here, before the count is cleared, so a combo still in progress
    // is not yet part of max_combos_.
    max_combos_ = std::max(max_combos_, combo_count_);
    combo_count_ = 0;
    auto layer = layout_field("combo_layer");
    auto label = layout_ ? layout_->field_as<UILabel>("combo") : nullptr;
    if (label) label->set_string("0");
    if (layer) layer->set_visible(false);
}

// Only the presence of critical matters, not its value: an optional holding 0 still selects the
// critical font and text. Each pool has its own index, so busy critical labels do not hold up
// normal ones.
void KzBattleField::show_hurt_effect(int64_t hurt, std::optional<double> critical,
                                     const std::shared_ptr<KzBattleRole>& victim) {
    if (!victim) return;
    auto& pool = critical ? hurt_critical_labels_ : hurt_labels_;
    int& idx = critical ? hurt_critical_cache_idx_ : hurt_cache_idx_;
    if (pool.empty()) return;
    HurtLabel& slot = pool[static_cast<size_t>(idx - 1)];
    // A slot still flying is skipped and the number is not shown: no label is made in a fight.
    if (slot.flying) return;
    slot.owner = victim;
    slot.flying = true;
    // The index runs in a ring from 1 to MAX_LABEL_NUM: in a pool of 10, 9 is followed by 10 and
    // 10 by 1. It moves on only when a number is shown, so a busy slot is tried again next time.
    idx = idx % MAX_LABEL_NUM + 1;
    const std::string text = (critical ? std::string("爆击-") : std::string("-")) + std::to_string(hurt);
    fly_hurt_label(slot.label, text, victim->x_, victim->y_);
}

void KzBattleField::show_hurt_effect(int64_t hurt, std::optional<double> critical, KzBattleRole& victim) {
    show_hurt_effect(hurt, critical, shared_role(victim));
}

void KzBattleField::fly_hurt_label(const std::shared_ptr<KzLabelBMFont>& label, const std::string& text,
                                   double x, double y) {
    if (!label) return;
    label->set_string(text);
    label->set_position(x, y + 100);
    label->set_visible(true);
    label->stop_all_actions();
    // Display randomness: the general generator, never the battle's shared table.
    const double dx = static_cast<double>(KzUtil::get_random(-20, 20));
    const double dy = 100 + static_cast<double>(KzUtil::get_random(-20, 20));
    // The label runs the action that holds this callback, so a strong pointer here would form a
    // cycle. The life token covers the field itself: once it has expired, the callback returns
    // before touching this.
    std::weak_ptr<KzLabelBMFont> weak = label;
    label->run_action(engine::Sequence::create(
        {engine::MoveBy::create(0.3, engine::Vec2(dx, dy)), engine::Delay::create(0.3),
         engine::CallFunction::create([this, weak, life = life_token()] {
             if (life.expired()) return;
             auto l = weak.lock();
             if (!l) return;
             l->set_visible(false);
             for (auto* pool : {&hurt_labels_, &hurt_critical_labels_})
                 for (auto& slot : *pool)
                     if (slot.label == l) {
                         // From here the slot can be used again. Until this callback has run,
                         // show_hurt_effect passes over it.
                         slot.flying = false;
                         slot.owner.reset();
                     }
         })}));
}

// Only partners whose row has BornType 1 get the effect. The body fades in over one second even
// when the animation has no frames or there is no hurt_layer.
void KzBattleField::show_born_effect(const std::shared_ptr<KzBattleRole>& role, int64_t sn, double x,
                                     double z) {
    const KzPropPartnerDataRow* row = propPartnerData().get(sn);
    if (!row || row->BornType != 1 || !role) return;
    if (auto& body = role->normal_player_) {
        body->set_opacity(0);
        body->run_action(engine::FadeIn::create(1));
    }
    const KzAnimationFrames* frames =
        KzResourceName::animation_by_name("BORN_EFFECT" + std::to_string(row->BornResource));
    auto map = get_map();
    auto layer = map ? map->field_as<UILayer>("hurt_layer") : nullptr;
    if (!frames || !layer) return;
    // The animation plays on a node of its own in the hurt_layer, so it stays at x, z when the
    // role walks away.
    auto holder = std::make_shared<KzNode>();
    holder->set_core(engine::Node::create());
    layer->add_child(holder);
    KzUtil::play_animation(*holder, frame_list(*frames), 1, x, z);
}

// Played on a separate node, so the effect does not vanish with the role's own node. The offset is
// mirrored by the facing: an offset of 30 gives x + 30 with face_ 1 and x - 30 with face_ -1.
void KzBattleField::show_dead_effect(const std::shared_ptr<KzBattleRole>& role, double play_time) {
    auto map = get_map();
    auto layer = map ? map->field_as<UILayer>("hurt_layer") : nullptr;
    if (!role || !layer) return;
    auto holder = std::make_shared<KzNode>();
    holder->set_core(engine::Node::create());
    layer->add_child(holder);
    KzUtil::play_animation(*holder, frame_list(KzResourceName::DEAD_EFFECT), play_time,
                           role->x_ + role->death_offset_.x * role->face_, role->z_);
}

void KzBattleField::show_dead_effect(KzBattleRole& role, double seconds) {
    show_dead_effect(shared_role(role), seconds);
}

// The layer is returned but not stored in count_down_; remove_count_dwon reaches only what the
// caller has put there. With neither a scene nor a running one, the layer comes back unattached.
std::shared_ptr<KzCountDownLayer> KzBattleField::create_count_down(int count,
                                                                   std::function<void()> end_callback) {
    auto layer = KzCountDownLayer::create(count, std::move(end_callback));
    // Above the battle screen (its stage stands at STAGE_Z_ORDER): under it the count-down
    // would be hidden by the map and would let the gamepad be used before the start.
    constexpr int order = STAGE_Z_ORDER + SHOW_LAYER_VIEW + 1;
    if (scene_) {
        scene_->add_child(layer, order);
    } else if (auto running = engine::Director::instance().getRunningScene()) {
        running->addChild(layer->core(), order);
    }
    return layer;
}

void KzBattleField::remove_count_dwon() {
    if (count_down_) count_down_->remove_from_parent();
    count_down_.reset();
}

// ---- auto-fight ----

void KzBattleField::pause_ai() {
    // The check box is left as it is, so a later resume_ai can tell that auto-fight is still
    // wanted.
    if (owner_role_ && owner_role_->get_ai()) {
        owner_role_->get_ai()->stop();
        owner_role_->set_ai(nullptr);
    }
}

void KzBattleField::resume_ai() {
    // The check box is the record of the player's wish: if it is not selected, a resume after a
    // pause starts nothing. A dead owner gets no AI either.
    auto box = std::dynamic_pointer_cast<UICheckBox>(layout_field("auto_fight"));
    if (!owner_role_ || owner_role_->is_dead() || !box || !box->is_selected()) return;
    auto ai = std::make_shared<KzAI>(owner_role_->get_ai_view());
    // The role holds the AI before it starts, so code that runs during start() can already find it
    // through get_ai().
    owner_role_->set_ai(ai);
    ai->start();
}

// The box is selected before resume_ai, which would otherwise start nothing. While auto-fight is
// on, a click on the gamepad calls stop_my_ai and gives control back to the player.
void KzBattleField::start_my_ai() {
    auto box = std::dynamic_pointer_cast<UICheckBox>(layout_field("auto_fight"));
    if (box) box->set_selected(true);
    resume_ai();
    if (auto layer = layout_field("auto_fight_layer")) layer->set_visible(true);
    if (auto pad = layout_field("gamepad")) pad->add_listener(UIControlEvent::CLICK, gamepad_click_, this);
}

// Unlike pause_ai this also clears the check box, so a following RESUME_AI event does not bring
// the AI back.
void KzBattleField::stop_my_ai() {
    pause_ai();
    if (auto box = std::dynamic_pointer_cast<UICheckBox>(layout_field("auto_fight")))
        box->set_selected(false);
    if (auto layer = layout_field("auto_fight_layer")) layer->set_visible(false);
    if (auto pad = layout_field("gamepad")) pad->remove_listener(UIControlEvent::CLICK, gamepad_click_, this);
}

// ---- handlers ----

void KzBattleField::auto_fight_change_handler(KzEventDispatcher* target, const KzArgs&) {
    // A sender that is not a check box is treated as switched off.
    auto* box = dynamic_cast<UICheckBox*>(target);
    if (box && box->is_selected())
        start_my_ai();
    else
        stop_my_ai();
}

// Leaves without an outcome: neither win nor defeat is recorded and no settlement follows. With
// task_flow_ cleared, an outcome reported afterwards is ignored too.
void KzBattleField::back_button_handler(KzEventDispatcher*, const KzArgs&) {
    stop_flow(task_flow_);
    stop_flow(end_task_flow_);
    if (auto scenes = kz_scene_controller()) scenes->send_exit_stage();
}

void KzBattleField::reload_button_click_handler(KzEventDispatcher*, const KzArgs&) {
    // The battle modules are compiled in: there is nothing to load again.
    trace("[KzBattleField] reload: the battle modules are built into the program");
}

// ---- packets ----

void KzBattleField::on_receive_driver(KzNetwork*, korin::Packet& packet) {
    // Reads a timestamp, then a count and that many pairs of local time and command. Outside
    // RUNNING the commands are left unread, but the driver still gets its tick.
    korin::PacketReader in(packet);
    const uint32_t timestamp = in.readUint();
    if (in.isBad()) return;
    if (game_state_ == KzBattleFieldState::RUNNING) {
        // Read the whole drive first: a malformed one is dropped, not applied in part.
        std::vector<std::pair<uint32_t, std::string>> commands;
        const uint32_t n = in.readCount(korin::PacketReader::kUint + korin::PacketReader::kString);
        commands.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t local = in.readUint();
            commands.emplace_back(local, in.readString());
        }
        if (in.isBad()) return;
        // Commands are queued before the driver ticks, so those belonging to this timestamp are in
        // place when the timeline moves to it.
        for (auto& [local, command] : commands) command_manager_->push(timestamp, local, command);
    }
    if (auto& driver = battle_timeline_->get_driver()) driver->tick(timestamp);
}

void KzBattleField::send_select_reward(uint32_t index) {
    korin::Packet packet(PT_STAGE_SELECT_REWARD);
    packet.writeUint(index);
    if (g_socket()) g_socket()->send_msg(packet);
}

void KzBattleField::on_select_reward(korin::Packet& packet) {
    korin::PacketReader in(packet);
    const uint32_t picks_left = in.readUint();
    const uint32_t index = in.readUint();
    const uint32_t item_id = in.readUint();
    const uint32_t count = in.readUint();
    // One test after the last read covers all four values. A reply that comes while no pass view
    // is open is dropped.
    if (in.isBad() || !pass_view_) return;
    pass_view_->set_reward_count(picks_left);
    pass_view_->roll_card(index, item_id, count);
}

// The list gets its size from the packet's count and is then filled in place. After a bad read the
// whole list is dropped, so the view does not receive half-filled rewards.
void KzBattleField::on_show_reward(korin::Packet& packet) {
    korin::PacketReader in(packet);
    std::vector<KzBattlePassView::ShownReward> list(in.readCount(3 * korin::PacketReader::kUint));
    for (auto& r : list) {
        r.item_id_ = in.readUint();
        r.item_num_ = in.readUint();
        r.show_index_ = in.readUint();
    }
    if (in.isBad() || !pass_view_) return;
    pass_view_->set_reward_list(std::move(list));
}

// ---- end ----

void KzBattleField::destroy() {
    if (destroyed_field_) return;
    // Set before any other step, so a destroy() called again from within the teardown returns at
    // once.
    destroyed_field_ = true;
    Log::writeline("Complete new battle: ", scene_id_);
    const std::string rule(80, '-');
    Log::writeline(rule);
    Log::writeline(rule);
    set_animation_interval(1.0 / 60);
    KzBattleUtil::reset();

    unschedule(map_update_id_);
    map_update_id_ = engine::Scheduler::INVALID_ID;
    // The exchange empties the member first, so code reached from a rule's destroy() finds no
    // rules left to go through.
    for (const auto& r : std::exchange(battle_rules_, {})) r->destroy();
    // Walks a copy, because destroying a role may take it out of roles_ and upset a loop over the
    // member.
    for (const auto& role : std::vector<std::shared_ptr<KzBattleRole>>(roles_)) role->destroy();
    stop_flow(task_flow_);
    stop_flow(end_task_flow_);
    if (count_down_) remove_count_dwon();

    // Only the id is forgotten here; the entry itself ends with unscheduleAll below.
    heartbeat_ = engine::Scheduler::INVALID_ID;
    roles_.clear();
    locals_.clear();
    my_team_.clear();
    elements_.clear();
    owner_role_.reset();
    hurt_labels_.clear();
    hurt_critical_labels_.clear();

    // The gamepad works on a control of the layout, so it is destroyed while that control still
    // exists.
    if (gamepad_) {
        gamepad_->destroy();
        gamepad_.reset();
    }
    if (layout_) layout_->destroy();
    if (stage_) {
        stage_->destroy();
        if (stage_->core_ && stage_->core_->getParent()) stage_->core_->removeFromParent();
        stage_.reset();
    }
    layout_.reset();
    stage_exiter_.reset();
    pass_view_.reset();
    if (loading_) {
        loading_->close();
        loading_.reset();
    }

    // The timeline, scheduler and managers go after the roles, flows and screen, whose own
    // teardown may still call into them. unscheduleAll also ends the update of the battle's action
    // manager, which is captured as a raw pointer.
    battle_timeline_->destroy();
    battle_scheduler_->unscheduleAll();
    collision_manager_->destroy();
    command_manager_->destroy();
    KzBattleAnimationMng::free_all();
    KzEventDispatcher::destroy();
}

// Registers the module's name during static initialisation, before main runs; the factory yields
// an empty std::any.
static KzModuleRegistrar registrar("legacy.BattleField.KzBattleField", [] { return std::any{}; });
