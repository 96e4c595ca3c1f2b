#pragma once
// What the attribute records and the character registry need of the rest of the session: the
// scene on screen (its kind, its record's pixel height and its map layer), the makers of town
// figures, and the two controllers they notify. The session installs one implementation in
// KzWorldLinks when it makes the per-login members; this base answers as if no scene were on
// screen and no such controller existed.
#include <memory>

class KzMapFigure;
class KzMapLayerView;
class KzNpcModel;
class KzPlayerModel;

class KzWorldStage {
public:
    virtual ~KzWorldStage() = default;

    // The scene on screen is a town (scene type SCENE_TYPE_NORMAL).
    virtual bool is_town_on_screen() const { return false; }
    // The pixel height of the scene record of the scene on screen.
    virtual double scene_height() const { return 0; }
    // The scene's map layer (get_layer of the layer manager with SHOW_LAYER_MAP); none without.
    virtual std::shared_ptr<KzMapLayerView> map_layer() const { return nullptr; }

    // A town figure of the record (KzPlayer / KzNpc); none when figures cannot be made.
    virtual std::shared_ptr<KzMapFigure> make_player_figure(const std::shared_ptr<KzPlayerModel>&) {
        return nullptr;
    }
    virtual std::shared_ptr<KzMapFigure> make_npc_figure(const std::shared_ptr<KzNpcModel>&) {
        return nullptr;
    }

    // add_other_player_model of the nearby-players controller.
    virtual void add_nearby_player(const std::shared_ptr<KzPlayerModel>&) {}
    // update_power_record of the push-setting controller, when the session has one.
    virtual void update_power_record(int) {}
};
