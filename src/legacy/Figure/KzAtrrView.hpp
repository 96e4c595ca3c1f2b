#pragma once
// The attribute page of the character sheet: ten attributes of one partner in two panels,
// "攻击类" above and "防御类" below, two to a row, laid out one attribute a frame. A value the
// record lacks shows 0; CRITICAL_ATK carries "%". While open the page follows the partner's
// attribute changes of those ten codes.
//
// The page stands in the window with its lower-left corner at the right panel's.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"

class KzLabelTTF;
class KzPlayerModel;

class KzAtrrView : public KzLayer {
public:
    // Display order: positions 1 to 5 attack, 6 to 10 defence.
    static const std::array<uint16_t, 10>& ATTR_INDEX();
    // The text a value label shows for the code.
    static std::string value_text(uint16_t code, std::optional<int> value);

    explicit KzAtrrView(int partner_id);
    ~KzAtrrView() override;

    // Lays the page out for that partner; nothing when it is the partner shown.
    void config_attr(std::optional<int> partner_id);
    void attr_dispacher(int partner_id, uint16_t code, int value);
    void stop_layout();

    std::optional<int> partner_id_;
    std::map<uint16_t, std::shared_ptr<KzLabelTTF>> value_labels_;
    std::unique_ptr<KzLoadDelay> load_delay_;

protected:
    // Another player's page: the record itself, laid out at once from the next frame.
    explicit KzAtrrView(std::shared_ptr<KzPlayerModel> record);
    void lay_out();
    // The layout run: one attribute a frame.
    KzLoadDelay::Body layout_body(KzLoadDelay& loader);

    std::shared_ptr<KzPlayerModel> record_;
};
