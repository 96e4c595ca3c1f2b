#pragma once
// The costume window: fixed texts of a costume at one star and the next, a figure of the
// combatant 10, and the buttons "兑换" and "升星". It is built in one step on the frame after it
// is made.
#include <memory>

#include "src/legacy/Layer/KzLayerView.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"

class KzDressView : public KzLayerView {
public:
    static constexpr double WIDTH = 700;
    static constexpr double HEIGHT = 500;

    KzDressView();
    ~KzDressView() override;

    std::unique_ptr<KzLoadDelay> load_;

private:
    void config_view();
};
