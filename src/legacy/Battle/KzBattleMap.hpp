#pragma once
// The scrolling floor of a battle (the control `battle` of the battle layout): holds the
// background and the exit, shadow, fighter and damage-number layers that the layout
// builds, follows the focus horizontally with an eased camera, and shows an arrow at the
// right of the screen while the next room's exit lies off the screen.
//
// width_ is the floor's logical width (the battle field sets it); x = scroll + offset_x_.
#include <memory>

#include "src/legacy/Layout/UILayer.hpp"

class KzNode;
class KzSprite;
class KzBattleElement;
struct KzAnimationFrames;

class KzBattleMap : public UILayer {
public:
    explicit KzBattleMap(UIRecord data = nullptr);

    // nullptr: follow nothing.
    void set_focus(std::shared_ptr<KzBattleElement> element);
    // One camera step of `delta` battle seconds.
    void update_map(double delta);
    // Whether the map point x lies between the stage's left and right edges, both included.
    bool in_battle_screen_x(double x);

    void show_next_room_arrows();
    void hide_arrows_direction();
    void show_arrows_direction();
    void check_go();
    // A sprite on the parent at (x, z + offset_z) looping the frames, each shown for
    // time / frame count; nullptr when none of the frames is loaded.
    static std::shared_ptr<KzSprite> play_animation(KzNode& parent, const KzAnimationFrames& frames,
                                                    double time, double x, double z);

    std::shared_ptr<KzBattleElement> focus_;
    double offset_x_ = 0;
    bool is_showing_tips_ = false;
    std::shared_ptr<KzSprite> arrows_sprite_;
};
