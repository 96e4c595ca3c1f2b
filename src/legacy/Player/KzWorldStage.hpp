#pragma once
// What the attribute records and the character registry ask of the features above them
// (KzUpcall): the scene on screen (its kind, its record's pixel height and its map layer), the
// makers of town figures, and the two controllers they notify. Installed by the scene feature
// (KzSceneStage, when the scene manager is made); without it the records and the registry see
// no scene, make no figure and notify nobody.
#include <memory>

class KzMapFigure;
class KzMapLayerView;
class KzNpcModel;
class KzPlayerModel;

class KzWorldStage {
public:
    virtual ~KzWorldStage() = default;

    // The scene manager's scene on screen is a town (scene type SCENE_TYPE_NORMAL).
    virtual bool is_town_on_screen() const = 0;
    // The pixel height of the scene record of the scene manager's scene on screen; 0 without one.
    virtual double scene_height() const = 0;
    // The layer manager's map layer (get_layer with SHOW_LAYER_MAP); none without.
    virtual std::shared_ptr<KzMapLayerView> map_layer() const = 0;

    // A town figure of the record: KzPlayer::create / KzNpc::create.
    virtual std::shared_ptr<KzMapFigure> make_player_figure(const std::shared_ptr<KzPlayerModel>&) = 0;
    virtual std::shared_ptr<KzMapFigure> make_npc_figure(const std::shared_ptr<KzNpcModel>&) = 0;

    // add_other_player_model of the nearby-players controller (KzNearbyFriendController), when
    // the session has one.
    virtual void add_nearby_player(const std::shared_ptr<KzPlayerModel>&) = 0;
    // update_power_record of the push-setting controller (KzPushSettingController), when the
    // session has one.
    virtual void update_power_record(int) = 0;
};
