#pragma once
// The world stage of the scene feature: answers the character records' questions about the
// scene on screen and makes their town figures, looking the session's members up at each
// call. The scene manager installs the one instance when it is made; it serves the whole run.
#include <memory>

#include "src/legacy/Player/KzWorldStage.hpp"

class KzSceneStage final : public KzWorldStage {
public:
    bool is_town_on_screen() const override;
    double scene_height() const override;
    std::shared_ptr<KzMapLayerView> map_layer() const override;
    std::shared_ptr<KzMapFigure> make_player_figure(const std::shared_ptr<KzPlayerModel>& model) override;
    std::shared_ptr<KzMapFigure> make_npc_figure(const std::shared_ptr<KzNpcModel>& model) override;
    void add_nearby_player(const std::shared_ptr<KzPlayerModel>& model) override;
    // The session's push-setting controller keeps the latest stamina for local notifications.
    void update_power_record(int value) override;

    // Installs the run's one instance.
    static void install();
};
