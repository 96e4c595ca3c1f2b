#pragma once
// A nine-slice picture of a sheet frame: the cap rectangle (frame pixels) is the part
// that stretches; the corners keep their size. Its size is set with set_content_size.
#include <string>

#include "src/legacy/Misc/KzNode.hpp"

class KzScale9Sprite : public KzNode {
public:
    // A frame the cache lacks leaves the node without an engine node.
    KzScale9Sprite(const std::string& frame_name, const LegacyRect& cap_rect);
    void set_opacity(double opacity);
};
