#pragma once
// The world stage the scene manager installs: answers the character records' questions about
// the scene on screen, and hands the figure makers on to the stage installed before it.
#include <memory>

#include "src/legacy/Player/KzWorldStage.hpp"

class KzSceneStage : public KzWorldStage {
public:
    explicit KzSceneStage(std::shared_ptr<KzWorldStage> makers) : makers_(std::move(makers)) {}

    bool is_town_on_screen() const override;
    double scene_height() const override;
    std::shared_ptr<KzMapLayerView> map_layer() const override;
    std::shared_ptr<KzMapFigure> make_player_figure(const std::shared_ptr<KzPlayerModel>& model) override {
        return makers_ ? makers_->make_player_figure(model) : nullptr;
    }
    std::shared_ptr<KzMapFigure> make_npc_figure(const std::shared_ptr<KzNpcModel>& model) override {
        return makers_ ? makers_->make_npc_figure(model) : nullptr;
    }
    void add_nearby_player(const std::shared_ptr<KzPlayerModel>& model) override {
        if (makers_) makers_->add_nearby_player(model);
    }
    // The session's push-setting controller keeps the latest stamina for local notifications.
    void update_power_record(int value) override;

private:
    std::shared_ptr<KzWorldStage> makers_;
};
