#pragma once
// The world map: opening its window once its sheet is loaded, and the one access rule of the
// world. A scene may be travelled to only when it is a city of the world-map table whose
// opening quest the player has reached (is among the current, acceptable or completed quests);
// the teleport request and the city buttons both ask it.
//
// A per-login member of the session.
#include <memory>
#include <optional>

class KzWorldMapView;

class KzWorldMapController {
public:
    static constexpr const char* MEMBER = "KzWorldMapController";

    // Loads the sheet behind the network-wait overlay, then opens the map; with a scene id it
    // opens that city's dungeon chooser on top (whose stage list ends the overlay).
    void syn_open_worldmap(std::optional<int> scene_id = std::nullopt);
    // A new window unless one is open.
    void open_worldmap();
    void close_worldmap();
    bool is_scene_access(int scene_id) const;

    void destroy() { worldmap_view_.reset(); }
    void release() { worldmap_view_.reset(); }

    std::shared_ptr<KzWorldMapView> worldmap_view_;
};

// KzSession.KzWorldMapController; nullptr while the session has none.
std::shared_ptr<KzWorldMapController> kz_worldmap_controller();

// The entry of the town's map button: the world map with no city chosen (its sheet loaded
// behind the network-wait overlay). Nothing without a session.
void open_worldmap();
