#pragma once
// A portal on the town map built from a scene record's exit entry {id, x, y}: the animated
// portal sprite at the entry's tile and its trigger area. The town map holds one for each exit
// to another scene and one for the dungeon entrance.
#include <memory>

#include "src/legacy/Misc/KzSprite.hpp"

struct KzSceneExit;
struct KzSceneRecord;

class KzMapExit : public KzSprite {
public:
    static std::shared_ptr<KzMapExit> create(const KzSceneExit& entry, const KzSceneRecord& record);

    // The trigger area around the anchor point: a box a quarter of the portal wide, reaching a
    // quarter of its height below and an eighth above the centre (centre anchor); edges are out.
    bool is_in_pos(double x, double y) override;

    int enter_id_ = 0;  // the scene the exit leads to
    double x_ = 0, y_ = 0;  // map pixels
};
