/*
 * Runs one skill of a role from launch to cleanup. A bound skill moves and animates its owner; a
 * free one is an element of its own, and host_ names whichever of the two moves. init must come
 * before launch, which runs setup now, after a delay or when a parent skill completes. Setup sets
 * speeds, listeners and the end condition; attack then pushes victims and keeps them in victims_.
 * end_skill dispatches SKILL_COMPLETE, whose listener runs cleanup, and cleanup undoes what the
 * launch put on host, owner and victims so that the object can be launched again.
 */
#include "src/legacy/Battle/KzBattleSkill.hpp"

#include <algorithm>

#include "platform/engine/core/CompositeActions.hpp"
#include "src/legacy/Battle/KzBattleAnimationMng.hpp"
#include "src/legacy/Battle/KzBattleContext.hpp"
#include "src/legacy/Battle/KzBattleEvent.hpp"
#include "src/legacy/Battle/KzBattleMath.hpp"
#include "src/legacy/Battle/KzBattlePlayer.hpp"
#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/Battle/KzBattleRoleWorld.hpp"
#include "src/legacy/Battle/KzBattleSkillMng.hpp"
#include "src/legacy/Battle/KzBattleSkillType.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"

using namespace KzBattleEvent;

namespace {

// Null when the dispatcher is not a role, so the handlers built on it ignore such events.
KzBattleRole* as_role(KzEventDispatcher* d) {
    return dynamic_cast<KzBattleRole*>(d);
}

// Puts an element at (x, z) through its own placement (tile blocking for roles), measured
// from where it stands now.
void place_from_here(KzBattleElement& e, double x, double z) {
    e.last_x_ = e.x_;
    e.last_y_ = e.y_;
    e.last_z_ = e.z_;
    e.set_position(x, z);
}

}  // namespace

// One counter serves all skills, so two launches get different attack ids even when they come from
// different skills or roles. launch increments before it reads, so a counter at 0 gives 1 first.
int64_t& KzBattleSkill::launch_counter() {
    static int64_t counter = 0;
    return counter;
}

// The owner must not be null, and it is held as a plain pointer. Without an animation the config
// keeps its defaults and the duration is 0.
KzBattleSkill::KzBattleSkill(int symbol, KzBattleRole* owner, KzBattleAnimationPtr animate)
    : symbol_(symbol),
      owner_(owner),
      skill_type_(KzBattleSkillType::get_type_by_symbol(symbol)),
      animate_(std::move(animate)) {
    if (animate_ && animate_->get_config()) config_ = *animate_->get_config();
    duration_ = animate_ ? animate_->get_duration() : 0;
    scale_ = owner_->scale_;
    update_idx_ = owner_->obtain_update_idx();
    start_face_ = owner_->face_;
    default_gravity_ = owner_->default_gravity_;
    // Only a magic skill whose config type is 1 counts as a main one; init reads a magic cost for
    // these alone.
    is_main_magic_skill_ = skill_type_ == KzBattleSkillType::MAGIC && config_.type == 1;
    set_visible(false);
    KzBattleElement::set_scale(scale_);

    // Delays and listeners are built once and kept as members, because removing a listener needs
    // the same handler that was added. They capture this, so they must not fire after the skill is
    // gone.
    end_delay_ = KzDelayFn([this](const KzArgs&) { end_skill(); });
    launch_delay_ = KzDelayFn([this](const KzArgs&) { setup(pending_did_skill_); });
    victim_dead_listener_ = KzHandler([this](KzEventDispatcher* t, const KzArgs&) {
        if (auto* v = as_role(t)) victim_dead_handler(v);
    });
    victim_complete_listener_ = KzHandler([this](KzEventDispatcher* t, const KzArgs&) {
        if (auto* v = as_role(t)) attack_complete_handler(v);
    });
    victim_follow_change_listener_ = KzHandler([this](KzEventDispatcher* t, const KzArgs& values) {
        const int* axis = kz_arg<int>(values, 0);
        if (auto* v = as_role(t); v && axis) follow_change_handler(v, *axis);
    });
    move_change_listener_ =
        KzHandler([this](KzEventDispatcher*, const KzArgs&) { change_direction_handler(); });
    // Releasing the stick is handled like turning it: the speed is worked out again from the
    // owner's current stick values, which may then be zero.
    move_end_listener_ = move_change_listener_;
}

KzBattleSkill::~KzBattleSkill() = default;

// Before init has set host_, the owner stands in. The casts name KzBattleElement as the path
// because a role also reaches KzBattleBodyRef through KzBattleRoleRef.
const KzBattleBodyRef& KzBattleSkill::get_host() const {
    if (host_) return static_cast<const KzBattleBodyRef&>(static_cast<const KzBattleElement&>(*host_));
    return static_cast<const KzBattleBodyRef&>(static_cast<const KzBattleElement&>(*owner_));
}

KzBattleRoleRef& KzBattleSkill::get_owner() const {
    return *owner_;
}

KzBattleCollisionMng* KzBattleSkill::get_collision_manager() const {
    return owner_->world_ ? owner_->world_->get_collision_manager() : nullptr;
}

