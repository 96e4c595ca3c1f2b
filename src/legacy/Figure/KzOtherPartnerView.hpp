#pragma once
// Another player's partner page: the page of the character sheet for the first partner record
// of the player's details, with the player's VIP level; its tips show the item read-only.
#include <memory>
#include <vector>

#include "src/legacy/Figure/KzPartnerView.hpp"

// Another player's partner page: always the first partner record of the answer.
class KzOtherPartnerView : public KzPartnerView {
public:
    KzOtherPartnerView(std::shared_ptr<KzPlayerModel> player_model,
                       std::vector<std::shared_ptr<KzPlayerModel>> partner_array);

    std::shared_ptr<KzPlayerModel> player_model_;
    std::vector<std::shared_ptr<KzPlayerModel>> partner_array_;
    std::shared_ptr<KzPlayerModel> partner_model_;
};
