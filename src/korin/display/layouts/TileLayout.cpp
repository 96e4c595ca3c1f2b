/*
 * Turns a renderer's number into a grid column and row, then places it by its own size plus the
 * gaps, so the grid is even only when the cells share one size.
 */
#include "src/korin/display/layouts/TileLayout.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/korin/display/Align.hpp"
#include "src/korin/display/UITile.hpp"

namespace korin::display {

TileLayout::TileLayout(UITile* tileIn, UILayer* canvas) : ListLayout(tileIn, canvas), tile(tileIn) {}

void TileLayout::setChildPosition(UIWidget& child, int n, bool recursion) {
    kzAssert(child.percentWidth < 0, "UITile: a cell cannot have a percent width");
    kzAssert(child.percentHeight < 0, "UITile: a cell cannot have a percent height");
    int count = tile->cellsPerLine();
    int k = n - 1;
    int column, row;
    // With count 3, n = 6 gives k = 5: column 2, row 1 when VERTICAL, otherwise column 1, row 2.
    if (tile->orientation == Align::VERTICAL) {
        column = k % count;
        row = k / count;
    } else {
        column = k / count;
        row = k % count;
    }
    child.setPosition((child.getWidth() + tile->horizontalGap) * column,
                      -(child.getHeight() + tile->verticalGap) * row);
    doChildLayout(child, recursion);
}

}  // namespace korin::display