// Sets host_, the player and the action, which setup and cleanup rely on, and builds the part
// skills.
void KzBattleSkill::init() {
    attack_x_range_ = config_.rangeX;
    attack_z_range_ = config_.rangeZ;
    // Only the first repeat entry steers this object's own placement and start time.
    if (!config_.repeats.empty()) launch_config_ = config_.repeats.front();
    if (is_main_magic_skill_ && owner_->model_) {
        auto it = owner_->model_->skill_list_.find(symbol_);
        if (it != owner_->model_->skill_list_.end()) cost_mp_ = it->second.cost_mp_;
    }
    // A bound skill borrows the owner's player, so the owner's body shows the animation. A free
    // skill gets its own player as a child and moves by itself.
    if (config_.binding) {
        skill_player_ = owner_->normal_player_;
        host_ = owner_;
    } else {
        skill_player_ = std::make_shared<KzBattlePlayer>();
        skill_player_->set_tag(static_cast<int>(update_idx_));  // a node tag: any int will do
        add_child(skill_player_);
        host_ = this;
    }
    if (animate_) {
        engine::ActionPtr body;
        // A natural end plays the animation once and a counted end repeats it, with a negative
        // count taken as 0 because the cast to unsigned would make it huge. With the other
        // conditions it loops until the skill is stopped.
        if (config_.endCondition == END_NATURE)
            body = animate_;
        else if (config_.endCondition == END_COUNT)
            body = engine::Repeat::create(animate_, static_cast<unsigned>(std::max(0, config_.endCount)));
        else
            body = engine::RepeatForever::create(animate_);
        // The speed wrapper lets attack slow the running animation and set it back to 1 without
        // restarting it.
        action_ = engine::Speed::create(body, 1);
    }
    if (!config_.subskills.empty()) {
        subskill_set_ = KzBattleAnimationMng::get(static_cast<int>(owner_->kid_), &owner_->rawanimates_,
                                                  config_.subskills);
        subskills_ = KzBattleSkillMng::create(owner_, config_.subskills, subskill_set_);
        // subskills_ is looked up by symbol; this list keeps the config's order for launching.
        // Symbols for which no skill was built are skipped.
        for (int s : config_.subskills) {
            auto it = subskills_.find(s);
            if (it != subskills_.end()) ordered_subskills_.push_back(it->second);
        }
    }
}

// Starts at once for a skill without a parent, a bound skill or timestamp 0. Timestamp -1 waits
// for the parent's end, and another value is a delay before setup.
void KzBattleSkill::launch(DidSkill did_skill, std::shared_ptr<KzBattleRole> target, KzBattleSkill* parent) {
    attack_id_ = ++launch_counter();
    sounds_.clear();
    // Taken now and not in setup, so a delayed skill with lockOrientation still starts with the
    // face the owner had at launch.
    start_face_ = owner_->face_;
    // An earlier launch that is still running is undone first. The new target is stored after
    // this, since cleanup clears target_.
    if (!finish_cleanup_) cleanup();
    target_ = target;
    if (!config_.binding && shadow_) shadow_->set_visible(false);
    // A wait left over from an earlier launch is dropped; otherwise the old parent's end would set
    // this skill up a second time.
    if (parent_ && parent_listener_) parent_->remove_listener(SKILL_COMPLETE, parent_listener_, this);
    parent_ = nullptr;
    const double ts = launch_config_.timestamp;
    if (!parent || config_.binding || ts == 0) {
        setup(std::move(did_skill));
    } else if (ts == -1) {
        parent_ = parent;
        parent_listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) {
            // Stops listening before setup, so one launch is set up once even if the parent
            // completes again later.
            if (parent_) parent_->remove_listener(SKILL_COMPLETE, parent_listener_, this);
            parent_ = nullptr;
            setup({});
        });
        parent->add_listener(SKILL_COMPLETE, parent_listener_, this);
    } else {
        pending_did_skill_ = std::move(did_skill);
        run_delay(ts, launch_delay_);
    }
}

// The order matters. setup_start fixes position and face, from which setup_process derives the
// speeds, and setup_special builds on the gravity chosen there. Playing comes last because
// setup_end stops the player for every end condition but END_NATURE.
void KzBattleSkill::setup(DidSkill did_skill) {
    setup_start();
    setup_process();
    setup_special();
    setup_end(std::move(did_skill));
    setup_subskill();
    if (skill_player_ && action_) skill_player_->play(action_);
}

void KzBattleSkill::setup_start() {
    set_visible(true);
    // Only free skills switch active_ on here and off again in cleanup.
    if (!config_.binding) active_ = true;
    end_ = false;
    finish_cleanup_ = false;
    // An earlier launch may have been cut off while slowed by a hit, and cleanup kills the delay
    // that would have restored the speed.
    if (action_) action_->setSpeed(1);
    repeat_count_ = 0;
    key_frame_index_ = 0;
    first_shot_ = last_shot_ = last_frame_ = false;
    animation_damping_ = vel_damping_ = false;
    control_once_done_ = false;

    if (!config_.binding) {
        // A held stick outranks the owner's present face, so a turn made while launching already
        // counts. lockOrientation overrides both with the face stored at launch.
        int face = owner_->face_;
        if (owner_->gamepad_vel_x_ != 0) face = owner_->gamepad_vel_x_ > 0 ? 1 : -1;
        if (config_.lockOrientation) face = start_face_;
        const KzActionRepeat& lc = launch_config_;
        // The x offset is mirrored by the face: with the owner at x 100, an offset of 30 and face
        // -1, the skill starts at 70.
        const double x = (lc.relativeX ? owner_->x_ : 0) + lc.x * face;
        const double z = (lc.relativeZ ? owner_->z_ : 0) + lc.z;
        // When y is not relative to the owner it is measured from the floor at the new depth: z 40
        // and an offset of 20 give y 60.
        const double y = (lc.relativeY ? owner_->y_ : z) + lc.y;
        vel_x_ = vel_y_ = vel_z_ = 0;
        place_from_here(*this, x, z);
        set_y(y);
        set_face(lc.face * face);
        if (skill_player_) skill_player_->set_scale(lc.scale);
        if (shadow_) shadow_->set_visible(true);
    }
    if (config_.adjust) {
        // Each frame turns the host along its flight. The face factors mirror the angle: speed
        // (10, 10) with face 1 gives -45 degrees, and (-10, 10) with face -1 gives 45.
        adjust_listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) {
            const double f = host_->face_;
            const double a = KzBattleMath::atan2(-f * host_->vel_y_, host_->vel_x_ * f);
            host_->set_rotation(KzBattleMath::rad_to_deg(a));
        });
        host_->add_listener(ENTER_FRAME, adjust_listener_, this);
    }
    if (config_.type == 1) {
        owner_->set_interruptible(config_.interrupt);
        // Protection the owner already has is kept; this skill can add it here but not take it
        // away.
        owner_->set_protected(owner_->is_protected() || config_.protected_);
    }
}

