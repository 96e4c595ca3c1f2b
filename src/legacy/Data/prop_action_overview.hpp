#pragma once
// prop_action_overview: per player-character model, the portrait frame and the icon frame
// of each skill symbol (210, 310, 320, 330, 340).
#include <cstdint>
#include <map>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzActionOverviewRow {
    std::string portrait;
    std::map<int64_t, std::string> icons;  // skill symbol -> sprite-frame name

    // The icon of `symbol`, nullptr when the row has none.
    const std::string* icon(int64_t symbol) const {
        auto it = icons.find(symbol);
        return it == icons.end() ? nullptr : &it->second;
    }
};

using KzPropActionOverview = KzDataTable<KzActionOverviewRow>;
const KzPropActionOverview& prop_action_overview();
