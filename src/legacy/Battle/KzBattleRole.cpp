/*
 * Runs one fighter as a state machine: commands make it move, jump, attack and cast, while hits,
 * landings and delays carry it on to the next state. set_state() is the gate: it first runs the
 * callback that a move or skill left in interrupt_callback_, so an action cut short cleans up, and
 * an action that ends by itself clears that callback beforehand. A skill requested during another
 * action waits in next_skill_ until try_launch_skill() or the landing starts it. A hit doesn't
 * lower the hit points itself: under_attack() passes the damage to the world's send_hp(), and
 * update_hp() subtracts it.
 */
#include "src/legacy/Battle/KzBattleRole.hpp"

#include <cmath>
#include <cstdlib>

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/nodes/ProgressTimer.hpp"
#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleCollisionMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleEvent.hpp"
#include "src/legacy/Battle/KzBattleMath.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleRoleAIView.hpp"
#include "src/legacy/Battle/KzBattleRoleWorld.hpp"
#include "src/legacy/Battle/KzBattleSkill.hpp"
#include "src/legacy/Battle/KzBattleSkillMng.hpp"
#include "src/legacy/Battle/KzBattleSkillType.hpp"
#include "src/legacy/Battle/KzBattleStatePanel.hpp"
#include "src/legacy/Battle/KzBattleSymbol.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UILayoutMng.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

using namespace KzBattleRoleState;
namespace Sym = KzBattleSymbol;

