#pragma once
// The world map's cities in display order (keys 1 to 5). Each city is a town scene that opens
// once the player knows its quest.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropWorldMapRow {
    int64_t ID = 0;
    int64_t SceneResId = 0;  // the town's scene id
    std::string SceneName;
    std::string IconName;  // frame of the city button in the "worldmap/worldmap" sheet
    int64_t X = 0;         // button centre, design pixels
    int64_t Y = 0;
    int64_t Task = 0;  // quest id that opens the city
    int64_t Level = 0;
};

using KzPropWorldMap = KzDataTable<KzPropWorldMapRow>;

const KzPropWorldMap& propWorldMap();

// Whether the player's quest lists (current, acceptable or completed) hold a quest.
using KzQuestKnown = std::function<bool(int64_t quest_id)>;

// A scene is accessible when the first city (in list order) of that scene has its Task quest
// known; a scene that is no city is not accessible.
bool world_map_scene_accessible(const KzPropWorldMap& cities, int64_t scene_id, const KzQuestKnown& known);
// The cities whose buttons the world map draws, in list order.
std::vector<const KzPropWorldMapRow*> world_map_accessible_cities(const KzPropWorldMap& cities,
                                                                  const KzQuestKnown& known);
