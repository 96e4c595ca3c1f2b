#pragma once
// The scrolling banner on the notification node: a clipped strip across the top of the
// screen through which rows of banner entries move right to left at 210 pixels per second.
//
// Each pass takes the owner's whole queue, lays its entries out on one row starting just
// outside the right edge and moves the row left by its full length; at the end of the move
// the next pass starts. A pass that finds the queue empty removes the banner. Entries that
// arrive during a pass wait for the next one.
#include <memory>

#include "src/legacy/Layer/KzLayer.hpp"

class KzChatController;
class KzClippingNode;
class KzLayerColor;

class KzRollAnnountView : public KzLayer {
public:
    static constexpr double SPEED = 210;       // pixels per second
    static constexpr double HEIGHT = 50;       // strip height
    static constexpr double TOP_OFFSET = 145;  // strip placed this far below the top-left corner
    static constexpr double FONT_SIZE = 25;
    static constexpr double HEADER_GAP = 5;  // between an entry's header and its text
    static constexpr double ENTRY_GAP = 20;  // after each entry

    explicit KzRollAnnountView(std::weak_ptr<KzChatController> owner);

    // One pass (see above). The owner runs the first right after adding the banner.
    void run_pass();

    std::weak_ptr<KzChatController> owner_;
    std::shared_ptr<KzClippingNode> strip_;
    std::shared_ptr<KzLayerColor> background_;
    std::shared_ptr<KzNode> row_;
    double width_ = 0;        // where each row starts: the screen width plus 20
    double pass_length_ = 0;  // L of the running pass
};
