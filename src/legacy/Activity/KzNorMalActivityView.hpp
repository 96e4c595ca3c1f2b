#pragma once
// The daily-modes hub: a column of the modes of the hub table, and for the chosen one its
// picture, description, rewards and entry level with the button "进入", which enters the mode
// when the player's level reaches its gate (the hub closes first) and otherwise says at which
// level it opens. Each opening starts on the first mode. The hub takes every touch.
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzLayer;
class KzSprite;
struct KzNorMalActivityRow;

class KzNorMalActivityView : public KzLayerView {
public:
    static constexpr double WIDTH = 900, HEIGHT = 560;

    static std::shared_ptr<KzNorMalActivityView> create();

    // Builds the page of the row (from 1) and moves the marker onto its button.
    void config_enter(int row);
    // The enter rule of a row: below its gate a floating message, else the hub closes and the
    // row's target opens.
    void enter(int row);
    void close() override;

    int cur_row_ = 0;
    std::shared_ptr<KzLayer> activity_layer_;
    std::shared_ptr<KzSprite> select_bg_;
    std::shared_ptr<KzButton> enter_button_;
    std::vector<std::shared_ptr<KzButton>> row_buttons_;

private:
    KzNorMalActivityView();
    void configUI_frame();
};
