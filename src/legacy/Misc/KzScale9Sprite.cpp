/*
 * Builds a nine-slice engine node from a cached frame and its stretching rectangle, and passes
 * opacity on to it.
 */
#include "src/legacy/Misc/KzScale9Sprite.hpp"

#include "platform/engine/nodes/NineSliceSprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzScale9Sprite::KzScale9Sprite(const std::string& frame_name, const LegacyRect& cap_rect) {
    auto frame = kz_sprite_frame(frame_name);
    if (!frame) return;
    core_ = engine::NineSliceSprite::createWithSpriteFrame(
        frame, engine::Rect(cap_rect.x, cap_rect.y, cap_rect.width, cap_rect.height));
}

// Without an engine node the call does nothing; otherwise the value is clamped to 0..255 first.
void KzScale9Sprite::set_opacity(double opacity) {
    if (core_) core_->setOpacity(kz_opacity_byte(opacity));
}

static KzModuleRegistrar registrar("legacy.Misc.KzScale9Sprite", [] { return std::any{}; });
