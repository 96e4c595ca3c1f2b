#pragma once
// The defeat screen of a lost battle: a background that slowly zooms and the defeat caption.
// Taps are ignored for the first 0.5 s; then a tap, or the end of the 5 s zoom, fades it out
// over 0.2 s, after which it removes itself and runs its end callback once. Making it marks
// the loss for the town (the battle controller's fail flag), which greets the player with
// the combat-power tips once back.
#include <functional>
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzBattleScene;
class KzSprite;

class KzBattleFailView : public KzLayer {
public:
    static constexpr double LOADING_TIME = 0.5;
    static constexpr double ZOOM_TIME = 5;
    static constexpr double FADE_TIME = 0.2;

    explicit KzBattleFailView(std::function<void()> end_callback = {});

    // Opens the screen over the scene's battle at the top order; `closed` runs when it is gone.
    static std::shared_ptr<KzBattleFailView> open(KzBattleScene* scene, std::function<void()> closed);

    // Starts the fade-out, unless closing already or still within the first 0.5 s.
    void close();

    std::function<void()> end_callback_;
    bool loading_ = true;
    bool closing_ = false;
    std::shared_ptr<KzSprite> bg_;
    std::shared_ptr<KzSprite> text_;
};
