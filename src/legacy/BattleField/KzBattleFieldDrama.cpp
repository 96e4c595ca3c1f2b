/*
 * Plays a scripted drama inside a battle: timed script entries become flow steps that move, turn
 * or command roles and fill the dialogue labels. KzBFTDramaFlow takes the list for the current
 * scene, room and wave and wraps it in a KzBFTDramaTimeline, which builds the steps. A step acts
 * once when it starts, then waits out its delay on a timer before it completes. A click on the
 * drama layout cuts the current step short. Stopping and completing the timeline both go through
 * clean(), which clears playing_drama_ and slides the bars out.
 */
#include "src/legacy/BattleField/KzBattleFieldDrama.hpp"

#include <type_traits>

#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UILayer.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

// The labels of the drama bars, nullptr when the layout has none.
std::shared_ptr<UILabel> conversation_label(const KzBattleField& field, const char* name) {
    auto conversation = field.layout_field("conversation");
    return conversation ? conversation->field_as<UILabel>(name) : nullptr;
}

}  // namespace

// ---- steps ----

KzBFTDrama::KzBFTDrama(const KzDramaStep& data) : data_(data) {
    delay_ = data.delay.value_or(0);
    set_name("drama_sentinel");
}

// The timer callback holds a raw this, so the timer must not outlive the step.
KzBFTDrama::~KzBFTDrama() {
    if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
}

void KzBFTDrama::start() {
    act();
    // A delay of 0 completes on the next frame.
    const auto alive = life_token();
    // The token covers a callback that arrives after the step is gone. The timer is deleted before
    // complete(), so it can't fire again once the flow has moved on.
    timer_ = KzTimerMng::add_timer(delay_, [this, alive](double) {
        if (alive.expired()) return;
        if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
        complete();
    });
}

void KzBFTDrama::stop() {
    if (auto t = std::move(timer_)) KzTimerMng::del_timer(t);
}

// Index 0 means the own character. Other indexes are searched among the collision manager's roles,
// not the field's roles_, and the first match wins. Index 0 without an owner gets no search and
// ends in the trace and nullptr.
std::shared_ptr<KzBattleRole> KzBFTDrama::get_role_by_index(int64_t index) const {
    const KzBattleField& field = *context_;
    if (index == 0 && field.owner_role_) return field.owner_role_;
    if (index != 0)
        for (const auto& [oid, ref] : field.collision_manager_->roles_)
            if (auto role = std::dynamic_pointer_cast<KzBattleRole>(ref); role && role->get_index() == index)
                return role;
    tracef("Can't find role by index(index = %i).", static_cast<int>(index));
    return nullptr;
}

// Indexes that resolve to no role are dropped, while repeats are kept: for {0, 7, 0} with no role
// 7, the owner is returned twice and acts twice.
std::vector<std::shared_ptr<KzBattleRole>> KzBFTDrama::targets() const {
    std::vector<std::shared_ptr<KzBattleRole>> out;
    for (int64_t index : data_.targets)
        if (auto role = get_role_by_index(index)) out.push_back(role);
    return out;
}

void KzBFTDramaMove::act() {
    for (const auto& role : targets()) role->move_by(data_.offsetX, data_.offsetY);
}

void KzBFTDramaTurn::act() {
    for (const auto& role : targets()) role->turn_face(static_cast<double>(data_.face));
}

void KzBFTDramaAction::act() {
    for (const auto& role : targets()) role->launch_skill(data_.symbol.value_or(""), "");
}

void KzBFTDramaSay::act() {
    auto name = conversation_label(*context_, "role_name");
    if (name) {
        if (data_.name) {
            name->set_string(*data_.name);
        } else {
            // The first target that resolves speaks; none keeps what the label shows.
            const auto speakers = targets();
            if (!speakers.empty()) name->set_string(speakers.front()->name_);
        }
    }
    if (auto content = conversation_label(*context_, "content"))
        content->set_string(data_.content.value_or(""));
}

void KzBFTDramaSay::clear_labels() {
    for (const char* label : {"role_name", "content"})
        if (auto l = conversation_label(*context_, label)) l->set_string(" ");
}

void KzBFTDramaSay::stop() {
    KzBFTDrama::stop();
    clear_labels();
}

