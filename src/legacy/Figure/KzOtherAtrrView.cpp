/*
 * Hands the record to the base page and keeps a reference itself.
 */
#include "src/legacy/Figure/KzOtherAtrrView.hpp"

KzOtherAtrrView::KzOtherAtrrView(std::shared_ptr<KzPlayerModel> partner_model)
    : KzAtrrView(partner_model), partner_model_(std::move(partner_model)) {}
