/*
 * Gives the control a sprite node and the shared scale style; a record without a texture leaves
 * the sprite's picture unset.
 */
#include "src/legacy/Layout/UIButton.hpp"

#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Layout/UIControlStyle.hpp"

UIButton::UIButton(UIRecord data) : UIControl(std::move(data)) {
    auto sprite = engine::Sprite::create();
    core_ = sprite;
    style_ = UIControlStyle::Scale();
    set_display_for_sprite(sprite.get(), UIRecordRead::text(record(), "texture").value_or(""));
}
