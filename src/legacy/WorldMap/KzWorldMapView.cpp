/*
 * Shows the world picture with a button for each accessible city and passes taps on to those
 * buttons. The constructor builds the picture, the close button and the touch handling, but no
 * cities; update_worldmap_city must follow to add them. The buttons are children of the picture,
 * and the view also keeps them in a map that touch_begin searches. The sheet has to be in the
 * frame cache before construction, and close() removes it again.
 */
#include "src/legacy/WorldMap/KzWorldMapView.hpp"

#include <algorithm>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_world_map.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "src/legacy/WorldMap/KzWorldMapController.hpp"

namespace {
constexpr int kCloseButtonZ = 9999;
}

KzWorldMapView::KzWorldMapView() {
    name_ = "KzWorldMapView";
    width_ = 960 * g_res;
    height_ = 640 * g_res;

    worldmap_bg_ = std::make_shared<KzSprite>();
    worldmap_bg_->set_sprite_from_frame_name("worldmap");
    worldmap_bg_->set_anchor_point(0.5, 0.5);
    worldmap_bg_->set_position(g_pos_center.x, g_pos_center.y);
    // The larger of the two ratios makes the picture cover the window with its proportions kept. A
    // 960 x 640 picture in a 1136 x 640 window scales by 1.183, not 1, and overlaps the top and
    // bottom. Without a usable size the scale is left alone, which also avoids dividing by zero.
    if (auto size = worldmap_bg_->get_content_size(); size && size->width > 0 && size->height > 0)
        worldmap_bg_->set_scale(std::max(g_winSize.width / size->width, g_winSize.height / size->height));
    add_child(worldmap_bg_);

    auto close = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [] {
            // Closing goes through the controller so that its pointer to this view is cleared too;
            // otherwise the next open would take the map for open and do nothing.
            if (auto controller = kz_worldmap_controller()) controller->close_worldmap();
        },
        TOUCH_LAYER_VIEW);
    close->set_position(g_pos_rightTop.x - 50 * g_res, g_pos_rightTop.y - 50 * g_res);
    if (close->core()) close->core()->setName("worldmap_close_button_");
    close_button_ = close;
    add_child(close_button_, kCloseButtonZ);

    const auto alive = life_token();
    register_touch_func([this, alive](double x, double y) { return !alive.expired() && touch_begin(x, y); },
                        {},
                        [this, alive](double x, double y) {
                            if (!alive.expired()) touch_end(x, y);
                        });
}

// Without a controller no city passes the test, and the map shows no buttons.
void KzWorldMapView::update_worldmap_city() {
    auto controller = kz_worldmap_controller();
    for (const auto& [row_number, city] : propWorldMap()) {
        const int scene_id = static_cast<int>(city.SceneResId);
        if (!controller || !controller->is_scene_access(scene_id)) continue;
        // A city whose icon is not in the loaded frames is logged and skipped, and the others
        // still get their buttons.
        if (!KzUtil::get_sprite_frame_by_name(city.IconName)) {
            engine::log("[KzWorldMapView] update_worldmap_city, no frame " + city.IconName + " for city " +
                        std::to_string(scene_id));
            continue;
        }
        auto button = std::make_shared<KzSpriteButton>("plist", city.IconName, [scene_id] {
            if (auto scenes = KzSession::get<KzSceneController>(KzSceneController::MEMBER))
                scenes->open_stage_list(scene_id);
        });
        button->set_anchor_point(0.5, 0.5);
        button->set_position(static_cast<double>(city.X) * g_res, static_cast<double>(city.Y) * g_res);
        if (button->core()) button->core()->setName(city.IconName);
        // Added to the picture rather than the window, so the city's coordinates are in the
        // picture's own space and follow its scale.
        worldmap_bg_->add_child(button);
        city_sprite_list_[row_number] = button;
    }
}

// Searches by ascending row number, so where two buttons overlap the lower row wins. Stopping at
// the first hit keeps one tap from opening two cities.
bool KzWorldMapView::touch_begin(double x, double y) {
    for (const auto& [row, button] : city_sprite_list_) {
        if (button && button->is_in_pos(x, y)) {
            button->do_callback();
            break;
        }
    }
    return true;
}

// The window is closed first, and only then are the frames and the texture it was drawn with
// dropped from the caches.
void KzWorldMapView::close() {
    KzLayerView::close();
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(RESOURCE_PATH) + SHEET);
    engine::TextureCache::instance().removeTextureForKey(std::string(RESOURCE_PATH) + TEXTURE);
}

static KzModuleRegistrar registrar("legacy.WorldMap.KzWorldMapView", [] { return std::any{}; });
