/*
 * Sets up a list as a grid with one scroll axis and computes the rectangle that a given number of
 * cells covers.
 */
#include "src/korin/display/UITile.hpp"

#include <cmath>

#include "src/korin/display/Align.hpp"
#include "src/korin/display/layouts/TileLayout.hpp"

namespace korin::display {

void UITile::construct(const nlohmann::json& rec) {
    UIList::construct(rec);
    orientation = record::text(rec, "orientation", Align::HORIZONTAL);
    count = static_cast<int>(record::number(rec, "count", 0));
    horizontalGap = record::number(rec, "horizontalGap", 6);
    verticalGap = record::number(rec, "verticalGap", 6);
    setListLayout(std::make_shared<TileLayout>(this, canvas.get()));
    bool vertical = orientation == Align::VERTICAL;
    // Set after the base construct, these four replace the scroll settings held until then.
    scrollImpl->horizontalScrollAlign = Align::LEFT;
    scrollImpl->verticalScrollAlign = Align::TOP;
    scrollImpl->horizontalEnabled = !vertical;
    scrollImpl->verticalEnabled = vertical;
}

geom::Bounds UITile::lineBounds(UIWidget& base, int cells) {
    int perLine = cellsPerLine();
    // Rounds up, so a part-filled line counts in full: 7 cells at 3 per line give (7 + 2) / 3 = 3
    // lines.
    int lines = (cells + perLine - 1) / perLine;
    bool vertical = orientation == Align::VERTICAL;
    int columns = vertical ? perLine : lines;
    int rows = vertical ? lines : perLine;
    geom::Bounds r = base.getBounds(true);
    double left = r.left + base.getX();
    double top = r.top + base.getY();
    // The gap after the last cell is taken off: 3 columns 100 wide with gap 6 span 3 * 106 - 6 =
    // 312. Rows grow downwards from top.
    return geom::bounds(left, left + columns * (r.width() + horizontalGap) - horizontalGap,
                        top - rows * (r.height() + verticalGap) + verticalGap, top);
}

}  // namespace korin::display
