#pragma once
// Press behaviours: what a widget does to itself while a finger is down on it.
#include <memory>

namespace korin::display {

class UIWidget;

class Behavior {
public:
    virtual ~Behavior() = default;
    virtual void touchBegan(UIWidget& widget) = 0;
    virtual void touchMoved(UIWidget& widget) = 0;
    virtual void touchEnded(UIWidget& widget) = 0;

    // Scales to 1.3 over 0.1 s on press and back to 1 over 0.1 s on release.
    static std::shared_ptr<Behavior> Scale();
    static std::shared_ptr<Behavior> newScale(double beginDuration, double beginScale, double endDuration,
                                              double endScale);
    // Shows the record's skin.pressed while pressed and skin.normal after (buttons only).
    static std::shared_ptr<Behavior> State();
};

}  // namespace korin::display
