#pragma once
// Picture builders shared by the windows: a horizontally stretched three-piece strip and
// the small level and VIP-level badges with their digits.
#include <memory>

#include "platform/engine/core/Geometry.hpp"
#include "src/legacy/Common/KzResourceName.hpp"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace KzResourceUtil {

// Adds to `layer` a strip of the given size centred on `centre`: the left cap, the right
// cap (the mirrored left cap when the set has none) and the centre piece, in that order,
// each anchored at its centre and stretched to the height; the centre piece is stretched
// horizontally by width / its width - 2. A strip narrower than two centre pieces is the
// assertion "frame's width too small" (nothing is added then).
void config_frame_by_three_part_1(engine::Node& layer, const KzStripPieces& pieces, double width,
                                  double height, const engine::Vec2& centre);

// Badges for a level 0 to 99: the badge frame ("frameui_lv" / "vip_level_logo") with one
// child sprite per digit (frames "vip_level_0" ... "vip_level_9"). Offsets are in design
// points times `res` (the screens' resolution factor g_res), except the 10 per digit.
std::shared_ptr<engine::Sprite> create_level_sprite(int level, double res = 1.0);
std::shared_ptr<engine::Sprite> create_vip_level_sprite(int level, double res = 1.0);

}  // namespace KzResourceUtil