namespace {

const utility::Tracef& tracer() {
    static const utility::Tracef t = utility::wrap_tracef("[KzBattleRole]");
    return t;
}

// A command argument as a number; false for an absent or non-numeric text.
bool read_number(const std::string& text, double& out) {
    // The whole text must be a finite number: "12abc", "nan" and "inf" fail. On failure `out`
    // keeps its value, so an angle preset to -1 stays -1.
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool read_number(const std::vector<std::string>& args, size_t i, double& out) {
    return i < args.size() && read_number(args[i], out);
}

// The tag as a key made once (the text is too long to be kept without an allocation).
const KzKey& did_under_attack_tag() {
    static const KzKey tag(KzBattleRole::TAG_DID_UNDER_ATTACK);
    return tag;
}

}  // namespace

const std::vector<int>& KzBattleRole::DEFAULT_SYMBOLS() {
    static const std::vector<int> s{Sym::IDLE,         Sym::WALK,    Sym::LAY_DOWN,
                                    Sym::UNDER_ATTACK, Sym::HIT_FLY, Sym::EFFECT};
    return s;
}

const std::vector<int>& KzBattleRole::NORMAL_ATTACKS() {
    static const std::vector<int> s{Sym::ATTACK1, Sym::ATTACK2, Sym::ATTACK3};
    return s;
}

KzBattleRole::KzBattleRole(int64_t oid, KzAttackerModel* model) : KzBattleElement(oid), model_(model) {
    // These callbacks are made once and reused at each run_delay(). They hold a raw `this`, so no
    // delay may outlive the role.
    did_move_by_fn_ = KzDelayFn([this](const KzArgs&) {
        interrupt_callback_ = nullptr;
        move_end();
    });
    try_walk_fn_ = KzDelayFn([this](const KzArgs&) { try_walk(); });
    did_under_attack_fn_ = KzDelayFn([this](const KzArgs&) { did_under_attack(); });
    chain_unlock_fn_ = KzDelayFn([this](const KzArgs&) { current_attack_ = 0; });
    did_lay_down_fn_ = KzDelayFn([this](const KzArgs&) { did_lay_down(); });
    unprotect_fn_ = KzDelayFn([this](const KzArgs&) {
        protected_ = false;
        if (normal_player_) normal_player_->set_opacity(255);
    });
    death_effect_fn_ = KzDelayFn([this](const KzArgs&) {
        if (auto* w = role_world()) w->show_dead_effect(*this, 1);
    });
    remove_fn_ = KzDelayFn([this](const KzArgs&) {
        if (auto* w = role_world()) w->remove_role(*this);
    });
}

KzBattleRole::~KzBattleRole() = default;

// The AI view is given the shared pointer to the role, which doesn't exist until make_shared() has
// returned, so this can't be done in the constructor. The view's symbols are copied after build(),
// which fills skill_symbols_.
std::shared_ptr<KzBattleRole> KzBattleRole::create(int64_t oid, KzAttackerModel* model) {
    auto role = std::make_shared<KzBattleRole>(oid, model);
    role->ai_view_ = std::make_shared<KzBattleRoleAIView>(role);
    role->build();
    for (int s : role->skill_symbols_) role->ai_view_->symbols_.push_back(s);
    return role;
}

// Needs a non-null model. The order counts: the clips come first, because the skills, the
// durations and the place of the name label are taken from them.
void KzBattleRole::build() {
    model_->create_random();
    name_ = model_->name_;
    type_role_ = model_->get_type().value_or(KzBattleRoleType::PLAYER);
    kid_ = model_->kid_;
    scale_ = model_->scale_;
    update_idx_ = model_->update_idx_;
    team_id_ = model_->team_id_;
    index_ = model_->mon_index_;
    active_ = true;
    for (int64_t s : model_->skill_symbols_) skill_symbols_.push_back(static_cast<int>(s));

    normal_player_ = std::make_shared<KzBattlePlayer>();
    normal_player_->set_tag(update_idx_);
    add_child(normal_player_);
    effect_player_ = std::make_shared<KzBattlePlayer>();
    add_child(effect_player_);

    std::vector<int> clips = DEFAULT_SYMBOLS();
    clips.insert(clips.end(), skill_symbols_.begin(), skill_symbols_.end());
    if (model_->jump_) {
        clips.insert(clips.end(), {Sym::JUMP, Sym::JUMP_DOWN, Sym::JUMP_ATTACK});
        // Adding it here gets a skill made for the jump attack. `clips` was copied earlier and so
        // needs its own entry above.
        skill_symbols_.push_back(Sym::JUMP_ATTACK);
    }
    animates_ = KzBattleAnimationMng::get(static_cast<int>(kid_), &rawanimates_, clips);
    if (!animates_.empty()) {
        body_points_ = animates_.bodyPoints;
        header_offset_ = animates_.headerOffset;
        death_offset_ = animates_.deathOffset;
        normal_effect_pos_ = animates_.normalEffectPosition;
        hit_fly_effect_pos_ = animates_.hitFlyEffectPosition;
        vel_ = default_vel_ = animates_.walkVel;
        jump_vel_ = animates_.jumpVel;
        laytime_ = animates_.laytime;
        gravity_ = default_gravity_ = animates_.gravity;
        z_scale_ = default_z_scale_ = animates_.zScale;
        always_on_ground_ = animates_.alwaysOnGround;
    }
    // Either the clip data or the model can set this; under_attack() then doesn't throw the role
    // up after repeated hits.
    always_on_ground_ = always_on_ground_ || model_->always_on_ground_;
    under_attack_duration_ = clip_duration(Sym::EFFECT);
    lay_down_duration_ = clip_duration(Sym::LAY_DOWN);
    // A positive defend_speed_ replaces the walk speed from the clips, both the current one and
    // the default that move_end() goes back to.
    if (model_->defend_speed_ > 0) set_default_speed(model_->defend_speed_);

    // Neighbouring roles lie 10000 apart: update_idx_ 3 gives 30000, 4 gives 40000. The 64-bit
    // factor makes the product 64-bit too.
    skill_update_idx_ = update_idx_ * int64_t{10000};
    max_attack_ = calculate_max_attack(skill_symbols_);
    skills_ = KzBattleSkillMng::create(this, skill_symbols_, animates_);
    run_idle_action();

    current_mp_ = max_mp_ = 200;
    mp_time_limit_ = 1;
    mp_time_count_ = 0;
    clean_accumulated_values();
    last_attack_id_ = last_jump_attack_id_ = -1;

    if (model_->is_player_ || model_->is_boss_) add_name();
    set_face(model_->face_);
    set_scale(scale_);
}

void KzBattleRole::add_name() {
    if (name_label_) return;
    name_label_ = std::make_shared<KzLabelTTF>(name_, std::nullopt, 25);
    const int color = model_->is_boss_ ? 15 : model_->is_player_ ? 17 : 16;
    name_label_->set_color(KzColor::create(color));
    name_label_->set_position(header_offset_.x, header_offset_.y);
    name_label_->set_scaleX(face_);
    add_child(name_label_);
}

void KzBattleRole::add_hp_progress() {
    if (hp_bar_) return;
    // The bar's frame, and over it the fill that empties towards the left.
    static const UIRecord record = UIRecordRead::make(
        {{"class", "UILayer"},
         {"children", nlohmann::json::array({{{"class", "UIImage"}, {"texture", KzResourceName::HP_BAR}},
                                             {{"class", "UIProgressTimer"},
                                              {"name", "hp"},
                                              {"texture", KzResourceName::HP},
                                              {"type", 1},
                                              {"percentage", 100},
                                              {"midpointX", 0},
                                              {"midpointY", 1},
                                              {"changeRateX", 1},
                                              {"changeRateY", 0}}})}});
    auto built = UILayoutMng::instantiate(record);
    auto bar = built ? built->control : nullptr;
    // On failure hp_bar_ stays null, so a later call tries again.
    if (!bar || !bar->core_ || !core_) return;
    bar->set_position(header_offset_.x, header_offset_.y);
    bar->core_->setScaleX(face_);
    core_->addChild(bar->core_);
    hp_bar_ = bar;
    set_state_layout(KzBattleStatePanel::of(bar));
}

void KzBattleRole::update_mp_progress(bool animated) {
    if (!state_layout_ || !state_layout_->mp) return;
    if (state_layout_->mp_txt)
        state_layout_->mp_txt->set_string(std::to_string(current_mp_) + "/" + std::to_string(max_mp_));
    // 50 of 200 gives 25; a maximum of 0 gives 0 instead of a division by zero.
    const double pct = max_mp_ > 0 ? 100.0 * current_mp_ / max_mp_ : 0;
    if (!animated) {
        state_layout_->mp->set_percentage(pct);
        return;
    }
    // The animation starts from 99 at most: going from 200 to 150 of 200 MP, the bar runs from 99
    // to 75 in 0.1 s.
    state_layout_->mp->set_percentage(std::min(state_layout_->mp->get_percentage(), 99.0));
    state_layout_->mp->run_action(engine::ProgressTo::create(0.1, pct));
}

void KzBattleRole::update_hp_progress() {
    if (!state_layout_) return;
    const double hp = model_->get_hp(), max_hp = model_->get_max_hp();
    if (state_layout_->panel) state_layout_->panel->set_visible(true);
    if (state_layout_->hp) state_layout_->hp->set_percentage(max_hp > 0 ? 100 * hp / max_hp : 0);
    // The texts are built in one kept string at every hit (no heap work once it has room);
    // the labels lay out again only when their text changed.
    static std::string text;
    // Big enough for both formats: two ints and a slash take at most 23 characters, a long long
    // 20, so the length that snprintf returns stays within the buffer.
    char digits[64];
    if (state_layout_->hp_txt) {
        text.assign(digits, size_t(std::snprintf(digits, sizeof digits, "%d/%d", static_cast<int>(hp),
                                                 static_cast<int>(max_hp))));
        state_layout_->hp_txt->set_string(text);
    }
    if (state_layout_->name) {
        text.assign(name_);
        text += '(';
        text.append(digits, size_t(std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(model_->get_level()))));
        text += "级)";
        state_layout_->name->set_string(text);
    }
    auto* w = role_world();
    // Undoes the set_visible(true) above for a role with no hit points left, except the current
    // player and its team. Without a role world there is no team test, and just the current player
    // is excepted.
    if (hp <= 0 && !is_current_player() && !(w && w->is_in_my_team(*this)) && state_layout_->panel)
        state_layout_->panel->set_visible(false);
}

// A missing clip counts as 0, so the hit and lying delays built on it get shorter rather than
// fail.
double KzBattleRole::clip_duration(int symbol) const {
    auto a = animates_.get(symbol);
    return a ? a->get_duration() : 0;
}

// Null without a world, and also for a world that isn't a KzBattleRoleWorld; callers must test the
// result.
KzBattleRoleWorld* KzBattleRole::role_world() const {
    return dynamic_cast<KzBattleRoleWorld*>(world_);
}

KzBattleCollisionMng* KzBattleRole::collision() const {
    return world_ ? world_->get_collision_manager() : nullptr;
}

std::shared_ptr<KzBattleSkill> KzBattleRole::find_skill(int symbol) const {
    auto it = skills_.find(symbol);
    return it == skills_.end() ? nullptr : it->second;
}

// The length of the normal attack chain is the number of symbols from 201 to 299: {201, 202, 305}
// gives 2.
int KzBattleRole::calculate_max_attack(const std::vector<int>& symbols) const {
    int n = 0;
    for (int s : symbols)
        if (s > 200 && s < 300) ++n;
    return n;
}

