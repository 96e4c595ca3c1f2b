#pragma once
// The new-feature pop-up and the flight layer of an unlock.
// - KzSysOpenView announces the feature: "新功能开启！", the feature's icon in a glowing frame,
//   its description and a pointing hand. It claims every touch; only the icon reacts. A tap on
//   the icon or 3 s, whichever comes first, closes it once, and its close callback starts the
//   icon's flight into the HUD.
// - KzSysOpenSpriteLayer is the dim layer that carries the flying icon and swallows every touch
//   while it exists.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzTimer;
class KzSprite;

class KzSysOpenView : public KzLayerView {
public:
    static constexpr const char* TITLE = "新功能开启！";
    static constexpr double CLOSE_SECONDS = 3;

    KzSysOpenView();

    // Builds the content for a HUD button row and the unlock's description, and starts the
    // 3-second close timer.
    void set_open_sys(const KzUIButtonRow& row, const std::string& desc);
    // Closes the NPC dialogue, joins the current scene at the view level and takes the UI lock;
    // the town's players stay visible.
    void show() override;
    // Once: leaves the scene, runs the close callback, deletes the timer, clears the UI lock.
    void close() override;

    std::shared_ptr<KzButton> icon_;
    std::shared_ptr<KzSprite> guidesprite_;
    std::shared_ptr<KzTimer> close_timer_;
    bool closed_ = false;
};

class KzSysOpenSpriteLayer : public KzLayer {
public:
    static std::shared_ptr<KzSysOpenSpriteLayer> create();
    KzSysOpenSpriteLayer();
    bool on_touch_begin(double, double) { return true; }

private:
    void build();
};