// Chooses the host's gravity, decides which stick events steer it and starts the displacement
// entries.
void KzBattleSkill::setup_process() {
    host_->gravity_ = config_.useCustomGravity ? config_.customGravity : default_gravity_;
    // attackerAgravic wins over custom and default gravity alike.
    if (config_.attackerAgravic) host_->gravity_ = 0;

    switch (config_.control) {
        case CONTROL_NONE:
            host_->vel_x_ = 0;
            host_->vel_z_ = 0;
            break;
        // Listens for a change only, not for the release, and leaves the host's present speed as
        // it is.
        case CONTROL_X_ONCE:
            owner_->add_listener(MOVE_CHANGE, move_change_listener_, this);
            break;
        default:
            owner_->add_listener(MOVE_CHANGE, move_change_listener_, this);
            owner_->add_listener(MOVE_END, move_end_listener_, this);
            // Without stick input on an axis, speed left from before the skill is cleared so that
            // the host does not slide on.
            if (owner_->gamepad_vel_x_ == 0) host_->vel_x_ = 0;
            if (owner_->gamepad_vel_z_ == 0) host_->vel_z_ = 0;
            break;
    }

    for (size_t i = 0; i < config_.attackers.size(); ++i) {
        // The entry is copied, so the delayed call has its own values. These starting delays carry
        // no tag; the next entry's kill of TAG_ATTACKER therefore leaves later entries waiting.
        const KzActionAttacker entry = config_.attackers[i];
        const bool first = i == 0;
        if (entry.timestamp <= 0) {
            setup_attacker_displacement(entry, first);
        } else {
            run_delay(entry.timestamp, KzDelayFn([this, entry, first](const KzArgs&) {
                          setup_attacker_displacement(entry, first);
                      }));
        }
    }
    // A zScale of 0 or less means the owner's default.
    host_->z_scale_ = config_.zScale > 0 ? config_.zScale : owner_->default_z_scale_;
}

