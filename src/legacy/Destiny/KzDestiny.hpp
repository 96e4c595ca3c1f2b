#pragma once
// One fate orb on the star chart: a sprite of the orb kind's picture ("<ResID>.png", chosen
// when the sprite is made) standing for its record.
#include <memory>

#include "src/legacy/Destiny/KzDestinyVo.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

class KzDestinyTips;

class KzDestiny : public KzSprite {
public:
    KzDestiny(KzDestinyVoPtr record, int64_t id);

    // Replaces the record; the picture stays.
    void set_vo(KzDestinyVoPtr record);
    // The orb's tip beside the sprite, replacing any tip on screen.
    std::shared_ptr<KzDestinyTips> show_tips();

    KzDestinyVoPtr destinyVo_;
};