void KzBattleRole::set_default_speed(double speed) {
    vel_ = speed;
    default_vel_ = speed;
}

// ---- commands ----

KzBattleCommandFn KzBattleRole::find_command(const std::string& name) {
    using Args = const std::vector<std::string>&;
    // An absent argument becomes an empty text: a "move_start" with only a code goes by the pad
    // direction, without an angle.
    auto text = [](Args a, size_t i) { return i < a.size() ? a[i] : std::string(); };
    if (name == "move_start") return [this, text](Args a) { move_start(text(a, 0), text(a, 1)); };
    if (name == "move_change") return [this, text](Args a) { move_change(text(a, 0), text(a, 1)); };
    if (name == "move_end") return [this](Args) { move_end(); };
    if (name == "move_by" || name == "move_to") {
        const bool to = name == "move_to";
        return [this, to](Args a) {
            double x = 0, z = 0;
            // One missing or malformed coordinate drops the whole move.
            if (!read_number(a, 0, x) || !read_number(a, 1, z)) return;
            to ? move_to(x, z) : move_by(x, z);
        };
    }
    if (name == "jump") return [this](Args) { jump(); };
    if (name == "turn_face")
        return [this](Args a) {
            double f = 0;
            if (read_number(a, 0, f)) turn_face(f);
        };
    if (name == "launch_skill") return [this, text](Args a) { launch_skill(text(a, 0), text(a, 1)); };
    if (name == "normal_attack") return [this](Args) { normal_attack(); };
    if (name == "update_hp") return [this, text](Args a) { update_hp(text(a, 0)); };
    // An unknown name gives an empty function, which must be tested before it is called.
    return {};
}

// Angle -1 means "no angle": the code then picks one of eight unit vectors. Any other angle is in
// degrees and the code is ignored. With velocity 200, code 2 and z_scale 0.5 the result is about
// (141.4, 70.7).
void KzBattleRole::pad_velocity(int code, double angle, double vel, double z_scale, double& vx, double& vz) {
    double c = 0, s = 0;
    if (angle == -1) {
        KzBattleMath::direction_vector(code, c, s);
    } else {
        const double a = KzBattleMath::deg_to_rad(angle);
        c = KzBattleMath::cos(a);
        s = KzBattleMath::sin(a);
    }
    vx = vel * c;
    vz = vel * s * z_scale;
}

void KzBattleRole::move_start(const std::string& code, const std::string& angle) {
    double c = 0, a = -1;
    if (dead_ || !read_number(code, c) || (!angle.empty() && !read_number(angle, a))) return;
    move_start_by(static_cast<int>(c), a);
}

// Only an idle role starts walking here. In other living states the pad velocity is still stored,
// and try_walk() takes it up once the attack, hit or landing is over.
void KzBattleRole::move_start_by(int code, double angle) {
    if (dead_) return;
    if (state_ == IDLE) {
        set_state(WALK);
        run_walk_action();
    }
    set_ai_data("has_move", true);
    move_change_by(code, angle);
}

void KzBattleRole::move_change(const std::string& code, const std::string& angle) {
    double c = 0, a = -1;
    if (dead_ || !read_number(code, c) || (!angle.empty() && !read_number(angle, a))) return;
    move_change_by(static_cast<int>(c), a);
}

void KzBattleRole::move_change_by(int code, double angle) {
    if (dead_) return;
    pad_velocity(code, angle, vel_, z_scale_, gamepad_vel_x_, gamepad_vel_z_);
    // Only a walking or jumping role follows the pad at once; during an attack, say, the speed set
    // by other code stays in force.
    if (state_ == WALK || state_ == JUMP) {
        vel_x_ = gamepad_vel_x_;
        vel_z_ = gamepad_vel_z_;
    }
    adjust_face();
    dispatch_event(KzBattleEvent::MOVE_CHANGE);
}

// Outside WALK and IDLE it clears just the pad velocity, so letting go of the pad doesn't cut
// short a jump or a skill, but no walk follows it either.
void KzBattleRole::move_end() {
    if (state_ == WALK || state_ == IDLE) {
        set_state(IDLE);
        run_idle_action();
        vel_ = default_vel_;
        vel_x_ = vel_z_ = 0;
        last_x_ = x_;
        last_y_ = y_;
        last_z_ = z_;
    }
    gamepad_vel_x_ = gamepad_vel_z_ = 0;
    dispatch_event(KzBattleEvent::MOVE_END);
}

// The timer has to go too, or it would later end a walk that it doesn't belong to.
void KzBattleRole::stop_move_by() {
    kill_delay_by_tag(TAG_DID_MOVE_BY);
    vel_x_ = vel_z_ = 0;
    move_end();
}

void KzBattleRole::move_by(double dx, double dz) {
    if (dead_ || (state_ != IDLE && state_ != WALK && state_ != MAGIC_ATTACKING)) return;
    // Distance over speed: (30, 40) at velocity 100 takes 0.5 s. With no speed the time is 0 and
    // nothing is divided by it.
    const double duration = vel_ > 0 ? KzBattleMath::sqrt(dx * dx + dz * dz) / vel_ : 0;
    double angle = KzBattleMath::rad_to_deg(KzBattleMath::atan2(dz, dx));
    // Brings the angle into [0, 360). Besides, a raw -1 would be read by pad_velocity() as "no
    // angle". The second test is for a tiny negative angle, which the addition rounds to exactly
    // 360.
    if (angle < 0) angle += 360;
    if (angle >= 360) angle -= 360;
    // The timer of an earlier move would otherwise end this one too soon.
    kill_delay_by_tag(TAG_DID_MOVE_BY);
    // Rounds to the nearest of eight directions, numbered from 1: 53 degrees gives 1 and so code
    // 2, 350 gives 8, which wraps to 0 and so code 1.
    const int code = static_cast<int>(std::floor(angle / 45 + 0.5)) % 8 + 1;
    move_start_by(code, angle);
    // While a skill is cast, its stop must still run when the state changes: the walk's
    // stop goes first, then the skill's.
    std::function<void(int)> previous = state_ == MAGIC_ATTACKING ? interrupt_callback_ : nullptr;
    // Without a skill's stop the callback holds only this (no room of its own to allocate).
    if (previous) {
        interrupt_callback_ = [this, previous](int next) {
            stop_move_by();
            previous(next);
        };
    } else {
        interrupt_callback_ = [this](int) { stop_move_by(); };
    }
    run_delay_with_tag(TAG_DID_MOVE_BY, duration,
                       previous ? KzDelayFn([this, previous](const KzArgs&) {
                           // The move is over but the cast goes on, so the skill's own stop is put
                           // back for a later state change.
                           interrupt_callback_ = previous;
                           move_end();
                       })
                                : did_move_by_fn_);
}