// The labels are cleared first because the base complete() may start the next step; clearing
// afterwards could wipe the text a following Say has just set.
void KzBFTDramaSay::complete() {
    clear_labels();
    KzBFTDrama::complete();
}

// ---- timeline ----

const std::map<std::string, KzBFTDramaTimeline::Creator>& KzBFTDramaTimeline::drama_creators() {
    // The tag only carries the step class into the generic lambda as a type. The creator keeps
    // step_name as a bare pointer, so pass string literals.
    auto make = [](auto tag, const char* step_name) -> Creator {
        using T = typename decltype(tag)::type;
        return [step_name](const KzDramaStep& d) {
            auto step = std::make_shared<T>(d);
            step->set_name(step_name);
            return std::static_pointer_cast<KzBFTDrama>(step);
        };
    };
    static const std::map<std::string, Creator> creators = {
        {"None", make(std::type_identity<KzBFTDrama>{}, "drama_sentinel")},
        {"Move", make(std::type_identity<KzBFTDramaMove>{}, "drama_move")},
        {"Action", make(std::type_identity<KzBFTDramaAction>{}, "drama_action")},
        {"Turn", make(std::type_identity<KzBFTDramaTurn>{}, "drama_turn")},
        {"Say", make(std::type_identity<KzBFTDramaSay>{}, "drama_say")},
    };
    return creators;
}

KzBFTDramaTimeline::KzBFTDramaTimeline(std::vector<KzDramaStep> datas) : datas_(std::move(datas)) {
    set_name("drama_timeline");
    // Both handlers are kept as members because clean() needs the same objects to remove the
    // listener and kill the delay.
    click_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) { skip_drama(); });
    enable_touch_ = KzDelayFn([this](const KzArgs&) { set_touchable(true); });
}

KzBFTDramaTimeline::~KzBFTDramaTimeline() = default;

void KzBFTDramaTimeline::set_touchable(bool flag) {
    if (drama_layout_) drama_layout_->set_touch_enabled(flag);
}

void KzBFTDramaTimeline::prepare() {
    drama_layout_ = context_->layout_field("drama");
    // The last entry only marks the end of the one before it.
    for (size_t i = 0; i + 1 < datas_.size(); ++i) {
        const KzDramaStep& entry = datas_[i];
        auto it = drama_creators().find(entry.type);
        if (it == drama_creators().end()) {
            // Its time span is lost: the next step follows at once when this one would have.
            tracef("No drama creator for '%s'.", entry.type.c_str());
            continue;
        }
        // Must be set before the creator runs, since the step's constructor reads the delay.
        // Timestamps 0, 1.5 and 4 give two steps with delays 1.5 and 2.5; a list with a single
        // entry gives none.
        entry.delay = datas_[i + 1].timestamp - entry.timestamp;
        add_task(it->second(entry));
    }
    set_touchable(false);
}

void KzBFTDramaTimeline::slide_bars(bool in) {
    auto conversation = context_->layout_field("conversation");
    if (!conversation) return;
    for (const char* name : {"layer_top", "layer_bottom"}) {
        auto bar = conversation->field(name);
        auto parent = bar ? bar->get_parent() : nullptr;
        if (!bar || !parent) continue;
        const bool top = std::string(name) == "layer_top";
        const double h = bar->get_height(), ph = parent->get_height();
        // With a parent 640 high and bars of 100, the top bar moves to 540 when shown and 640 when
        // hidden, the bottom bar to 0 and -100.
        const double y = top ? (in ? ph - h : ph) : (in ? 0 : -h);
        bar->stop_all_actions();
        bar->run_action(engine::MoveTo::create(BAR_SLIDE, engine::Vec2(bar->get_x(), y)));
    }
}

void KzBFTDramaTimeline::start() {
    auto& field = *context_;
    field.playing_drama_ = true;
    cleaned_ = false;
    for (const char* label : {"role_name", "content"})
        if (auto l = conversation_label(field, label)) l->set_string(" ");
    if (drama_layout_) {
        drama_layout_->set_visible(true);
        drama_layout_->add_listener(UIControlEvent::CLICK, click_, this);
    }
    // Touch was switched off in prepare() and comes back only after SKIP_GUARD, so a click carried
    // over from before the drama doesn't skip its first step.
    run_delay_with_tag(TAG_SKIP_DRAMA, SKIP_GUARD, enable_touch_);
    slide_bars(true);
    KzBattleFieldTaskFlow::start();
}