// Applies one displacement entry to the host: picks an angle, then sets the floor and height
// motion separately.
void KzBattleSkill::setup_attacker_displacement(const KzActionAttacker& entry, bool first) {
    // The steps below capture this pointer, not the skill, and read the host's position when they
    // fire.
    KzBattleElement* host = host_;
    const double face =
        (config_.control == CONTROL_X || config_.control == CONTROL_ALL) ? owner_->face_ : host->face_;
    // A new entry replaces the one before it, so steps of the old entry that have not fired yet
    // are cancelled.
    kill_delay_by_tag(TAG_ATTACKER);

    double a;
    auto target = target_.lock();
    // Only the first entry aims, and only at a target level with the host or in front of it. With
    // the host at (0, 0), face -1 and the target at (-30, 40), the product is 30 and the angle has
    // cosine 0.6 and sine 0.8. Speed 100 then gives vel_x_ -60 and vel_z_ 80 times the depth
    // scale.
    if (first && config_.target && target && (target->x_ - host->x_) * face >= 0) {
        a = KzBattleMath::atan2(target->z_ - host->z_, face * (target->x_ - host->x_));
    } else {
        // Without aiming, the first entry uses the launch rotation and later ones their own.
        a = -KzBattleMath::deg_to_rad(first ? launch_config_.rotation : entry.rotation);
    }
    const double c = KzBattleMath::cos(a), s = KzBattleMath::sin(a);
    const double k = z_scale_;

    switch (entry.displacementXZ) {
        case DISPLACEMENT_OFFSET:
            host->vel_x_ = 0;
            host->vel_z_ = 0;
            if (entry.offsetXZ != 0) {
                const double dx = entry.offsetXZ * c * face, dz = entry.offsetXZ * s;
                // The jump comes after a share of the animation's duration: duration 0.8 and
                // percent 0.5 give a delay of 0.4. It is measured from where the host is by then.
                run_delay_with_tag(TAG_ATTACKER, duration_ * entry.offsetXZPercent,
                                   KzDelayFn([host, dx, dz](const KzArgs&) {
                                       place_from_here(*host, host->x_ + dx, host->z_ + dz);
                                   }));
            }
            break;
        case DISPLACEMENT_VEL:
            host->vel_x_ = entry.velXZ * c * face;
            host->vel_z_ = entry.velXZ * s * k;
            break;
        case DISPLACEMENT_DIS:
            // Distance over time becomes a constant speed: 120 in 0.4 gives 300. One delay starts
            // it and a second stops it when the time is up. With a zero duration or distance the
            // speeds stay untouched.
            if (entry.disXZDuration > 0 && entry.disXZ != 0) {
                const double v = entry.disXZ / entry.disXZDuration;
                const double vx = v * c * face, vz = v * s * k;
                run_delay_with_tag(TAG_ATTACKER, entry.disXZDelay, KzDelayFn([host, vx, vz](const KzArgs&) {
                                       host->vel_x_ = vx;
                                       host->vel_z_ = vz;
                                   }));
                run_delay_with_tag(TAG_ATTACKER, entry.disXZDelay + entry.disXZDuration,
                                   KzDelayFn([host](const KzArgs&) {
                                       host->vel_x_ = 0;
                                       host->vel_z_ = 0;
                                   }));
            }
            break;
        default:  // DISPLACEMENT_KEEP
            host->vel_x_ = owner_->gamepad_vel_x_ * c;
            host->vel_z_ = owner_->gamepad_vel_z_ * s;
            break;
    }

    switch (entry.displacementY) {
        case DISPLACEMENT_OFFSET:
            host->vel_y_ = 0;
            // Only upward offsets are applied; zero and negative ones just stop the vertical
            // speed.
            if (entry.offsetY > 0) {
                const double dy = entry.offsetY;
                run_delay_with_tag(TAG_ATTACKER, duration_ * entry.offsetYPercent,
                                   KzDelayFn([host, dy](const KzArgs&) { host->set_y(host->y_ + dy); }));
            }
            break;
        case DISPLACEMENT_VEL:
            host->vel_y_ = entry.velY;
            break;
        case DISPLACEMENT_DIS:
            if (entry.disYDuration > 0 && entry.disY != 0) {
                const double d = entry.disYDuration;
                // The second term makes up for what gravity takes away on the way, so the host has
                // risen by disY when the time ends. For disY 50, duration 0.5 and gravity 400 the
                // speed is 100 + 100 = 200, and 200 * 0.5 - 400 * 0.25 / 2 = 50. Gravity is read
                // now, so it must be set before this runs.
                const double vy = entry.disY / d + host->gravity_ * d / 2;
                run_delay_with_tag(TAG_ATTACKER, entry.disYDelay,
                                   KzDelayFn([host, vy](const KzArgs&) { host->vel_y_ = vy; }));
                run_delay_with_tag(TAG_ATTACKER, entry.disYDelay + d,
                                   KzDelayFn([host](const KzArgs&) { host->vel_y_ = 0; }));
            }
            break;
        default:
            break;
    }
    // Comes after the speeds are set, since the face may have to follow them.
    host->adjust_face();
}

// Steers the running skill after a stick change. The first attacker entry decides how: KEEP takes
// the stick's own speed, while VEL keeps the configured speed and takes only the direction. Under
// CONTROL_X and CONTROL_ALL the other kinds leave the speeds alone.
void KzBattleSkill::change_direction_handler() {
    KzBattleElement* host = host_;
    const int disp = config_.attackers.empty() ? DISPLACEMENT_KEEP : config_.attackers.front().displacementXZ;
    const double vel = config_.attackers.empty() ? 0 : config_.attackers.front().velXZ;
    const double gx = owner_->gamepad_vel_x_, gz = owner_->gamepad_vel_z_;
    const double n = KzBattleMath::sqrt(gx * gx + gz * gz);
    switch (config_.control) {
        case CONTROL_X_ONCE:
            // The one permitted correction is used up, so the listener goes.
            owner_->remove_listener(MOVE_CHANGE, move_change_listener_, this);
            // A bound owner at rest has no speed to scale, so the stick's speed is taken instead.
            if (host == owner_ && host->vel_x_ == 0)
                host->vel_x_ = config_.controlFactorX * gx;
            else
                host->vel_x_ = config_.controlFactorX * host->vel_x_;
            break;
        case CONTROL_X:
            if (disp == DISPLACEMENT_KEEP) {
                host->vel_x_ = gx;
                host->vel_z_ = 0;
            } else if (disp == DISPLACEMENT_VEL) {
                // With speed 300 and stick (60, 80) the length is 100 and vel_x_ becomes 180. A
                // released stick has length 0 and gives 0 instead of a division by zero.
                host->vel_x_ = n != 0 ? vel * gx / n : 0;
                host->vel_z_ = 0;
            }
            break;
        case CONTROL_ALL:
            if (disp == DISPLACEMENT_KEEP) {
                host->vel_x_ = gx;
                host->vel_z_ = gz;
            } else if (disp == DISPLACEMENT_VEL) {
                host->vel_x_ = n != 0 ? vel * gx / n : 0;
                // Same split as for x, with the depth part scaled: 300 * 80 / 100 = 240 times
                // z_scale_.
                host->vel_z_ = n != 0 ? vel * gz / n * z_scale_ : 0;
            }
            break;
        default:
            return;
    }
    host->adjust_face();
}

