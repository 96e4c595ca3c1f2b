#pragma once
// The tip layer of town and battle scenes: two slots for floating detail windows, slot 1
// for the window of the moment and slot 2 for one opened from inside it. Windows are kept
// inside the visible screen. A touch-down outside the slot-1 window closes the windows and
// goes on to the layers below, so the same tap also reaches what lies under it.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzLayerTips : public KzLayer {
public:
    KzLayerTips();

    // Closes both slots; a window given is moved on screen, added and put in slot 1.
    void add_tips(const std::shared_ptr<KzNode>& tips);
    // Closes slot 2 only; a window given goes into slot 2.
    void add_tips2(const std::shared_ptr<KzNode>& tips);
    void remove_tips();
    void remove_tips_2();

    bool on_touch_begin(double x, double y);
    void on_touch_move(double, double) {}
    void on_touch_end(double, double) {}

    std::shared_ptr<KzNode> current_tips_;
    std::shared_ptr<KzNode> current_tips_2_;

private:
    // The window's lower-left corner moved inside the visible screen (right and top edges win).
    static void keep_on_screen(KzNode& tips);
};
