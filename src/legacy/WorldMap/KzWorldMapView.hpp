#pragma once
// The world map window: the world picture scaled to cover the design screen, one button for
// each city the player has reached (placed on the picture, so it scales with it), and a close
// button. A tap on a city opens its dungeon chooser; the window takes every touch.
#include <map>
#include <memory>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzSprite;
class KzSpriteButton;

class KzWorldMapView : public KzLayerView {
public:
    static constexpr const char* SHEET = "worldmap/worldmap.plist";
    static constexpr const char* PICTURE = "worldmap/worldmap.jpg";
    static constexpr const char* TEXTURE = "worldmap/worldmap.png";

    KzWorldMapView();

    // The buttons of the cities that pass the access rule, in table order.
    void update_worldmap_city();
    // The first city button holding the point runs its action; always true.
    bool touch_begin(double x, double y);
    void touch_end(double, double) {}
    // Closes as every window does, then drops the map's frames and texture from the caches.
    void close() override;

    // close_button_ (of the base) is a KzCloseButton at the screen's right-top corner.
    std::shared_ptr<KzSprite> worldmap_bg_;
    // By row number (key) of the world-map table.
    std::map<int64_t, std::shared_ptr<KzSpriteButton>> city_sprite_list_;
};
