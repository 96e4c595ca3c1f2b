/*
 * Turns touches and direction keys into one of eight directions and moves the own figure by it on
 * every update. Both inputs meet in hold, change_pad and on_touch_end, which only set or clear the
 * direction and the walking flag; update_player reads these and does the moving against the tile
 * grid. base_pos_, the pad's centre, is the point from which touches, key points and the knob are
 * measured.
 */
#include "src/legacy/Player/KzGamepad.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "src/legacy/Common/KzResourceName.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Data/KzSceneRecord.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzTileUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayer.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

std::shared_ptr<KzGamepad> KzGamepad::create() {
    auto pad = std::make_shared<KzGamepad>();
    pad->build();
    return pad;
}

void KzGamepad::build() {
    name_ = "KzGamepad";
    if (auto mng = kz_player_mng()) role_ = std::dynamic_pointer_cast<KzPlayer>(mng->get_player_owner());
    scene_ = KzSceneOnScreen::node();
    scene_id_ = KzSceneOnScreen::id();
    prop_scene_ = KzSceneOnScreen::record();
    if (prop_scene_) map_tile_ = prop_scene_->tile;
    const double s = std::numbers::sqrt2 / 2;
    // Entry 0 is a filler so that directions 1 to 8 index directly. They turn anticlockwise in
    // steps of 45 degrees: 1 right, 3 up, 5 left, 7 down. The diagonals use 0.707 per axis, which
    // keeps their length at 1 and the walking speed equal in all directions.
    speed_factor_ = {LegacyPoint{0, 0}, {1, 0}, {s, s}, {0, 1}, {-s, s}, {-1, 0}, {-s, -s}, {0, -1}, {s, -s}};

    // The handlers capture a bare this, so each checks this token before touching a member, in
    // case it is called after the pad is gone.
    const auto alive = life_token();
    register_touch_handler(
        [this, alive](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            if (phase == PHASE_BEGAN) return on_touch_begin(x, y);
            if (phase == PHASE_MOVED)
                on_touch_move(x, y);
            else if (phase == PHASE_ENDED)
                on_touch_end(x, y);
            return false;
        },
        TOUCH_LAYER_MAP);
    set_enable_touch(true);
    schedule_update_with_priority([this, alive](double dt) {
        if (!alive.expired()) update_player(dt);
    });
    set_pad(g_pos_leftBottom.x + 150 * g_res, g_pos_leftBottom.y + 200 * g_res);

    const bool has_sdk = LegacyCompat::is_loaded() && platform().has_sdk;
    if (!has_sdk) {
        key_listener_ = engine::KeypadListener::create();
        key_listener_->onKeyPressed = [this, alive](engine::KeyCode key) {
            if (!alive.expired()) on_key(key, true);
        };
        key_listener_->onKeyReleased = [this, alive](engine::KeyCode key) {
            if (!alive.expired()) on_key(key, false);
        };
        engine::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(key_listener_, 1);
    }
}

// The dispatcher belongs to the director and not to this node, so the key listener has to be taken
// out by hand.
KzGamepad::~KzGamepad() {
    if (key_listener_)
        engine::Director::instance().getEventDispatcher().removeEventListener(key_listener_.get());
}

