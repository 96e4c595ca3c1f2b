#pragma once
// One row of the mail list (387 x 72): the title, the send date, the read-state icon and the
// attachment icon. A press scales it up and back; a tap selects its mail.
#include <functional>
#include <memory>

#include "src/legacy/Mail/KzMailModel.hpp"
#include "src/legacy/Misc/KzListItem.hpp"
#include "src/legacy/Misc/KzNode.hpp"

class KzSprite;

class KzMailButton : public KzNode, public KzListItem {
public:
    static constexpr double WIDTH = 387;
    static constexpr double HEIGHT = 72;

    KzMailButton(KzMailModelPtr mail, std::function<void(KzMailButton&)> callback);
    // Redraws the state and attachment icons from the record.
    void update_icons();

    std::optional<bool> item_get_enable() override { return true; }
    bool item_set_selected(double, double) override;
    bool item_set_unselected(double, double) override { return true; }
    bool item_do_callback() override;

    KzMailModelPtr mail_;
    std::function<void(KzMailButton&)> callback_;
    std::shared_ptr<KzSprite> state_icon_;
    std::shared_ptr<KzSprite> attachment_icon_;
};