void KzBattleRole::move_to(double x, double z) {
    move_by(x - x_, z - z_);
}

// One more jump is allowed in the air while jump_count_ is 1; it raises the count to 2, and the
// landing sets it back to 0.
bool KzBattleRole::is_jumpable() const {
    return state_ == IDLE || state_ == WALK || (state_ == JUMP && jump_count_ == 1);
}

void KzBattleRole::jump() {
    if (dead_ || !is_jumpable()) return;
    if (state_ != JUMP) {
        set_state(JUMP);
        run_jump_action();
    }
    ++jump_count_;
    // Set, not added, so a second jump rises at full speed even out of a fall.
    vel_y_ = jump_vel_;
}

void KzBattleRole::turn_face(double face) {
    if (dead_) return;
    set_face(face);
    // With the pad velocity gone try_idle() can't turn into a walk. It sets IDLE from any state,
    // so a skill or move under way is interrupted.
    gamepad_vel_x_ = gamepad_vel_z_ = 0;
    try_idle();
}

// ---- states ----

void KzBattleRole::set_state(int state) {
    if (state == state_) return;
    // The callback is taken out before it runs because it may come back here: stop_move_by() calls
    // move_end(), which sets IDLE. Left in place, it would call itself without end. While it runs,
    // state_ still holds the old state.
    if (interrupt_callback_) {
        auto cb = std::move(interrupt_callback_);
        interrupt_callback_ = nullptr;
        cb(state);
    }
    state_ = state;
}

// Doesn't check the state: whenever pad velocity is stored, the role goes to WALK, and whatever
// was under way is interrupted. False means that nothing was changed.
bool KzBattleRole::try_walk() {
    if (gamepad_vel_x_ == 0 && gamepad_vel_z_ == 0) return false;
    set_state(WALK);
    run_walk_action();
    vel_x_ = gamepad_vel_x_;
    vel_z_ = gamepad_vel_z_;
    adjust_face();
    return true;
}

// True only when the role came to rest; with the pad held it walks instead and the result is
// false.
bool KzBattleRole::try_idle() {
    if (try_walk()) return false;
    set_state(IDLE);
    run_idle_action();
    // Coming to rest on the floor stops whatever walk was under way.
    if (is_on_ground()) vel_x_ = vel_z_ = 0;
    return true;
}

void KzBattleRole::did_fly_down() {
    if (state_ == JUMP) run_jump_down_action();
}

void KzBattleRole::did_fall_on_ground() {
    jump_count_ = 0;
    vel_x_ = vel_y_ = vel_z_ = 0;
    if (state_ == DEAD) {
        // did_dead() sets the flag, and clearing it here makes the lying clip and the two removal
        // delays start once, even if a dead role lands again.
        if (!landing_after_death_pending_) return;
        landing_after_death_pending_ = false;
        run_lay_down_action();
        run_delay(1, death_effect_fn_);
        run_delay(2, remove_fn_);
    } else if (state_ == JUMP) {
        if (!try_launch_skill()) try_idle();
    } else if (state_ == JUMP_ATTACK) {
        // The jump attack ends with the landing; a skill queued meanwhile starts now.
        auto queued = next_skill_;
        auto target = attack_target_.lock();
        // Copied and cleared before set_state(), which may run the jump attack's callback: its
        // cleanup() would drop the queued skill and mark it as used. launch_skill_by_symbol() also
        // refuses requests while next_skill_ is set.
        next_skill_.reset();
        set_state(IDLE);
        if (queued)
            launch_skill_by_symbol(*queued, target);
        else
            try_idle();
    } else if (state_ == UNDER_ATTACK || state_ == HIT_FLY) {
        // If the hit's delay ran out in the air, did_under_attack() stopped at its ground test;
        // this call does the rest.
        did_under_attack();
    }
}

// Returns the step unchanged, or 0 when the cell it leads to is 1 or lies outside the grid. Each
// axis is tested alone from the last position, so a role blocked in x can still slide along z.
// Without a scene or a grid size there are no obstacles.
double KzBattleRole::validate_increment_x(double dx) {
    const KzSceneRecord* scene = prop_scene_;
    if (!scene || scene->grid_width <= 0 || scene->grid_height <= 0) return dx;
    // Column and row count from 1, and rows run against z. With cells of 50 by 50 and tile_height
    // 10, last_x_ 120, dx 10 and last_z_ 75 give column 3 and row 9, which is tile[8][2]. An x of
    // 0 gives column 0, which is outside.
    const int64_t column = static_cast<int64_t>(std::ceil((last_x_ + dx) / scene->grid_width));
    const int64_t row = scene->tile_height - static_cast<int64_t>(std::floor(last_z_ / scene->grid_height));
    if (row < 1 || row > static_cast<int64_t>(scene->tile.size())) return 0;
    const auto& cells = scene->tile[row - 1];
    if (column < 1 || column > static_cast<int64_t>(cells.size()) || cells[column - 1] == 1) return 0;
    return dx;
}

// The counterpart for z: the column comes from last_x_ alone, and the step counts in the row.
double KzBattleRole::validate_increment_z(double dz) {
    const KzSceneRecord* scene = prop_scene_;
    if (!scene || scene->grid_width <= 0 || scene->grid_height <= 0) return dz;
    const int64_t column = static_cast<int64_t>(std::ceil(last_x_ / scene->grid_width));
    const int64_t row =
        scene->tile_height - static_cast<int64_t>(std::floor((last_z_ + dz) / scene->grid_height));
    if (row < 1 || row > static_cast<int64_t>(scene->tile.size())) return 0;
    const auto& cells = scene->tile[row - 1];
    if (column < 1 || column > static_cast<int64_t>(cells.size()) || cells[column - 1] == 1) return 0;
    return dz;
}

void KzBattleRole::update(double delta) {
    if (!active_) return;
    if (model_->skill_cost_enabled_) update_mp(delta);
    accumulated_time_count_ += delta;
    // The clock runs from the last cleaning, not from the last hit: hits at 4.9 s and 5.1 s fall
    // into different counts.
    if (accumulated_time_count_ > 5) clean_accumulated_values();
    KzBattleElement::update(delta);
}

// Saves the place being left, height included, before the base class overwrites it.
void KzBattleRole::set_position(double x, double z) {
    last_x_ = x_;
    last_y_ = y_;
    last_z_ = z_;
    KzBattleElement::set_position(x, z);
}