void KzGamepad::on_key(engine::KeyCode key, bool down) {
    using K = engine::KeyCode;
    unsigned bit = 0;
    switch (key) {
        case K::D:
        case K::ArrowRight:
            bit = 1;
            break;
        case K::A:
        case K::ArrowLeft:
            bit = 2;
            break;
        case K::W:
        case K::ArrowUp:
            bit = 4;
            break;
        case K::S:
        case K::ArrowDown:
            bit = 8;
            break;
        default:
            return;
    }
    const unsigned before = keys_held_;
    keys_held_ = down ? keys_held_ | bit : keys_held_ & ~bit;
    // Repeated presses of a held key change no bit and end here, so they do not restart the walk.
    if (keys_held_ == before) return;
    const int dx = ((keys_held_ & 1) ? 1 : 0) - ((keys_held_ & 2) ? 1 : 0);
    const int dy = ((keys_held_ & 4) ? 1 : 0) - ((keys_held_ & 8) ? 1 : 0);
    if (dx == 0 && dy == 0) {
        // Opposite keys cancel each other; the pad is let go as a touch would be.
        if (before != 0) on_touch_end(base_pos_.x, base_pos_.y);
        return;
    }
    // The length cannot be 0, as that case returned above. Right and up together give dx = dy = 1,
    // a point about 42 px right of and above the centre, and so direction 2.
    const double len = std::hypot(dx, dy);
    const double x = base_pos_.x + KNOB_RADIUS * dx / len, y = base_pos_.y + KNOB_RADIUS * dy / len;
    // A walk already under way only needs its new direction; hold would call do_walk again.
    if (dir_ && move_start_)
        change_pad(x, y);
    else
        hold(x, y);
}

double KzGamepad::scene_height() const {
    return prop_scene_ ? static_cast<double>(prop_scene_->height) : 0;
}

void KzGamepad::set_pad(double x, double y) {
    // Runs while base_pos_ is still the old centre; the loop further down then puts the sprites on
    // the new one.
    clear_pad();
    base_pos_ = {x, y};
    if (!pad_normal_) {
        pad_normal_ = add_sprite(KzResourceName::PAD_NORMAL, base_pos_, std::make_pair(0.5, 0.5));
        padbg_ = add_sprite(KzResourceName::PAD_BG, base_pos_, std::make_pair(0.5, 0.5));
        pad_ = add_sprite(KzResourceName::PAD_CENTER, base_pos_, std::make_pair(0.5, 0.5));
    }
    for (const auto& sprite : {pad_normal_, padbg_, pad_})
        if (sprite) sprite->set_point_position(base_pos_);
    if (pad_normal_) pad_normal_->set_visible(true);
    if (padbg_) padbg_->set_visible(false);
    if (pad_) pad_->set_visible(false);
}

// Stops the walk and centres the knob but leaves visibility alone, so callers switch the sprites
// themselves. With dir_ empty and move_start_ false, update_player does nothing.
void KzGamepad::clear_pad() {
    for (const auto& sprite : {pad_normal_, padbg_, pad_})
        if (sprite) sprite->set_point_position(base_pos_);
    dir_.reset();
    move_start_ = false;
    if (role_) role_->do_breath();
}

bool KzGamepad::on_touch_begin(double x, double y) {
    auto size = padbg_ ? padbg_->get_content_size() : std::nullopt;
    if (!size) return false;
    // Twice the ring's size around its centre; the edges are outside.
    if (!(std::fabs(x - base_pos_.x) < size->width && std::fabs(y - base_pos_.y) < size->height))
        return false;
    hold(x, y);
    return true;
}

void KzGamepad::hold(double x, double y) {
    if (role_) role_->do_walk();
    change_pad(x, y);
    if (pad_normal_) pad_normal_->set_visible(false);
    if (padbg_) padbg_->set_visible(true);
    if (pad_) pad_->set_visible(true);
}

void KzGamepad::on_touch_move(double x, double y) {
    change_pad(x, y);
}

void KzGamepad::on_touch_end(double, double) {
    clear_pad();
    if (role_) role_->stand_handler();
    if (pad_normal_) pad_normal_->set_visible(true);
    if (padbg_) padbg_->set_visible(false);
    if (pad_) pad_->set_visible(false);
}

// Counts half sectors of 22.5 degrees and joins them in pairs around each direction. 10 gives i =
// 1 and direction 1; 30 gives i = 2 and direction 2; 100 gives i = 5 and direction 3. 350 gives i
// = 16 and 9, which wraps to 1, so direction 1 covers both sides of 0.
int KzGamepad::direction_of(double angle) {
    int i = static_cast<int>(std::ceil(angle / 22.5));
    if (i == 0) i = 1;
    int dir = i % 2 == 0 ? i / 2 + 1 : (i + 1) / 2;
    return dir > 8 ? 1 : dir;
}

