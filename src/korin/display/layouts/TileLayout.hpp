#pragma once
// Places a tile's renderers in a grid from the canvas's origin, rows going downwards:
// VERTICAL fills rows of `count` cells, HORIZONTAL columns of `count` cells.
#include "src/korin/display/layouts/ListLayout.hpp"

namespace korin::display {

class UITile;

class TileLayout : public ListLayout {
public:
    TileLayout(UITile* tile, UILayer* canvas);
    // Percent sizes are refused.
    void setChildPosition(UIWidget& child, int n, bool recursion = true) override;

private:
    UITile* tile;
};

}  // namespace korin::display