void KzBattleRole::set_face(double face) {
    KzBattleElement::set_face(face);
    // The name reads correctly on a mirrored body.
    if (name_label_) name_label_->set_scaleX(face_);
    if (hp_bar_ && hp_bar_->core_) hp_bar_->core_->setScaleX(face_);
}

void KzBattleRole::set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) {
    KzBattleElement::set_scheduler(scheduler);
    if (normal_player_) normal_player_->set_scheduler(scheduler);
    if (effect_player_) effect_player_->set_scheduler(scheduler);
    for (const auto& [s, skill] : skills_) skill->set_scheduler(scheduler);
    if (ai_) ai_->set_scheduler(scheduler);
}

void KzBattleRole::set_action_manager(std::shared_ptr<engine::ActionManager> manager) {
    // The body clip runs under the old manager, so it is stopped before the change; the last line
    // starts the idle clip under the new one, whatever the state.
    if (normal_player_) normal_player_->stop();
    KzBattleElement::set_action_manager(manager);
    if (normal_player_) normal_player_->set_action_manager(manager);
    if (effect_player_) effect_player_->set_action_manager(manager);
    for (const auto& [s, skill] : skills_) skill->set_action_manager(manager);
    run_idle_action();
}

void KzBattleRole::set_world(KzBattleContext* world) {
    KzBattleElement::set_world(world);
    for (const auto& [s, skill] : skills_) skill->set_world(world);
}

// ---- clips ----

void KzBattleRole::play_body(int symbol, bool loop) {
    // When the symbol has no clip, the one playing goes on.
    auto anim = animates_.get(symbol);
    if (!anim || !normal_player_) return;
    if (loop)
        normal_player_->play(engine::RepeatForever::create(anim));
    else
        normal_player_->play(anim);
}

void KzBattleRole::run_idle_action() {
    play_body(Sym::IDLE, true);
}
void KzBattleRole::run_walk_action() {
    play_body(Sym::WALK, true);
}
void KzBattleRole::run_under_attack_action() {
    play_body(Sym::UNDER_ATTACK, true);
}
void KzBattleRole::run_hit_fly_action() {
    play_body(Sym::HIT_FLY, false);
}
void KzBattleRole::run_lay_down_action() {
    play_body(Sym::LAY_DOWN, false);
}
void KzBattleRole::run_jump_action() {
    play_body(Sym::JUMP, false);
}
void KzBattleRole::run_jump_down_action() {
    play_body(Sym::JUMP_DOWN, false);
}

void KzBattleRole::run_effect_action(int state) {
    auto anim = animates_.get(Sym::EFFECT);
    if (!anim || !effect_player_) return;
    const KzActionPoint& p = state == UNDER_ATTACK ? normal_effect_pos_ : hit_fly_effect_pos_;
    effect_player_->set_position(p.x, p.y);
    // Further hits leave the running loop alone instead of restarting it. hide_effect() clears
    // current_playing_ through stop(), so the next hit starts it anew.
    if (!effect_player_->current_playing_) effect_player_->play(engine::RepeatForever::create(anim));
}

void KzBattleRole::hide_effect() {
    if (effect_player_) effect_player_->stop(true);
}

// ---- AI and sender ----

void KzBattleRole::set_ai(std::shared_ptr<KzAI> ai) {
    // The old AI is stopped before it is let go. The new one gets the present sender and
    // scheduler; the two setters pass on later changes.
    if (ai_) ai_->stop();
    ai_ = std::move(ai);
    if (!ai_) return;
    ai_->set_slave(ai_view_);
    ai_->set_sender(sender_);
    ai_->set_scheduler(get_scheduler());
}

void KzBattleRole::set_sender(KzBattleSender* sender) {
    sender_ = sender;
    if (ai_) ai_->set_sender(sender);
}

void KzBattleRole::set_ai_data(const std::string& name, std::variant<bool, int64_t> value) {
    if (ai_) ai_->set_blackboard(name, value);
}

// Called when a skill ends and also when a living role refuses or drops a request, so the AI finds
// the skill finished in both cases.
void KzBattleRole::mark_ai_skill_used() {
    set_ai_data("skill_state", KzAI::SKILL_STATE_USE_FINISH);
    set_ai_data("last_run_skill_time", KzBattleUtil::millisecond());
}

// Writes the same skill_state as a skill does, but keeps its own time.
void KzBattleRole::mark_ai_attack_use() {
    set_ai_data("skill_state", KzAI::SKILL_STATE_USE_FINISH);
    set_ai_data("last_normal_attack_time", KzBattleUtil::millisecond());
}

// ---- queries ----

int KzBattleRole::get_partner_type() const {
    return model_->partner_type_;
}

std::vector<std::shared_ptr<KzBattleRoleRef>> KzBattleRole::get_team() const {
    auto* c = collision();
    return c ? c->get_team(team_id_) : std::vector<std::shared_ptr<KzBattleRoleRef>>{};
}

std::vector<std::shared_ptr<KzBattleRoleRef>> KzBattleRole::get_enemy_team() const {
    auto* c = collision();
    return c ? c->get_enemy_team(team_id_) : std::vector<std::shared_ptr<KzBattleRoleRef>>{};
}

bool KzBattleRole::is_can_attack() const {
    return state_ == IDLE || state_ == WALK || state_ == JUMP;
}

bool KzBattleRole::is_monster() const {
    return type_role_ == KzBattleRoleType::MONSTER || type_role_ == KzBattleRoleType::BOSS;
}

bool KzBattleRole::is_player() const {
    return type_role_ == KzBattleRoleType::PLAYER;
}

bool KzBattleRole::is_current_player() const {
    return model_->is_player_;
}

double KzBattleRole::get_protect_time() const {
    return model_->protected_time_;
}

bool KzBattleRole::need_angle(int symbol) const {
    auto skill = find_skill(symbol);
    return skill && skill->get_config().target;
}

// ---- attacks ----