// Makes the host hover: it rises normally to a set height, floats without gravity for a time, then
// falls at a set speed.
void KzBattleSkill::setup_special() {
    if (!config_.agravic) return;
    hover_frame_listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) {
        // Height counts from the floor at the host's depth: with z 40 and agravicHeight 100 the
        // hover starts at y 140. The listener is then removed, so the hover starts once per
        // launch.
        if (host_->y_ < host_->z_ + config_.agravicHeight) return;
        host_->remove_listener(ENTER_FRAME, hover_frame_listener_, this);
        host_->gravity_ = 0;
        host_->vel_y_ = config_.agravicRiseVel;
        run_delay(config_.agravicDuration, KzDelayFn([this](const KzArgs&) {
                      // Gives back the gravity that setup_process would choose without
                      // attackerAgravic.
                      host_->gravity_ = config_.useCustomGravity ? config_.customGravity : default_gravity_;
                  }));
    });
    hover_down_listener_ = KzHandler([this](KzEventDispatcher*, const KzArgs&) {
        host_->remove_listener(FLY_DOWN, hover_down_listener_, this);
        // The fall speed is set once, on the first FLY_DOWN; after that gravity acts on it as
        // usual.
        host_->vel_y_ = -config_.agravicFallVel;
    });
    host_->add_listener(ENTER_FRAME, hover_frame_listener_, this);
    host_->add_listener(FLY_DOWN, hover_down_listener_, this);
}

// Arranges how the launch ends, by a delay or by an event of the host. Both ways lead to
// end_skill, and from there to the listener added here.
void KzBattleSkill::setup_end(DidSkill did_skill) {
    complete_listener_ = KzHandler([this, did_skill](KzEventDispatcher*, const KzArgs&) {
        remove_listener(SKILL_COMPLETE, complete_listener_, this);
        cleanup();
        // Called last, so the callback finds speeds, listeners and victims already cleaned up.
        if (did_skill) did_skill();
    });
    add_listener(SKILL_COMPLETE, complete_listener_, this);

    const int cond = config_.endCondition;
    if (cond != END_NATURE && skill_player_) skill_player_->stop();
    const char* event = nullptr;
    switch (cond) {
        case END_NATURE:
            run_delay(duration_, end_delay_);
            break;
        case END_COUNT:
            // Matches the repeated animation: duration 0.5 and count 3 end the skill after 1.5.
            run_delay(duration_ * config_.endCount, end_delay_);
            break;
        case END_TIME:
            run_delay(config_.endTime, end_delay_);
            break;
        case END_FLY_DOWN:
            event = FLY_DOWN;
            break;
        case END_GROUND:
            event = FALL_ON_GROUND;
            break;
        case END_OFF_WORLD:
            event = OFF_WORLD;
            break;
        default:
            break;  // END_ATTACK: runs until stopped
    }
    if (event) {
        const std::string ev = event;
        end_listener_ = KzHandler([this, ev](KzEventDispatcher*, const KzArgs&) {
            // Removed before the end is reported, so a repeat of the event cannot reach this
            // launch again.
            host_->remove_listener(ev, end_listener_, this);
            end_skill();
        });
        host_->add_listener(ev, end_listener_, this);
    }
}

// Reports the end at most once per launch; a launch already ended or cleaned up stays silent.
void KzBattleSkill::end_skill() {
    if (end_ || finish_cleanup_) return;
    end_ = true;
    // The listener from setup_end runs cleanup in the middle of this dispatch. The flag tells
    // cleanup to leave the other SKILL_COMPLETE listeners in place.
    completing_ = true;
    dispatch_event(SKILL_COMPLETE);
    completing_ = false;
}

// Each part skill gets this skill as its parent, so its own timestamp decides whether it starts
// now, later or at this skill's end. No callback is passed; only this skill reports to the caller.
void KzBattleSkill::setup_subskill() {
    for (const auto& sub : ordered_subskills_) {
        sub->set_prop_scene(owner_->prop_scene_);
        sub->launch({}, target_.lock(), this);
    }
}

// Undoes a launch and may be called repeatedly: launch, reset, destroy and the completion listener
// all come here, and the flag lets only the first call through.
void KzBattleSkill::cleanup() {
    if (finish_cleanup_) return;
    // First of all, so that no pending displacement, damping or end step acts on the host once its
    // values are restored.
    kill_all_delays();
    if (!config_.binding) active_ = false;
    end_ = true;
    target_.reset();
    finish_cleanup_ = true;

    // From here the host, and through it a bound owner, returns to its default rotation, gravity
    // and depth scale.
    host_->set_rotation(0);
    owner_->set_protected(false);
    host_->gravity_ = host_->default_gravity_;
    host_->z_scale_ = host_->default_z_scale_;
    if (skill_player_) {
        skill_player_->set_scale(1);
        skill_player_->stop();
    }

    // No record is kept of which listeners this launch added, so all the possible ones are
    // removed.
    owner_->remove_listener(MOVE_CHANGE, move_change_listener_, this);
    owner_->remove_listener(MOVE_END, move_end_listener_, this);
    host_->remove_listener(ENTER_FRAME, adjust_listener_, this);
    host_->remove_listener(ENTER_FRAME, hover_frame_listener_, this);
    host_->remove_listener(FLY_DOWN, hover_down_listener_, this);
    // A stopped launch must not end (and report) later through its event end.
    for (const char* ev : {FLY_DOWN, FALL_ON_GROUND, OFF_WORLD})
        host_->remove_listener(ev, end_listener_, this);
    // While the end is being reported, the part skills waiting for it still have to run.
    if (!completing_) remove_listener_by_type(SKILL_COMPLETE);
    // The follow steps hold plain victim pointers, so they must leave the host before victims_
    // lets the roles go.
    for (auto& [victim, handler] : x_follow_listeners_) host_->remove_listener(FOLLOW, handler, this);
    for (auto& [victim, handler] : y_follow_listeners_) host_->remove_listener(FOLLOW, handler, this);
    x_follow_listeners_.clear();
    y_follow_listeners_.clear();
    for (const auto& v : victims_) {
        auto* role = dynamic_cast<KzBattleRole*>(v.get());
        if (!role) continue;
        role->remove_listener(DEAD, victim_dead_listener_, this);
        role->remove_listener(FOLLOW_CHANGE, victim_follow_change_listener_, this);
        role->remove_listener(ATTACK_COMPLETE, victim_complete_listener_, this);
    }
    victims_.clear();

    // A free skill is only stopped and hidden. It stays attached to its parent node for the next
    // launch; destroy is what removes it.
    if (!config_.binding) {
        vel_x_ = vel_y_ = vel_z_ = 0;
        if (skill_player_) skill_player_->stop(true);
        set_visible(false);
        if (shadow_) shadow_->set_visible(false);
    }
}

