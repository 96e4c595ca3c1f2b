#pragma once
// An animated portal built from a scene record's exit entry {id, x, y}: on a town map the exits
// to other scenes (with a label naming the scene they lead to) and the dungeon entrance; in a
// stage battle the way on to the next room. The portal only answers whether a point lies in its
// trigger area; what happens there is decided by its users.
#include <memory>

#include "src/legacy/Misc/KzSprite.hpp"

struct KzSceneExit;
struct KzSceneRecord;
class KzLabelTTF;

class KzExiter : public KzSprite {
public:
    // The portal of the entry on the scene shown now (its record gives the pixel position).
    static std::shared_ptr<KzExiter> create(const KzSceneExit& entry);
    // The portal of the entry in the scene of the record.
    static std::shared_ptr<KzExiter> create(const KzSceneExit& entry, const KzSceneRecord& record);

    // The trigger area around the anchor point: a box a quarter of the portal wide, reaching a
    // quarter of its height below and an eighth above the centre (centre anchor); edges are out.
    bool is_in_pos(double x, double y) override;
    // Whether the screen point lies on the portal's tap target: its picture and the ground one
    // picture's width before and after it, as high as the picture (edges out). The town map
    // walks a tap there into the portal, so a portal half under the HUD is still reached.
    bool tap_target_contains(double x, double y) const;
    // The portal's position in map pixels (x_, y_).
    LegacyPoint get_position() const { return {x_, y_}; }

    int enter_id_ = 0;  // the scene the exit leads to
    std::shared_ptr<KzNode> scene_;
    const KzSceneRecord* prop_scene_ = nullptr;
    // Map pixels: x to the right, y up from the map's bottom edge. On a battle floor x_ is the
    // floor position and y_ the depth.
    double x_ = 0, y_ = 0;
    // Drawing depth on the figure layer: the record's pixel height less y_.
    double z_ = 0;
    // "通往 " and the target's name; towns only.
    std::shared_ptr<KzLabelTTF> name_ttf_;

private:
    void build(const KzSceneExit& entry, const KzSceneRecord& record);
    void add_label();
};
