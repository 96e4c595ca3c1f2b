/*
 * Keeps the partner and slot a forge page shows and decides when the page has to be rebuilt. The
 * constructor only stores the two values and does not build, because rebuild() is still pure
 * virtual at that point; a derived page calls update() itself once its nodes exist. Later updates
 * end in rebuild() when they are forced, name no partner or slot, or bring a new one.
 */
#include "src/legacy/Stove/KzStovePage.hpp"

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Stove/KzStoveView.hpp"

std::optional<std::string> stove_guide_field(const nlohmann::json& flag) {
    if (!flag.is_string() || flag.get<std::string>().empty()) return std::nullopt;
    return flag.get<std::string>();
}

LegacyPoint stove_guide_point(const KzNode& target) {
    return target.convert_to_world_space({0, 0}).value_or(target.get_point_position());
}

KzStovePage::KzStovePage(std::optional<int> slot) {
    auto main = kz_main_partner();
    partner_id_ = main ? main->get_partner_id().value_or(0) : 0;
    equip_index_ = slot.value_or(1);
    // The page claims no touch: its controls and the window beneath take them.
    register_touch_handler([](const std::string&, double, double, int) { return false; }, TOUCH_LAYER_VIEW);
}

// A hidden page returns before storing anything, so it keeps its old partner and slot and the
// comparison still finds the difference once the page is shown again.
void KzStovePage::update(std::optional<int> partner_id, std::optional<int> slot, bool force) {
    if (!get_is_visible().value_or(true)) return;
    if (auto controller = kz_stove_controller())
        if (controller->stove_view_) controller->stove_view_->refresh_can_promote(promote_flags(*controller));
    // A call without a partner always rebuilds.
    if (!force && partner_id && slot && *partner_id == partner_id_ && *slot == equip_index_) return;
    if (partner_id) partner_id_ = *partner_id;
    if (slot) equip_index_ = *slot;
    rebuild();
}

void KzStovePage::set_visible_ex(bool flag) {
    set_visible(flag);
    set_enable_touch(flag);
    for (const auto& b : buttons())
        if (b) b->set_visible(flag);
}

void KzStovePage::play_once(const std::shared_ptr<KzSprite>& sprite, const std::string& prefix, int last,
                            double delay) {
    if (!sprite) return;
    auto frames = KzUtil::numbered_frames(prefix, last);
    // The callback holds the sprite weakly, so a sprite replaced and released before the animation
    // ends is left alone.
    std::weak_ptr<KzSprite> weak = sprite;
    auto remove = engine::CallFunction::create([weak] {
        if (auto s = weak.lock(); s && !s->is_removed()) s->remove_from_parent();
    });
    // Without frames there is nothing to animate, but the sprite still has to go, so the removal
    // runs alone.
    if (frames.empty()) {
        sprite->run_action(remove);
        return;
    }
    auto animation = engine::Animation::createWithSpriteFrames(frames, delay);
    sprite->run_action(engine::Sequence::create({engine::Animate::create(animation), remove}));
}
