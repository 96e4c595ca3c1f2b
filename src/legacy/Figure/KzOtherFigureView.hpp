#pragma once
// Another player's sheet, read-only: the first partner record of the player's details with
// its figure, labels and six equipment slots (a tap shows the item's tip) and its ten
// attributes, with the player's VIP level. Nothing on it sends a request; the sheet claims
// every touch that begins on screen.
#include <memory>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzOtherAtrrView;
class KzOtherPartnerView;
class KzPlayerModel;
class KzSelectButton;

class KzOtherFigureView : public KzLayerView {
public:
    static constexpr double WIDTH = 920;
    static constexpr double HEIGHT = 526;

    KzOtherFigureView(std::shared_ptr<KzPlayerModel> player_model,
                      std::vector<std::shared_ptr<KzPlayerModel>> partner_array);

    std::shared_ptr<KzPlayerModel> player_model_;
    std::vector<std::shared_ptr<KzPlayerModel>> partner_array_;
    std::shared_ptr<KzOtherPartnerView> partner_layer_;
    std::shared_ptr<KzOtherAtrrView> attr_layer_;
    std::shared_ptr<KzSelectButton> attr_btn_;
};
