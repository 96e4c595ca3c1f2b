/*
 * Shows the picture of the table row whose id the constructor receives; the record it holds serves
 * only the tips.
 */
#include "src/legacy/Destiny/KzDestiny.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Tips/KzDestinyTips.hpp"

namespace {
const utility::Trace log_orb("[KzDestiny]");
}

KzDestiny::KzDestiny(KzDestinyVoPtr record, int64_t id) : destinyVo_(std::move(record)) {
    // An id without a row falls back to the frame "0.png".
    const auto* row = propDestiny().get(id);
    set_sprite_from_frame_name(std::to_string(row ? row->ResID : 0) + ".png");
}

// Replaces the record alone; the picture stays.
void KzDestiny::set_vo(KzDestinyVoPtr record) {
    destinyVo_ = std::move(record);
}

std::shared_ptr<KzDestinyTips> KzDestiny::show_tips() {
    log_orb("show_tips " + std::to_string(destinyVo_ ? destinyVo_->id_ : 0));
    // Without a record no tips open and the caller gets null.
    if (!destinyVo_) return nullptr;
    const LegacyPoint at = convert_to_world_space({0, 0}).value_or(LegacyPoint{});
    return KzDestinyTips::open(destinyVo_->orb(), at);
}

namespace {
const KzModuleRegistrar reg("legacy.Destiny.KzDestiny", [] { return std::any{}; });
}  // namespace
