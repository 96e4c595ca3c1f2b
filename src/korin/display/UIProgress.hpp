#pragma once
// A progress bar: a loading bar for the bar kind, else a progress timer of the record's
// kind, with an optional background sprite below it. `percent` is clamped to 0..100.
#include "src/korin/display/UIWidget.hpp"

namespace korin::display {

class UIProgress : public UIWidget {
public:
    // The engine's progress-timer kind codes; the bar kind is the default.
    static constexpr int TYPE_RADIAL = 0;
    static constexpr int TYPE_BAR = 1;
    static std::shared_ptr<UIProgress> create(const nlohmann::json& record = nlohmann::json::object());

    int type = TYPE_BAR;
    std::shared_ptr<engine::Node> backgroundCore;

    double getPercent();
    void setPercent(double percent);
    void layoutComplete(bool recursion) override;
    bool getGray();
    void setGray(bool gray);

protected:
    void construct(const nlohmann::json& record) override;
    std::shared_ptr<engine::Node> createNode() override;
};

}  // namespace korin::display
