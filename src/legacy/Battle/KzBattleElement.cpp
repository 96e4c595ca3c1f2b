/*
 * Moves a body over the battle floor and keeps its drawing node and shadow in line with its
 * coordinates. Each update() saves the old position, takes a walking or a flying step and then
 * raises the frame events. Steps and the horizontal and depth setters pass their moves through
 * validate_increment_x and validate_increment_z, so a subclass can limit them in one place. The
 * last_ values are the reference that the setters measure from and must follow every placement.
 */
#include "src/legacy/Battle/KzBattleElement.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Battle/KzBattleEvent.hpp"
#include "src/legacy/ModuleRegistry.hpp"

bool KzBattleElement::same_height(double a, double b) {
    return std::fabs(a - b) <= HEIGHT_EPSILON;
}

KzBattleElement::KzBattleElement(std::optional<int64_t> oid) : oid_(oid) {
    name_ = "KzBattleElement";
    set_core(engine::Node::create());
}

KzBattleElement::~KzBattleElement() = default;

void KzBattleElement::update(double delta) {
    if (!active_) return;
    // Saved before the step, because update_fly takes the depth moved from last_z_.
    last_x_ = x_;
    last_y_ = y_;
    last_z_ = z_;
    if (is_on_ground())
        update_walk(delta);
    else
        update_fly(delta);
    // Raised after the step, so listeners see the new position.
    dispatch_event(KzBattleEvent::ENTER_FRAME);
    dispatch_event(KzBattleEvent::FOLLOW);
}

void KzBattleElement::update_walk(double delta) {
    if (vel_x_ == 0 && vel_z_ == 0) return;
    const double dx = validate_increment_x(delta * vel_x_);
    const double dz = validate_increment_z(delta * vel_z_);
    x_ += dx;
    z_ += dz;
    y_ = z_;
    place(x_, y_, z_);
}

void KzBattleElement::update_fly(double delta) {
    const double old_vel_y = vel_y_;
    // With vel_y_ 600, gravity 3000 and a frame of 0.02 s, v is 540 and the body rises 10.8 px.
    const double v = vel_y_ - gravity_ * delta;
    const double x = x_ + validate_increment_x(delta * vel_x_);
    const double z = z_ + validate_increment_z(delta * vel_z_);
    // The height above the floor rides along a depth move; the new velocity moves the
    // body (semi-implicit step).
    double y = y_ + (z - last_z_) + delta * v;
    // Stops the body at the floor. The velocity stays as it is here, and only the landing branch
    // below clears it.
    if (!(y > z)) y = z;
    x_ = x;
    z_ = z;
    y_ = y;
    vel_y_ = v;
    // The turn downward and the landing are never reported in one update: a body that
    // turns and lands at once reports the landing in its next update.
    if (old_vel_y >= 0 && v < 0) {
        // A body in the air with vel_y_ 0 gets here on its first step. If that step also reached
        // the floor, the negative vel_y_ keeps is_on_ground() false, so the next update flies
        // again and lands.
        dispatch_event(KzBattleEvent::FLY_DOWN);
        did_fly_down();
    } else if (same_height(y_, z_)) {
        y_ = z_;
        // Must be exactly 0 for is_on_ground(), and is cleared before the event so that a velocity
        // set by a listener is kept.
        vel_y_ = 0;
        dispatch_event(KzBattleEvent::FALL_ON_GROUND);
        did_fall_on_ground();
    }
    place(x_, y_, z_);
}

double KzBattleElement::validate_increment_x(double delta_x) {
    return delta_x;
}

double KzBattleElement::validate_increment_z(double delta_z) {
    return delta_z;
}

bool KzBattleElement::is_on_ground() const {
    // The velocity counts too: a body on the floor that was just given an upward velocity is not
    // on the ground, so its next update flies.
    return vel_y_ == 0 && same_height(y_, z_);
}

bool KzBattleElement::is_in_the_air() const {
    return !same_height(y_, z_);
}

void KzBattleElement::set_face(double face) {
    if (face == 0 || std::isnan(face)) return;
    face_ = face > 0 ? FACE_RIGHT : FACE_LEFT;
    // Facing left at scale 0.8 gives a horizontal scale of -0.8, which mirrors the node.
    set_scaleX(face_ * scale_);
}

void KzBattleElement::adjust_face() {
    if (std::fabs(vel_x_) > 8) set_face(vel_x_);
}

void KzBattleElement::set_scale(double scale) {
    scale_ = scale;
    set_scaleX(face_ * scale);
    set_scaleY(scale);
}

void KzBattleElement::set_position(double x, double z) {
    // A cut move places the element where validation lets it go: height, shadow and the
    // placement reference all follow the allowed values.
    x_ = last_x_ + validate_increment_x(x - last_x_);
    z_ = last_z_ + validate_increment_z(z - last_z_);
    // Keeps the height above the floor: with y 130 and z 100, a move to z 120 gives y 150. The max
    // keeps the body from ending below its floor line.
    y_ = std::max(y_ + z_ - last_z_, z_);
    last_x_ = x_;
    last_z_ = z_;
    last_y_ = y_;
    place(x_, y_, z_);
}

void KzBattleElement::set_x(double x) {
    const double allowed = last_x_ + validate_increment_x(x - last_x_);
    x_ = allowed;
    set_point_positionX(allowed);
    set_shadow_position(allowed, z_);
    // A second call in the same frame is then measured from here and not from the frame's start.
    last_x_ = allowed;
}

void KzBattleElement::set_y(double y) {
    // No floor test: the next flight step lifts a body set below its z back to the floor.
    y_ = y;
    set_point_positionY(y);
    last_y_ = y;
}

void KzBattleElement::set_z(double z) {
    const double allowed = last_z_ + validate_increment_z(z - last_z_);
    z_ = allowed;
    y_ = std::max(y_ + allowed - last_z_, allowed);
    set_point_positionY(y_);
    set_shadow_position(x_, allowed);
    last_z_ = allowed;
    last_y_ = y_;
}

void KzBattleElement::set_shadow(std::shared_ptr<KzNode> shadow) {
    if (!shadow) return;
    shadow_ = std::move(shadow);
    // Setting the current depth again is what puts the new shadow in its place.
    set_z(z_);
}

void KzBattleElement::set_shadow_position(double x, double z) {
    if (shadow_) shadow_->set_position(x, z);
}

void KzBattleElement::set_scheduler(std::shared_ptr<engine::Scheduler> scheduler) {
    // Comes first, while scheduler_ is still the one the pending calls were made on.
    kill_all_delays();
    scheduler_ = scheduler;
    if (core_) core_->setScheduler(std::move(scheduler));
}

std::shared_ptr<engine::Scheduler> KzBattleElement::get_scheduler() const {
    return core_ ? core_->getScheduler() : nullptr;
}

void KzBattleElement::set_action_manager(std::shared_ptr<engine::ActionManager> manager) {
    if (core_) core_->setActionManager(std::move(manager));
}

std::shared_ptr<engine::ActionManager> KzBattleElement::get_action_manager() const {
    return core_ ? core_->getActionManager() : nullptr;
}

void KzBattleElement::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a call that comes back here during it returns at once.
    destroyed_ = true;
    stop_all_actions();
    KzNode::destroy();
}

void KzBattleElement::place(double x, double y, double z) {
    // The qualified call goes past this class's own set_position, which would validate again and
    // call place() without end.
    KzNode::set_position(x, y);
    set_shadow_position(x, z);
}

static KzModuleRegistrar registrar("legacy.Battle.KzBattleElement", [] { return std::any{}; });
