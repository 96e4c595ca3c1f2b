#pragma once
// The daily-modes hub: a column of five mode buttons beside the chosen mode's page (picture,
// description, rewards, entry level) and its enter button, which opens the mode's stage chooser
// once the player's level reaches the mode's gate.
#include <map>
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzSprite;

class KzNorMalActivityView : public KzLayerView {
public:
    static constexpr double WIDTH = 820, HEIGHT = 540;
    static constexpr double TAB_COLUMN = 190;

    static std::shared_ptr<KzNorMalActivityView> create();

    // Builds the page of the row (from 1) and moves the marker to its button.
    void config_enter(int row);
    void close() override;
    // The enter rule: below the gate a floating message, else the hub closes and the row opens.
    static void enter(int row);

    std::map<std::string, std::shared_ptr<KzButton>> row_buttons_;  // by row Id
    std::shared_ptr<KzSprite> select_bg_;
    std::shared_ptr<KzNode> activity_layer_;
    std::shared_ptr<KzButton> enter_button_;
    int selected_ = 0;

private:
    KzNorMalActivityView();
    void build();
};
