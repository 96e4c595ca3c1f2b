/*
 * Feeds the partner page with the first partner record in its read-only mode; the VIP level comes
 * from the player's record, not the partner's.
 */
#include "src/legacy/Figure/KzOtherPartnerView.hpp"

#include "src/legacy/Model/KzPlayerModel.hpp"

namespace {
std::shared_ptr<KzPlayerModel> first_of(const std::vector<std::shared_ptr<KzPlayerModel>>& list) {
    return list.empty() ? nullptr : list.front();
}
}  // namespace

// The base reads the parameters before the members move them away; partner_model_ therefore takes
// its record from partner_array_, which is declared earlier.
KzOtherPartnerView::KzOtherPartnerView(std::shared_ptr<KzPlayerModel> player_model,
                                       std::vector<std::shared_ptr<KzPlayerModel>> partner_array)
    : KzPartnerView(first_of(partner_array), player_model ? player_model->get_vip().value_or(0) : 0, true),
      player_model_(std::move(player_model)),
      partner_array_(std::move(partner_array)),
      partner_model_(first_of(partner_array_)) {}
