#pragma once
// The tutorial's two display layers.
// - KzGuideLayer forces the next touch onto one control: it dims the screen, marks the target
//   with a looping ring and a pulsing hand, and lets through only touches that start within
//   40 of the target, so the control below receives them; every other touch is swallowed.
// - KzNoteLayer is a softer hint: a looping sparkle on a HUD button that hides while the
//   tutorial's UI lock is set. It takes no touches.
// Both take screen points; only the tutorial controller makes, moves and removes them.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzSprite;

// The guide's target: a point and the pass radius. It draws nothing.
class KzGuideClipNode : public KzNode {
public:
    static constexpr double RADIUS = 40;

    KzGuideClipNode();
    LegacyPoint get_stencil_position() const { return stencil_; }
    void set_stencil_position(const LegacyPoint& pos) { stencil_ = pos; }
    // Within the radius of the target point, the edge included.
    bool is_in_pos(double x, double y) override;

    double fradius_ = RADIUS;

private:
    LegacyPoint stencil_{300, 300};
};

class KzGuideLayer : public KzLayer {
public:
    static std::shared_ptr<KzGuideLayer> create();
    KzGuideLayer();

    // Moves the ring (with its hand) and the target point.
    void set_guide_position(const LegacyPoint& pos);
    // True (the touch is swallowed) unless it starts within the radius of the target.
    bool on_touch_begin(double x, double y);
    void show_guide_effect();

    std::shared_ptr<KzGuideClipNode> clipnode_;
    std::shared_ptr<KzSprite> guidebg_;
    std::shared_ptr<KzSprite> hand_;

private:
    void build();
};

class KzNoteLayer : public KzLayer {
public:
    static std::shared_ptr<KzNoteLayer> create(const LegacyPoint& pos);
    explicit KzNoteLayer(const LegacyPoint& pos);

    // One frame of the visibility test: hidden while the tutorial's UI lock is set.
    void update_visibility();

    LegacyPoint note_pos_;
    std::shared_ptr<KzSprite> guidebg_;

private:
    void build();
};