// ---- hits ----

bool KzBattleSkill::full_attack(KzBattleRole& victim) const {
    if (victim.is_always_on_ground()) return false;
    // A victim that is not casting can be moved. One that is casting can be moved only if its
    // skill is DIRECTION_ONE and the hit comes from behind.
    if (victim.state_ != KzBattleRoleState::MAGIC_ATTACKING) return true;
    const KzBattleSkill* cast = victim.releasing_skill_;
    if (!cast || cast->config_.direction != DIRECTION_ONE) return false;
    const double f = host_->face_;
    // From behind means the same face with the victim ahead: host at x 100 and victim at 150, both
    // with face 1, give 50 and true. A victim with face -1 gives false.
    return f == victim.face_ && (victim.x_ - host_->x_) * f > 0;
}

// Gives a direction of length 1 along the host's floor speed: (-30, 40) with face -1 gives (-0.6,
// 0.8). A host at rest pushes along a face instead, either the one from the launch or the owner's
// present one.
void KzBattleSkill::push_direction(bool use_start_face, double& dx, double& dz) const {
    double vx = host_->vel_x_, vz = host_->vel_z_;
    if (vx == 0 && vz == 0) {
        vx = use_start_face ? start_face_ : owner_->face_;
        vz = 0;
    }
    const double f = host_->face_;
    const double a = KzBattleMath::atan2(vz, vx * f);
    dx = KzBattleMath::cos(a) * f;
    dz = KzBattleMath::sin(a);
}

// Handles one hit: slows the attacker, moves the victim if allowed, then passes the hit on to the
// victim and returns its answer. Fighters that are not KzBattleRole are refused.
bool KzBattleSkill::attack(const std::shared_ptr<KzBattleRoleRef>& victim_ref) {
    auto* victim = dynamic_cast<KzBattleRole*>(victim_ref.get());
    if (!victim) return false;

    if (config_.damp) {
        // The flag keeps one slowdown running at a time; a factor of 1 or a zero duration would
        // change nothing and is skipped.
        if (!animation_damping_ && config_.animationDamp != 1 && config_.animationDampDuration != 0 &&
            action_) {
            animation_damping_ = true;
            action_->setSpeed(config_.animationDamp);
            run_delay(config_.animationDampDuration, KzDelayFn([this](const KzArgs&) {
                          animation_damping_ = false;
                          if (!end_ && action_) action_->setSpeed(1);
                      }));
        }
        // Without the flag a second victim struck during the slowdown would save the slowed speed
        // as the one to restore. With speed 200 and factor 0.1 the host moves at 20, and a second
        // save would leave it at 20 for good.
        if (!vel_damping_ && config_.velDamp != 1 && config_.velDampDuration != 0) {
            vel_damping_ = true;
            const double saved_x = host_->vel_x_, saved_y = host_->vel_y_;
            host_->vel_x_ *= config_.velDamp;
            host_->vel_y_ *= config_.velDamp;
            run_delay(config_.velDampDuration, KzDelayFn([this, saved_x, saved_y](const KzArgs&) {
                          vel_damping_ = false;
                          // After the end the host has its restored or new speeds, which the saved
                          // ones must not overwrite.
                          if (end_) return;
                          host_->vel_x_ = saved_x;
                          host_->vel_y_ = saved_y;
                      }));
        }
    }

    int reaction = KzBattleRoleState::UNDER_ATTACK;
    const bool was_locked = victim->locked_;
    // Drops this skill's earlier hold on the victim; otherwise a timed stop from the last hit
    // could cut the new push short.
    attack_complete_handler(victim);

    // A locked victim is moved only by the skill that locked it. Hits from others still reach
    // under_attack.
    if (full_attack(*victim) && (!was_locked || victim->lock_owner_ == this)) {
        double dx = 0, dz = 0;
        // When several marks apply, the last shot goes before the first shot and the first shot
        // before the last frame; without a mark the victim's normal entry is used.
        if (last_shot_ && config_.lastShot) {
            push_direction(false, dx, dz);
            victim->vel_x_ = config_.lastShotVelXZ * dx;
            victim->vel_z_ = config_.lastShotVelXZ * dz;
            victim->vel_y_ = config_.lastShotVelY;
            // A push along the depth axis alone does not send the victim flying.
            if ((victim->vel_x_ != 0 || victim->vel_y_ != 0) && config_.hitFly)
                reaction = KzBattleRoleState::HIT_FLY;
            victim->gravity_ = victim->default_gravity_;
        } else if (first_shot_ && config_.firstShot) {
            push_direction(false, dx, dz);
            // The first shot shifts the victim at once, then adds the normal push on top.
            place_from_here(*victim, victim->x_ + config_.firstShotOffsetXZ * dx,
                            victim->z_ + config_.firstShotOffsetXZ * dz);
            victim->set_y(victim->y_ + config_.firstShotOffsetY);
            normal_shot(*victim);
        } else if (last_frame_ && config_.lastFrame) {
            push_direction(false, dx, dz);
            victim->vel_x_ = config_.lastFrameVelXZ * dx;
            victim->vel_z_ = config_.lastFrameVelXZ * dz;
            victim->vel_y_ = config_.lastFrameVelY;
        } else {
            normal_shot(*victim);
        }
        // Set after the push, and back to the default for a skill without victimAgravic, so
        // weightlessness from an earlier hit does not linger.
        victim->gravity_ = config_.victimAgravic ? 0 : victim->default_gravity_;
    }

    // Each victim is listed once however often it is struck. The entry also keeps the role alive
    // while delays and follow steps refer to it by plain pointer.
    if (std::find(victims_.begin(), victims_.end(), victim_ref) == victims_.end())
        victims_.push_back(victim_ref);
    victim->add_listener(DEAD, victim_dead_listener_, this);
    victim->add_listener(ATTACK_COMPLETE, victim_complete_listener_, this);
    // Called after the listeners are on, so a death or completion raised by this hit is heard.
    return victim->under_attack(*this, reaction);
}