// Stopping the step cancels its timer and, for a Say, clears the labels. Its completion listener
// is removed too, so the skipped step can't advance the flow a second time. The index counts from
// 1: with three steps, a click during step 2 sets up step 3, and one during step 3 ends the
// timeline.
void KzBFTDramaTimeline::skip_drama() {
    auto current = current_task_;
    if (!current) return;
    current->stop();
    current->remove_listener(KzTaskEvent::COMPLETE, on_complete_);
    if (current_index_ >= count()) {
        stop();
        complete();
        return;
    }
    root()->running_task_ = last_running_task_;
    set_touchable(false);
    run_delay_with_tag(TAG_SKIP_DRAMA, SKIP_GUARD, enable_touch_);
    setup_task(current_index_ + 1);
}

// Runs once per start(), which resets cleaned_. The last skip calls stop() and then complete(),
// and both come here.
void KzBFTDramaTimeline::clean() {
    if (cleaned_) return;
    cleaned_ = true;
    context_->playing_drama_ = false;
    kill_delay_by_tag(TAG_SKIP_DRAMA);
    kill_delay(enable_touch_);
    set_touchable(false);
    if (drama_layout_) drama_layout_->remove_listener(UIControlEvent::CLICK, click_, this);
    slide_bars(false);
}

void KzBFTDramaTimeline::stop() {
    KzBattleFieldTaskFlow::stop();
    clean();
}

// Cleaning first means that whoever reacts to the completion already sees playing_drama_ false.
void KzBFTDramaTimeline::complete() {
    clean();
    KzBattleFieldTaskFlow::complete();
}

// ---- the drama steps of the field's flows ----

const KzDramaRecord& kz_current_drama(const KzBattleField& field) {
    const auto& m = *field.model_;
    return propDramas().get(KzPropDramas::key(field.scene_id_, m.current_room_, m.current_wave_));
}

bool kz_has_drama_at_begin(const KzBattleField& field) {
    // A mode without a DRAMA_AT_BEGIN entry, or with an empty function there, has no opening
    // drama. count() comes first because at() throws on a missing key.
    return !kz_current_drama(field).begins.empty() &&
           field.task_classes_.count(KzBattleFieldTask::DRAMA_AT_BEGIN) &&
           field.task_classes_.at(KzBattleFieldTask::DRAMA_AT_BEGIN);
}

void KzBFTDramaFlow::prepare() {
    auto& field = *context_;
    const KzDramaRecord& record = kz_current_drama(field);
    const auto& list = at_begin_ ? record.begins : record.ends;
    if (list.empty()) return;
    add_task(std::make_shared<KzBFTDramaTimeline>(list));
    // Before the game starts no battle update moves the elements, so the flow schedules its own
    // for the roles to act. Once the game runs, a second entry would update each element twice per
    // frame.
    if (!field.is_game_started())
        update_id_ = field.schedule([f = &field](double dt) { f->update_element(dt); });
}

// 0 stands for no entry, and resetting to it makes a repeated call harmless. The entry must go
// before the flow ends, or it would keep updating elements alongside the game's own update.
void KzBFTDramaFlow::cancel_update() {
    if (update_id_ != 0) context_->unschedule(update_id_);
    update_id_ = 0;
}

void KzBFTDramaFlow::complete() {
    cancel_update();
    KzBattleFieldTaskFlow::complete();
}

void KzBFTDramaFlow::stop() {
    cancel_update();
    KzBattleFieldTaskFlow::stop();
}

// Overwrites existing entries for both names. Each call of a factory makes a fresh flow; true
// selects the record's begins, false its ends.
void kz_fill_drama_task_classes(KzBattleField& f) {
    f.task_classes_[KzBattleFieldTask::DRAMA_AT_BEGIN] = [] {
        return std::make_shared<KzBFTDramaFlow>(true);
    };
    f.task_classes_[KzBattleFieldTask::DRAMA_AT_END] = [] { return std::make_shared<KzBFTDramaFlow>(false); };
}

static KzModuleRegistrar registrar("legacy.BattleField.KzBattleFieldDrama", [] { return std::any{}; });
