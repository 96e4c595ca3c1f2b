#pragma once
// Another player's attribute page: the same ten attributes of the first partner record of
// the player's details; nothing refreshes it.
#include <memory>

#include "src/legacy/Figure/KzAtrrView.hpp"

class KzOtherAtrrView : public KzAtrrView {
public:
    explicit KzOtherAtrrView(std::shared_ptr<KzPlayerModel> partner_model);

    std::shared_ptr<KzPlayerModel> partner_model_;
};