// Moves the victim by the entry for the current key frame. A skill without victim entries leaves
// position, speed and lock as they are.
void KzBattleSkill::normal_shot(KzBattleRole& victim) {
    if (config_.victims.empty()) return;
    const KzActionVictim& e = config_.victim_for(key_frame_index_);
    // Each normal hit sets the lock anew, so an entry without lock releases a victim held by an
    // earlier one. lock_owner_ means something only while locked_ is true.
    victim.locked_ = e.lock;
    if (e.lock) victim.lock_owner_ = this;
    double dx = 0, dz = 0;
    // Uses the launch face when the host stands still, so an owner who turns during the skill does
    // not reverse the push.
    push_direction(true, dx, dz);

    switch (e.displacementXZ) {
        case DISPLACEMENT_OFFSET:
            victim.vel_x_ = victim.vel_z_ = 0;
            place_from_here(victim, victim.x_ + e.offsetXZ * dx, victim.z_ + e.offsetXZ * dz);
            break;
        case DISPLACEMENT_VEL:
            victim.vel_x_ = e.velXZ * dx;
            victim.vel_z_ = e.velXZ * dz;
            break;
        case DISPLACEMENT_DIS:
            victim.vel_x_ = victim.vel_z_ = 0;
            if (e.disXZDuration > 0 && e.disXZ != 0) {
                // Constant speed for a limited time: 90 in 0.3 gives 300, after which
                // run_victim_reset stops the victim.
                const double v = e.disXZ / e.disXZDuration;
                victim.vel_x_ = v * dx;
                victim.vel_z_ = v * dz;
                run_victim_reset(victim, e.disXZDuration, false);
            }
            break;
        case DISPLACEMENT_FOLLOW:
            add_follow(victim, X_FOLLOW_CHANGE);
            break;
        default:
            break;
    }
    switch (e.displacementY) {
        case DISPLACEMENT_OFFSET:
            victim.vel_y_ = 0;
            victim.set_y(victim.y_ + e.offsetY);
            break;
        case DISPLACEMENT_VEL:
            victim.vel_y_ = e.velY;
            break;
        case DISPLACEMENT_DIS:
            victim.vel_y_ = 0;
            if (e.disYDuration > 0 && e.disY > 0) {
                // The same gravity compensation as for the attacker, here with the victim's
                // gravity and for upward distances only.
                victim.vel_y_ = e.disY / e.disYDuration + victim.gravity_ * e.disYDuration / 2;
                run_victim_reset(victim, e.disYDuration, true);
            }
            break;
        case DISPLACEMENT_FOLLOW:
            add_follow(victim, Y_FOLLOW_CHANGE);
            break;
        default:
            break;
    }
}

// The victim's address is the tag, so attack_complete_handler can cancel the stop for this victim
// without touching others. Whoever drops a victim from victims_ must kill this delay first, as
// cleanup and victim_dead_handler do.
void KzBattleSkill::run_victim_reset(KzBattleRole& victim, double duration, bool vertical) {
    KzBattleRole* v = &victim;
    run_delay_with_tag(KzKey::of(v), duration, KzDelayFn([v, vertical](const KzArgs&) {
                           if (vertical) {
                               v->vel_y_ = 0;
                           } else {
                               v->vel_x_ = 0;
                               v->vel_z_ = 0;
                           }
                       }));
}

