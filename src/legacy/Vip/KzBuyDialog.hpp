#pragma once
// What the two purchase dialogs share: a framed box in the middle of the screen that takes
// every touch, one line of text pieces side by side, the button "购买" (it closes the box,
// then buys) and a close button. Closing only removes the box and calls the close callback
// when one is set; the map's players and the tutorial are left as they are.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzLabelTTF;

class KzBuyDialog : public KzLayer {
public:
    struct Piece {
        std::string text;
        bool large = false;      // the numbers
        bool highlight = false;  // the numbers and the currency
    };

    void close();
    void set_close_callback(std::function<void()> callback) { close_callback_ = std::move(callback); }

    // The line's labels, left to right.
    std::vector<std::shared_ptr<KzLabelTTF>> line_;
    std::shared_ptr<KzButton> buy_btn_, close_btn_;

protected:
    // Builds the box; `buy` runs after the box closed. The buttons' nodes are named
    // <node_prefix>_buy and <node_prefix>_close.
    void build(const std::string& node_prefix, const std::vector<Piece>& pieces, std::function<void()> buy);

private:
    std::function<void()> close_callback_;
};
