#pragma once
// The looping frame animations and the pulsing hand of the town interface's layers.
#include <memory>
#include <string>
#include <vector>

class KzNode;
class KzSprite;

namespace KzFrameLoop {

// The names prefix<first> ... prefix<last>, numbers padded with zeros to `digits`.
std::vector<std::string> numbered(const char* prefix, int first, int last, int digits);
// A sprite on the first frame that loops the frames in order, `delay` seconds each, stopping
// at the first name the frame cache lacks; a sprite with no animation when none is loaded.
std::shared_ptr<KzSprite> looping_sprite(const std::vector<std::string>& names, double delay);
// Pulses the node without end: scale by 0.95 in 0.05 s, back to 1 in 0.125 s.
void pulse(KzNode& node);

}  // namespace KzFrameLoop
