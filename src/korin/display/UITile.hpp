#pragma once
// The renderers of a list in a grid that scrolls along one axis: HORIZONTAL makes
// columns of `count` cells and scrolls sideways, VERTICAL rows of `count` cells and
// scrolls up and down. The content snaps to the left and the top.
#include "src/korin/display/UIList.hpp"

namespace korin::display {

class UITile : public UIList {
public:
    std::string orientation;
    // Cells per column (HORIZONTAL) or per row (VERTICAL); 0, and a record without it,
    // count as 1.
    int count = 0;
    double horizontalGap = 6, verticalGap = 6;

    int cellsPerLine() const { return count > 0 ? count : 1; }

protected:
    void construct(const nlohmann::json& record) override;
    geom::Bounds lineBounds(UIWidget& base, int cells) override;
};

}  // namespace korin::display