void KzBattleRole::normal_attack() {
    if (dead_) return;
    if (state_ == JUMP) {
        next_attack_ = false;
        current_attack_ = 0;
        mark_ai_attack_use();
        jump_attack();
        return;
    }
    // Drops the press when the next hit is already queued or the chain is at its end. A role
    // without normal attacks (0 == 0) also leaves here, before the modulo by max_attack_.
    if (next_attack_ || current_attack_ == max_attack_) {
        mark_ai_attack_use();
        return;
    }
    // With a chain of 3, current_attack_ 0, 1 and 2 give positions 1, 2 and 3, and so ATTACK1 to
    // ATTACK3.
    const int position = current_attack_ % max_attack_ + 1;
    const int symbol =
        position <= static_cast<int>(NORMAL_ATTACKS().size()) ? NORMAL_ATTACKS()[position - 1] : 0;
    auto skill = find_skill(symbol);
    if (!skill) {
        current_attack_ = 0;
        next_attack_ = false;
        mark_ai_attack_use();
        tracer()("Invalid normal attack symbol '%i'.", symbol);
        return;
    }
    // One press during a hit is remembered; on_normal_attack_end() turns it into the next hit.
    if (state_ == ATTACKING) {
        next_attack_ = true;
        return;
    }
    if (state_ != IDLE && state_ != WALK) {
        current_attack_ = 0;
        next_attack_ = false;
        mark_ai_attack_use();
        return;
    }
    // Comes before the new callback is set, so it runs the old one: a move_by() under way is
    // stopped, which also clears the pad velocity read below.
    set_state(ATTACKING);
    // The pending try_walk() doesn't look at the state and would pull the role out of this attack.
    kill_delay_by_tag(TAG_TRY_WALK);
    if (gamepad_vel_x_ != 0) set_face(gamepad_vel_x_ > 0 ? 1 : -1);
    current_attack_ = position;
    next_attack_ = false;
    vel_ = default_vel_;
    skill->launch([this] { on_normal_attack_end(); }, nullptr, nullptr);
    set_ai_data("last_skill", static_cast<int64_t>(symbol));
    releasing_skill_ = skill.get();
    // For an attack cut short, by a hit for example; on_normal_attack_end() clears it first. The
    // captured pointer keeps the skill alive for its cleanup.
    interrupt_callback_ = [this, skill](int) {
        mark_ai_attack_use();
        skill->cleanup();
        current_attack_ = 0;
        next_attack_ = false;
        releasing_skill_ = nullptr;
    };
}

void KzBattleRole::on_normal_attack_end() {
    // Copied now because both are cleared below, before they are needed.
    const bool queued = next_attack_;
    const int position = current_attack_;
    // Cleared before set_state(), or the normal end would be treated as an interruption.
    interrupt_callback_ = nullptr;
    set_state(IDLE);
    current_attack_ = 0;
    next_attack_ = false;
    releasing_skill_ = nullptr;
    vel_x_ = vel_z_ = 0;
    mark_ai_attack_use();
    // A queued skill goes before a queued hit, and it skips the chain lock below.
    if (try_launch_skill()) return;
    if (queued) {
        // Puts the place in the chain back, so that after hit 1 normal_attack() goes on with hit 2
        // instead of starting over.
        current_attack_ = position;
        normal_attack();
    } else {
        run_idle_action();
        run_delay_with_tag(TAG_TRY_WALK, 0.1, try_walk_fn_);
    }
    // During the lock normal_attack() drops presses, since current_attack_ equals max_attack_;
    // chain_unlock_fn_ sets it back to 0.
    if (position == max_attack_) {
        // The last hit of the chain locks the chain for 0.15 s.
        current_attack_ = max_attack_;
        run_delay(0.15, chain_unlock_fn_);
    }
}

void KzBattleRole::jump_attack() {
    auto skill = find_skill(Sym::JUMP_ATTACK);
    if (!skill) {
        tracer()("Jump is not support for role(kid=%i).", static_cast<int>(kid_));
        return;
    }
    kill_delay_by_tag(TAG_TRY_WALK);
    if (state_ == JUMP_ATTACK) return;
    set_state(JUMP_ATTACK);
    skill->launch([this] { on_jump_attack_end(); }, attack_target_.lock(), nullptr);
    releasing_skill_ = skill.get();
    interrupt_callback_ = [this, skill](int) {
        releasing_skill_ = nullptr;
        skill->cleanup();
        cleanup();
    };
}

void KzBattleRole::on_jump_attack_end() {
    interrupt_callback_ = nullptr;
    releasing_skill_ = nullptr;
    // The state is still JUMP_ATTACK, so a queued skill that passes its checks goes back into
    // next_skill_ and did_fall_on_ground() starts it.
    if (try_launch_skill()) return;
    if (is_in_the_air())
        run_jump_down_action();
    else
        try_idle();
}

// A missing, malformed or unknown target gives a null target, and the skill is launched all the
// same; a malformed symbol drops the command.
void KzBattleRole::launch_skill(const std::string& symbol, const std::string& target_oid) {
    double s = 0, t = 0;
    if (dead_ || !read_number(symbol, s)) return;
    std::shared_ptr<KzBattleRole> target;
    if (read_number(target_oid, t)) {
        if (auto* c = collision())
            target = std::dynamic_pointer_cast<KzBattleRole>(c->find(static_cast<int64_t>(t)));
    }
    launch_skill_by_symbol(static_cast<int>(s), target);
}

void KzBattleRole::launch_skill_by_symbol(int symbol, std::shared_ptr<KzBattleRole> target) {
    if (dead_) return;
    // Only one skill can wait; further requests are dropped until it has been taken out.
    if (next_skill_) {
        mark_ai_skill_used();
        return;
    }
    auto skill = find_skill(symbol);
    if (!skill) {
        mark_ai_skill_used();
        tracer()("Invalid skill symbol(symbol=%i, kid=%i).", symbol, static_cast<int>(kid_));
        return;
    }
    if (skill->get_config().usage == KzBattleSkill::USAGE_GROUND && !is_on_ground()) {
        next_skill_.reset();
        mark_ai_skill_used();
        return;
    }
    // A cost equal to the current MP passes. The test applies even when skill_cost_enabled_ is
    // off; that flag decides only whether the MP are taken and the cooldown is set.
    if (skill->get_cost_mp() > current_mp_) {
        mark_ai_skill_used();
        if (is_current_player()) {
            if (auto* w = role_world()) w->show_message("斗气不足");
        }
        return;
    }
    if (state_ == IDLE || state_ == WALK || state_ == JUMP) {
        next_skill_.reset();
        kill_delay_by_tag(TAG_TRY_WALK);
        releasing_skill_ = skill.get();
        if (model_->skill_cost_enabled_) {
            auto it = model_->skill_list_.find(symbol);
            if (it != model_->skill_list_.end()) {
                use_mp(skill->get_cost_mp());
                // Stores the end of the cooldown, not its length: second 100 with a cooldown of 8
                // gives 108. This method doesn't test it.
                it->second.cooldown_end_ = KzBattleUtil::second() + it->second.cooldown_;
            }
        }
        if (flush_launch_skill) flush_launch_skill(symbol);
        set_state(MAGIC_ATTACKING);
        releasing_skill_ = skill.get();
        skill->launch([this] { on_skill_end(); }, target, nullptr);
        set_ai_data("last_skill", static_cast<int64_t>(symbol));
        // Set after set_state(), which would otherwise run it at once. It serves a cast cut short;
        // on_skill_end() clears it.
        interrupt_callback_ = [this, skill](int) {
            releasing_skill_ = nullptr;
            mark_ai_skill_used();
            skill->cleanup();
        };
        return;
    }
    if (state_ == ATTACKING || state_ == MAGIC_ATTACKING || state_ == JUMP_ATTACK || state_ == LAY_DOWN) {
        // No MP are taken yet. The checks above run again at the launch, so MP spent meanwhile can
        // still refuse the skill. The target is held weakly and may be gone by then.
        next_skill_ = symbol;
        attack_target_ = target;
        return;
    }
    mark_ai_skill_used();
}

