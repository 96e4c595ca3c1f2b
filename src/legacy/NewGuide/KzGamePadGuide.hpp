#pragma once
// The hand that points at a battle gamepad control, with or without the looping ring under
// it. It never claims a touch: the control below keeps working while the hand points at it.
// The first battle's pad guide shows ring and hand on the wheel; the skill guides of the
// first stages show the hand alone on a skill button. The tutorial controller moves and
// removes it.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzSprite;

class KzGamePadGuide : public KzLayer {
public:
    // A guide on the screen point; it shows nothing until config_guide or do_click_guide.
    static std::shared_ptr<KzGamePadGuide> create(const LegacyPoint& pos);
    explicit KzGamePadGuide(const LegacyPoint& pos);

    // The ring and the hand on the guide's point.
    void config_guide();
    // The pulsing hand, added to the layer and not yet placed.
    void do_click_guide();
    // Moves the ring (when there is one) and the hand onto a screen point.
    void move_to(const LegacyPoint& pos);

    LegacyPoint guide_pos_;
    std::shared_ptr<KzSprite> guidebg_;
    std::shared_ptr<KzSprite> guidesprite_;

private:
    void listen();
};
