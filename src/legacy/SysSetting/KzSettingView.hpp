#pragma once
// The small settings window: a frame with a close button and one button, "切换账号", which
// ends the login session and shows the login scene, but only without a channel SDK (a
// channel account is switched through the channel's own screens).
#include <memory>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzCloseButton;

class KzSettingView : public KzLayerView {
public:
    static constexpr double WIDTH = 550;
    static constexpr double HEIGHT = 406;

    KzSettingView();

    std::shared_ptr<KzLayer> batch_node_;
    std::shared_ptr<KzButton> swich_button_;

private:
    void config_view();
};

// Builds a new settings window and shows it.
void open_setting();