void KzBattleRole::on_skill_end() {
    if (dead_) return;
    vel_x_ = vel_z_ = 0;
    interrupt_callback_ = nullptr;
    releasing_skill_ = nullptr;
    locked_ = false;
    lock_owner_ = nullptr;
    // IDLE comes first even in the air, because in MAGIC_ATTACKING the next skill would only be
    // queued again. With none waiting, an airborne role goes on to JUMP, and its landing then ends
    // like that of a jump.
    set_state(IDLE);
    mark_ai_skill_used();
    if (try_launch_skill()) return;
    if (is_in_the_air()) {
        set_state(JUMP);
        run_jump_down_action();
    } else {
        try_idle();
    }
}

// True means that a skill was waiting, not that it started: the launch may still refuse it.
bool KzBattleRole::try_launch_skill() {
    if (!next_skill_) return false;
    const int symbol = *next_skill_;
    auto target = attack_target_.lock();
    // Must be cleared before the call, which drops every request while next_skill_ is set.
    next_skill_.reset();
    launch_skill_by_symbol(symbol, target);
    return true;
}

void KzBattleRole::cleanup() {
    if (next_skill_) {
        next_skill_.reset();
        mark_ai_skill_used();
    }
    current_attack_ = 0;
    next_attack_ = false;
}

// ---- hits ----

bool KzBattleRole::is_can_be_attacked() const {
    if (protected_ || state_ == LAY_DOWN || state_ == DEAD) return false;
    // hit_once_ lets the first hit through, as there is no earlier time to compare with.
    // Afterwards a hit counts again once exactly ATTACKING_PROTECTED_TIME milliseconds have
    // passed.
    return !hit_once_ || KzBattleUtil::millisecond() - under_attack_time_ >= ATTACKING_PROTECTED_TIME;
}

// Doesn't ask is_can_be_attacked() itself; that is up to the caller.
bool KzBattleRole::under_attack(KzBattleSkill& skill, int reaction) {
    under_attack_time_ = KzBattleUtil::millisecond();
    hit_once_ = true;
    // A name too long to be kept without an allocation, made once.
    static const std::string has_under_attack = "has_under_attack";
    set_ai_data(has_under_attack, true);

    // A role that is casting, dead or locked by another skill shows no reaction and builds up no
    // count, but the damage further down still applies.
    if (state_ != MAGIC_ATTACKING && state_ != DEAD && (!locked_ || lock_owner_ == &skill)) {
        // Each hit restarts the recovery: the old delay goes, and a full new one is set at the end
        // of this block.
        kill_delay_by_tag(did_under_attack_tag());
        // A role already thrown keeps flying, whatever the reaction of the new hit.
        if (reaction == HIT_FLY || state_ == HIT_FLY) {
            const bool entering = state_ != HIT_FLY;
            set_state(HIT_FLY);
            run_effect_action(HIT_FLY);
            if (entering) {
                run_hit_fly_action();
                gravity_ = default_gravity_;
            }
        } else {
            // Kept because set_state() overwrites it; a second hit in a row then leaves the
            // looping clip alone.
            const int before = state_;
            set_state(UNDER_ATTACK);
            if (is_in_the_air()) {
                run_hit_fly_action();
                run_effect_action(HIT_FLY);
            } else {
                if (before != UNDER_ATTACK) run_under_attack_action();
                run_effect_action(UNDER_ATTACK);
            }
        }
        const int type = skill.get_type();
        // Several hits of one attack count once: ids 7, 7, 8, 8 make 2, while 7, 8, 9, 10 make 4
        // and reach the limit below.
        if (type == KzBattleSkillType::NORMAL && skill.get_attack_id() != last_attack_id_) {
            ++accumulated_attacks_;
            last_attack_id_ = skill.get_attack_id();
        } else if (type == KzBattleSkillType::JUMP && skill.get_attack_id() != last_jump_attack_id_) {
            ++accumulated_jump_attacks_;
            last_jump_attack_id_ = skill.get_attack_id();
        }
        if (accumulated_attacks_ >= 4 || accumulated_jump_attacks_ >= 4) {
            clean_accumulated_values();
            if (!always_on_ground_) {
                if (state_ != HIT_FLY) {
                    set_state(HIT_FLY);
                    run_hit_fly_action();
                    gravity_ = default_gravity_;
                    vel_y_ = 900;
                    // The push follows the attacker's facing: 300 for face 1, -300 for -1.
                    vel_x_ = 300 * (skill.get_host_element() ? skill.get_host_element()->face_ : 1);
                }
                // Also set for a role that was flying already. It holds until the role has lain
                // down, when did_lay_down() ends it or gives it a time limit.
                protected_ = true;
            }
        }
        run_delay_with_tag(did_under_attack_tag(), under_attack_duration_, did_under_attack_fn_);
    }

    KzBattleRole* attacker = skill.get_owner_role();
    if (attacker && attacker->model_) {
        auto [hurt, critical] =
            model_->calculate_melee_hurt(skill.get_symbol(), *attacker->model_, skill.get_type());
        if (auto* w = role_world()) {
            w->show_hurt_effect(hurt, critical, *this);
            w->send_hp(*attacker, *this, hurt);
        }
    }
    return true;
}

void KzBattleRole::did_under_attack() {
    if (dead_) return;
    kill_delay_by_tag(did_under_attack_tag());
    dispatch_event(KzBattleEvent::ATTACK_COMPLETE);
    hide_effect();
    locked_ = false;
    lock_owner_ = nullptr;
    gravity_ = default_gravity_;
    // In the air only the effect, the lock and the gravity are undone; the landing calls this
    // method again for the rest.
    if (!is_on_ground()) return;
    vel_x_ = vel_z_ = 0;
    cleanup();
    if (state_ == UNDER_ATTACK) {
        protected_ = false;
        try_idle();
    } else if (state_ == HIT_FLY) {
        set_ai_data("lay_down", true);
        set_state(LAY_DOWN);
        run_lay_down_action();
        // The role lies for the clip plus laytime_: 0.4 s and 0.6 s make 1 s. A skill requested
        // meanwhile is queued, and did_lay_down() starts it.
        run_delay(lay_down_duration_ + laytime_, did_lay_down_fn_);
    }
}

