#pragma once
// The base of everything on the battle floor: fighters, free-flying skill bodies and the
// town figures. Floor coordinates in pixels: x across, z depth (drawn as screen height, a
// larger z is farther away), y the screen height of the body, z plus the height above the
// floor. On the floor y equals z; after a flight step y is never below z. The node is
// drawn at (x, y), the shadow at (x, z). Velocities are px/s (y upward), gravity px/s²,
// deltas seconds of battle time.
//
// An element moves only while active, once per battle frame (update), walking when on the
// ground, flying under gravity otherwise, and raises ENTER_FRAME then FOLLOW on itself.
//
// A class that derives from both this and KzBattleRoleRef holds two KzBattleBodyRef bases;
// it answers the body functions once, forwarding to these.
#include <cstdint>
#include <memory>
#include <optional>

#include "src/legacy/Battle/KzBattleBodyRef.hpp"
#include "src/legacy/Misc/KzNode.hpp"

namespace engine {
class ActionManager;
class Scheduler;
}  // namespace engine

class KzBattleContext;
class KzBattlePlayer;
struct KzSceneRecord;

class KzBattleElement : public KzNode, public KzBattleBodyRef {
public:
    static constexpr int FACE_RIGHT = 1;
    static constexpr int FACE_LEFT = -1;
    static constexpr double DEFAULT_VEL = 400;
    static constexpr double DEFAULT_GRAVITY = 3000;
    static constexpr double DEFAULT_Z_SCALE = 0.8;
    // Two heights closer than this are the same height.
    static constexpr double HEIGHT_EPSILON = 0.000001;
    static bool same_height(double a, double b);

    // Builds the element's own drawing node; nothing is drawn, nothing is placed.
    explicit KzBattleElement(std::optional<int64_t> oid = std::nullopt);
    ~KzBattleElement() override;

    // ---- movement (one battle frame) ----
    virtual void update(double delta);
    virtual void update_walk(double delta);
    virtual void update_fly(double delta);
    // The part of a proposed move that is allowed; the base allows all.
    virtual double validate_increment_x(double delta_x);
    virtual double validate_increment_z(double delta_z);
    // Called right after FLY_DOWN / FALL_ON_GROUND; empty in the base.
    virtual void did_fly_down() {}
    virtual void did_fall_on_ground() {}

    // vel_y_ exactly 0 and y equal to z.
    bool is_on_ground() const;
    bool is_in_the_air() const;

    // ---- face and scale ----
    double get_face() const override { return face_; }
    // 0 is ignored; the sign picks the face. The node's horizontal scale is face × scale.
    virtual void set_face(double face);
    // Turns towards the sign of vel_x_ when |vel_x_| is above 8 px/s.
    void adjust_face();
    void set_scale(double scale) override;
    double get_scale() const override { return scale_; }

    // ---- placement (validated from last_x_ / last_z_) ----
    virtual void set_position(double x, double z);
    double get_x() const override { return x_; }
    double get_y() const override { return y_; }
    double get_z() const override { return z_; }
    void set_x(double x);
    void set_y(double y);
    void set_z(double z);
    // An absent shadow is ignored; a new one is placed at once.
    void set_shadow(std::shared_ptr<KzNode> shadow);
    const std::shared_ptr<KzNode>& get_shadow() const { return shadow_; }
    void set_shadow_position(double x, double z);

    // ---- plain accessors ----
    double get_gravity() const { return gravity_; }
    void set_gravity(double gravity) { gravity_ = gravity; }
    KzBattleContext* get_world() const { return world_; }
    virtual void set_world(KzBattleContext* world) { world_ = world; }
    const KzSceneRecord* get_prop_scene() const { return prop_scene_; }
    void set_prop_scene(const KzSceneRecord* scene) { prop_scene_ = scene; }
    std::optional<int64_t> get_oid() const { return oid_; }
    int64_t get_update_idx() const { return update_idx_; }
    int get_type() const { return type_; }

    // ---- battle time ----
    // Cancels every pending delayed call, then makes `scheduler` the scheduler of the
    // element's delayed calls and of its node.
    virtual void set_scheduler(std::shared_ptr<engine::Scheduler> scheduler);
    std::shared_ptr<engine::Scheduler> get_scheduler() const;
    void set_action_manager(std::shared_ptr<engine::ActionManager> manager);
    std::shared_ptr<engine::ActionManager> get_action_manager() const;

    // Stops the node's actions and destroys the element; a second call does nothing.
    void destroy() override;

    // ---- fields ----
    std::optional<int64_t> oid_;
    double x_ = 0, y_ = 0, z_ = 0;
    double last_x_ = 0, last_y_ = 0, last_z_ = 0;
    double vel_ = DEFAULT_VEL;
    double default_vel_ = DEFAULT_VEL;
    double vel_x_ = 0, vel_y_ = 0, vel_z_ = 0;
    double gravity_ = DEFAULT_GRAVITY;
    double default_gravity_ = DEFAULT_GRAVITY;
    int face_ = FACE_RIGHT;
    double scale_ = 1;
    double z_scale_ = DEFAULT_Z_SCALE;
    double default_z_scale_ = DEFAULT_Z_SCALE;
    std::shared_ptr<KzBattlePlayer> normal_player_;
    // The battle field; it outlives its elements.
    KzBattleContext* world_ = nullptr;
    const KzSceneRecord* prop_scene_ = nullptr;
    std::shared_ptr<KzNode> shadow_;
    // Order of update and drawing in the field: a role's from its model, each of its skills'
    // its role's times 10,000 plus a count (past the range of int for object ids of 6 digits).
    int64_t update_idx_ = 0;
    bool active_ = false;
    bool destroyed_ = false;
    int type_ = 0;

private:
    // Node at (x, y), shadow at (x, z).
    void place(double x, double y, double z);
};
