#pragma once
// The on-screen joystick of a town. While held, the own figure walks in one of eight
// directions at 400 map px/s against the scene's tile grid, where only value 0 is open (2 is
// open to tap paths but not to the pad). On release the figure stands and reports its tile.
// Touch points are screen points; a touch outside the pad is left to the map below. On a host
// without a touch screen (no channel SDK) the arrow keys or W, A, S and D hold the pad too: the
// keys held together give the direction, and letting the last one go releases the pad.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyRecords.hpp"

namespace engine {
class KeypadListener;
enum class KeyCode;
}  // namespace engine
class KzPlayer;
class KzSprite;
struct KzSceneRecord;

class KzGamepad : public KzLayer {
public:
    static constexpr double SPEED = 400;  // map pixels per second
    static constexpr double KNOB_RADIUS = 60;

    static std::shared_ptr<KzGamepad> create();
    ~KzGamepad() override;

    void set_pad(double x, double y);
    void clear_pad();
    bool on_touch_begin(double x, double y);
    void on_touch_move(double x, double y);
    void on_touch_end(double x, double y);
    void change_pad(double x, double y);
    void update_player(double dt);
    void update_gamepad(int flag);
    // A direction key went down or up.
    void on_key(engine::KeyCode key, bool down);
    void destroy_pad() {}

    // The direction (1 to 8) of an angle in degrees from 0 to below 360.
    static int direction_of(double angle);

    std::shared_ptr<KzPlayer> role_;
    std::shared_ptr<KzNode> scene_;
    int scene_id_ = 0;
    const KzSceneRecord* prop_scene_ = nullptr;
    std::vector<std::vector<int64_t>> map_tile_;
    std::array<LegacyPoint, 9> speed_factor_{};  // index 1..8
    LegacyPoint base_pos_;
    std::shared_ptr<KzSprite> pad_normal_, padbg_, pad_;
    std::optional<int> dir_;
    bool move_start_ = false;
    std::optional<int> walk_dir_;
    // The direction keys held: right, left, up, down.
    unsigned keys_held_ = 0;
    std::shared_ptr<engine::KeypadListener> key_listener_;

private:
    // The pad taken at a point inside its ring (a touch or the keys).
    void hold(double x, double y);
    void build();
    bool open(int row, int column) const;
    double scene_height() const;
};