// Ties the victim to the host on one axis, keeping the distance it has now. X_FOLLOW_CHANGE covers
// x and depth together, the other axis covers height.
void KzBattleSkill::add_follow(KzBattleRole& victim, int axis) {
    KzBattleRole* v = &victim;
    // The values are built only for a victim some other skill follows.
    if (v->has_listener(FOLLOW_CHANGE).value_or(false)) v->dispatch_event(FOLLOW_CHANGE, {axis});
    v->add_listener(FOLLOW_CHANGE, victim_follow_change_listener_, this);
    auto& map = axis == X_FOLLOW_CHANGE ? x_follow_listeners_ : y_follow_listeners_;
    // The old step must leave the host before the map entry is overwritten, since the map holds
    // the handler needed to remove it.
    if (auto it = map.find(v); it != map.end()) host_->remove_listener(FOLLOW, it->second, this);
    KzHandler step;
    if (axis == X_FOLLOW_CHANGE) {
        // With the host at x 100 and the victim at 130 the offset is 30; once the host reaches 160
        // the victim is put at 190.
        const double ox = v->x_ - host_->x_, oz = v->z_ - host_->z_;
        step = KzHandler([this, v, ox, oz](KzEventDispatcher*, const KzArgs&) {
            place_from_here(*v, host_->x_ + ox, host_->z_ + oz);
        });
    } else {
        const double oy = v->y_ - host_->y_;
        step = KzHandler([this, v, oy](KzEventDispatcher*, const KzArgs&) { v->set_y(host_->y_ + oy); });
    }
    map[v] = step;
    host_->add_listener(FOLLOW, step, this);
}

// Ends this skill's hold on the victim: the timed stops and the follow on both axes. It runs on
// ATTACK_COMPLETE, before each new hit and on death. The victim stays in victims_, so cleanup can
// still remove the remaining listeners.
void KzBattleSkill::attack_complete_handler(KzBattleRole* victim) {
    victim->remove_listener(ATTACK_COMPLETE, victim_complete_listener_, this);
    kill_delay_by_tag(KzKey::of(victim));
    for (auto* map : {&x_follow_listeners_, &y_follow_listeners_}) {
        auto it = map->find(victim);
        if (it == map->end()) continue;
        host_->remove_listener(FOLLOW, it->second, this);
        map->erase(it);
    }
}

// A dead victim also leaves victims_, so cleanup no longer deals with it.
void KzBattleSkill::victim_dead_handler(KzBattleRole* victim) {
    attack_complete_handler(victim);
    victims_.erase(std::remove_if(victims_.begin(), victims_.end(),
                                  [victim](const auto& v) { return v.get() == victim; }),
                   victims_.end());
    victim->remove_listener(DEAD, victim_dead_listener_, this);
}

// Another follow has claimed the victim on this axis, so the step for it is dropped. A follow on
// the other axis goes on.
void KzBattleSkill::follow_change_handler(KzBattleRole* victim, int axis) {
    victim->remove_listener(FOLLOW_CHANGE, victim_follow_change_listener_, this);
    auto& map = axis == X_FOLLOW_CHANGE ? x_follow_listeners_ : y_follow_listeners_;
    auto it = map.find(victim);
    if (it == map.end()) return;
    host_->remove_listener(FOLLOW, it->second, this);
    map.erase(it);
}

// ---- life ----

void KzBattleSkill::reset() {
    // Not left to cleanup, which returns early when the last launch is already cleaned up. A
    // launch still waiting for its start delay is in that state and would otherwise begin after
    // the reset.
    kill_all_delays();
    if (parent_ && parent_listener_) parent_->remove_listener(SKILL_COMPLETE, parent_listener_, this);
    parent_ = nullptr;
    // Removed before anything else can report, so a reset skill ends without calling did_skill or
    // starting the part skills that wait for it.
    remove_listener_by_type(SKILL_COMPLETE);
    cleanup();
    for (const auto& sub : ordered_subskills_) sub->reset();
}

// Part skills are destroyed before the animation sets and skill maps they came from are freed, and
// the base element goes last because cleanup still uses its delays and listeners. A second call
// does nothing.
void KzBattleSkill::destroy() {
    if (destroyed_skill_) return;
    destroyed_skill_ = true;
    if (!config_.binding) remove_from_parent();
    action_.reset();
    cleanup();
    for (const auto& sub : ordered_subskills_) sub->destroy();
    KzBattleAnimationMng::free(subskill_set_);
    KzBattleSkillMng::free({&subskills_});
    for (const auto& set : copy_sets_) KzBattleAnimationMng::free(set);
    for (const auto& map : copy_maps_) KzBattleSkillMng::free({&map});
    KzBattleElement::destroy();
}

// A bound skill's player belongs to the owner and is left alone. Part skills are passed the
// scheduler explicitly.
void KzBattleSkill::set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) {
    KzBattleElement::set_scheduler(scheduler);
    if (!config_.binding && skill_player_) skill_player_->set_scheduler(scheduler);
    for (const auto& sub : ordered_subskills_) sub->set_scheduler(scheduler);
}

void KzBattleSkill::set_action_manager(std::shared_ptr<engine::ActionManager> manager) {
    KzBattleElement::set_action_manager(manager);
    if (!config_.binding && skill_player_) skill_player_->set_action_manager(manager);
    for (const auto& sub : ordered_subskills_) sub->set_action_manager(manager);
}

// Part skills get the world first, each registering itself if it is free. A bound skill has no
// body of its own to put on the floor, and a null world only clears the pointer.
void KzBattleSkill::set_world(KzBattleContext* world) {
    KzBattleElement::set_world(world);
    for (const auto& sub : ordered_subskills_) sub->set_world(world);
    if (config_.binding || !world) return;
    // A context without KzBattleRoleWorld gives null here, and the skill then runs without being
    // put on the floor.
    if (auto* w = dynamic_cast<KzBattleRoleWorld*>(world)) w->add_element(*this);
    // The shadow stays hidden until setup_start shows it with the skill.
    if (shadow_) shadow_->set_visible(false);
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleSkill", [] { return std::any{}; });