void KzBattleRole::did_lay_down() {
    if (dead_) return;
    clean_accumulated_values();
    const double protect = get_protect_time();
    if (protect > 0) {
        // The protection outlasts the lying: with a time of 2 the role can act at once but can't
        // be hit for 2 s.
        protected_ = true;
        const bool fade = is_player() || type_role_ == KzBattleRoleType::BOSS;
        if (fade && normal_player_) normal_player_->set_opacity(100);
        run_delay(protect, unprotect_fn_);
    } else {
        protected_ = false;
    }
    set_state(IDLE);
    if (!try_launch_skill()) try_idle();
}

void KzBattleRole::clean_accumulated_values() {
    accumulated_attacks_ = 0;
    accumulated_jump_attacks_ = 0;
    accumulated_time_count_ = 0;
}

// ---- hit points and death ----

void KzBattleRole::update_hp(const std::string& hurt_text) {
    double hurt = 0;
    if (dead_ || !read_number(hurt_text, hurt)) return;
    // 30 off 100 leaves 70. A negative amount heals, and no upper limit is applied here.
    const double hp = model_->get_hp() - hurt;
    model_->set_hp(hp > 0 ? hp : 0);
    if (hp <= 0) {
        // The role is marked dead before check_end() looks at the battle. Later update_hp()
        // commands stop at the dead_ test, so death is handled once.
        did_dead();
        if (auto* w = role_world()) w->check_end(*this);
    }
    if (is_monster()) {
        if (auto* w = role_world()) w->update_enemy_hp_display(*this);
    }
}

void KzBattleRole::did_dead() {
    if (dead_) return;
    // Pending delays must not reach a dead role: try_walk(), for one, doesn't check dead_ and
    // would set it walking again.
    kill_all_delays();
    gravity_ = default_gravity_;
    hide_effect();
    dispatch_event(KzBattleEvent::ATTACK_COMPLETE);
    dispatch_event(KzBattleEvent::DEAD);
    model_->set_dead(true);
    dead_ = true;
    set_state(DEAD);
    // Such a role stays where it is: no fall, and neither the death effect nor the removal is
    // scheduled.
    if (stand_at_death_) {
        run_idle_action();
        vel_x_ = vel_y_ = vel_z_ = 0;
        if (ai_) ai_->stop();
        return;
    }
    // Set after set_state(DEAD), whose callback may zero the velocities. The role is thrown
    // backwards: face 1 gives -200.
    vel_z_ = 0;
    vel_x_ = -face_ * 200.0;
    vel_y_ = 800;
    if (ai_) ai_->stop();
    run_hit_fly_action();
    landing_after_death_pending_ = true;
}

// ---- MP ----

void KzBattleRole::update_mp(double delta) {
    switch (state_) {
        case IDLE:
        case WALK:
            // The limit is the number of seconds per point of MP, so a role gains faster in a
            // fight and fastest while being hit.
            mp_time_limit_ = 0.6;
            break;
        case ATTACKING:
            mp_time_limit_ = 0.3;
            break;
        case MAGIC_ATTACKING:
            mp_time_limit_ = 0.2;
            break;
        case UNDER_ATTACK:
        case HIT_FLY:
            mp_time_limit_ = 0.1;
            break;
        // Other states, such as JUMP or LAY_DOWN, keep the limit of the state before.
        default:
            break;
    }
    mp_time_count_ += delta;
    if (mp_time_count_ < mp_time_limit_) return;
    // Several points can fall due at once: a count of 1.25 at limit 0.6 gives 2. If a hit lowers
    // the limit to 0.1 while 0.55 has built up, 5 are given.
    const double n = std::floor(mp_time_count_ / mp_time_limit_);
    current_mp_ = static_cast<int>(std::min<double>(max_mp_, current_mp_ + n));
    // The remainder is kept in whole hundredths, rounded up (a tolerance absorbs the
    // binary error of the subtraction, so 0.1 stays 0.1).
    const double rest = mp_time_count_ - n * mp_time_limit_;
    // A rest of 0.123 becomes 0.13.
    mp_time_count_ = std::ceil(rest * 100 - 1e-9) / 100;
    if (mp_time_count_ < 0) mp_time_count_ = 0;
    update_mp_progress(false);
}

// Never goes below 0, and a fraction is cut off: 10 less 2.5 leaves 7.
void KzBattleRole::use_mp(double amount) {
    const double left = current_mp_ - amount;
    current_mp_ = left > 0 ? static_cast<int>(left) : 0;
    update_mp_progress(true);
}

// ---- life ----

void KzBattleRole::reset() {
    clean_accumulated_values();
    cleanup();
    if (ai_) {
        ai_->stop();
        ai_ = nullptr;
    }
    // Comes before set_state(IDLE) below, which may still run the callback of an interrupted
    // skill.
    for (const auto& [s, skill] : skills_) skill->reset();
    releasing_skill_ = nullptr;
    vel_x_ = vel_z_ = 0;
    gamepad_vel_x_ = gamepad_vel_z_ = 0;
    under_attack_time_ = 0;
    hit_once_ = false;
    mp_time_count_ = 0;
    // The same starting value as in build(). dead_ isn't cleared here, so this suits a living
    // role.
    current_mp_ = 200;
    update_mp_progress(false);
    locked_ = false;
    lock_owner_ = nullptr;
    model_->create_random();
    set_face(model_->face_);
    set_state(IDLE);
    run_idle_action();
}

void KzBattleRole::destroy() {
    if (destroyed_role_) return;
    destroyed_role_ = true;
    // Dropped without being run, so that no later state change calls cleanup() on a destroyed
    // skill.
    interrupt_callback_ = nullptr;
    if (normal_player_) normal_player_->stop_all_actions();
    if (effect_player_) effect_player_->stop_all_actions();
    if (ai_) ai_->stop();
    // The skills are destroyed while their map and clips still exist; those are freed next, and
    // the base class comes last.
    for (const auto& [s, skill] : skills_) skill->destroy();
    KzBattleAnimationMng::free(animates_);
    KzBattleSkillMng::free({&skills_});
    KzBattleElement::destroy();
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleRole", [] { return std::any{}; });