void KzGamepad::change_pad(double x, double y) {
    const double degrees = std::atan2(y - base_pos_.y, x - base_pos_.x) * 180 / std::numbers::pi;
    // atan2 answers -180 to 180; the shift brings that to 0 up to below 360, so -45 becomes 315.
    const double angle = std::fmod(degrees + 360, 360);
    const int dir = direction_of(angle);
    // Without a figure the direction stays unset and only the knob follows the finger.
    if (role_ && dir_ != dir) {
        dir_ = dir;
        move_start_ = true;
    }
    walk_dir_ = dir;
    const double rad = angle * std::numbers::pi / 180;
    // The knob sits at the full radius however near or far the touch is, and keeps the exact angle
    // while the figure snaps to eight directions.
    if (pad_)
        pad_->set_position(base_pos_.x + KNOB_RADIUS * std::cos(rad),
                           base_pos_.y + KNOB_RADIUS * std::sin(rad));
}

bool KzGamepad::open(int row, int column) const {
    // Rows and columns count from 1, and whatever lies outside the grid is closed. Without a scene
    // record the grid is empty, so the figure cannot move.
    if (row < 1 || column < 1 || row > static_cast<int>(map_tile_.size())) return false;
    const auto& cells = map_tile_[static_cast<size_t>(row - 1)];
    return column <= static_cast<int>(cells.size()) && cells[static_cast<size_t>(column - 1)] == 0;
}

void KzGamepad::update_player(double dt) {
    if (!move_start_ || !dir_ || !role_) return;
    const LegacyPoint v = speed_factor_[static_cast<size_t>(*dir_)];
    const LegacyPoint at = role_->get_point_position();
    // A 0.016 s update covers 6.4 px straight, or about 4.5 px on each axis diagonally.
    const double cx = at.x + v.x * SPEED * dt, cy = at.y + v.y * SPEED * dt;
    const double h = scene_height();
    const int col = static_cast<int>(KzTileUtil::changeX_to_tile(at.x));
    const int row = static_cast<int>(KzTileUtil::changeY_to_tile(at.y, h));
    const int ccol = static_cast<int>(KzTileUtil::changeX_to_tile(cx));
    const int crow = static_cast<int>(KzTileUtil::changeY_to_tile(cy, h));
    double nx = at.x, ny = at.y;
    // Tries the full step first, then the vertical part alone, then the horizontal one, so a
    // diagonal walk slides along a wall instead of sticking to it. If all three are closed the
    // position stays.
    if (open(crow, ccol)) {
        nx = cx;
        ny = cy;
    } else if (open(crow, col)) {
        ny = cy;
    } else if (open(row, ccol)) {
        nx = cx;
    }
    role_->set_x(nx);
    role_->set_z(ny);
    // Straight up (3) and straight down (7) keep the face the figure had.
    if (*dir_ == 1 || *dir_ == 2 || *dir_ == 8) role_->set_face(KzPlayer::FACE_RIGHT);
    if (*dir_ == 4 || *dir_ == 5 || *dir_ == 6) role_->set_face(KzPlayer::FACE_LEFT);
    // A smaller y gives a larger order, so a figure lower on the map is drawn in front of those
    // above it.
    if (auto parent = role_->get_parent()) parent->reorder_child(role_, static_cast<int>(h - ny));
}

void KzGamepad::update_gamepad(int flag) {
    // Comes before the new centre is set, so the sprites return to the old one and glide from
    // there. Touches are measured from the new centre at once, during the 0.1 s glide too.
    clear_pad();
    const double lift = flag % 2 != 0 ? 200 : 120;
    base_pos_ = {g_pos_leftBottom.x + 150 * g_res, g_pos_leftBottom.y + lift * g_res};
    for (const auto& sprite : {pad_normal_, padbg_, pad_})
        if (sprite) sprite->run_action(engine::MoveTo::create(0.1, base_pos_.x, base_pos_.y));
}

static KzModuleRegistrar registrar("legacy.Player.KzGamepad", [] { return std::any{}; });
