#pragma once
// What the forge's three pages share: made with the slot (1 when none), on the main partner;
// update(partner, slot, force) does nothing while hidden, else first sets the forge window's
// promote icons from the page's own rule, and rebuilds only when forced or when the partner or
// slot changed; set_visible_ex shows or hides the page with its touch and its buttons.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Stove/KzStoveController.hpp"

class KzButton;
class KzSprite;

// The field a forge guide flag names (the tutorial writes the flag when the forge or its
// engraving unlocks); nothing when the flag is unset.
std::optional<std::string> stove_guide_field(const nlohmann::json& flag);
// The screen point of a guide's target.
LegacyPoint stove_guide_point(const KzNode& target);

class KzStovePage : public KzLayer {
public:
    void update(std::optional<int> partner_id = std::nullopt, std::optional<int> slot = std::nullopt,
                bool force = false);
    void set_visible_ex(bool flag);
    void close_clear() {}

    int partner_id_ = 0;
    int equip_index_ = 1;

protected:
    explicit KzStovePage(std::optional<int> slot);
    // Plays the frames prefix1 .. prefix<last> (up to the first missing one) once on the
    // sprite, `delay` seconds each, then removes it.
    static void play_once(const std::shared_ptr<KzSprite>& sprite, const std::string& prefix, int last,
                          double delay);
    // The page's per-button rule for the promote icons.
    virtual KzStoveController::ButtonFlags promote_flags(const KzStoveController& controller) const = 0;
    virtual void rebuild() = 0;
    // The page's buttons, which carry their own touch layers.
    virtual std::vector<std::shared_ptr<KzButton>> buttons() const = 0;
};
