/*
 * Creates the sprite before applying the record's texture, because set_content casts core_ to a
 * Sprite without checking.
 */
#include "src/legacy/Layout/UIImage.hpp"

#include "platform/engine/nodes/Sprite.hpp"

UIImage::UIImage(UIRecord data) : UIControl(std::move(data)) {
    core_ = engine::Sprite::create();
    set_content(UIRecordRead::text(record(), "texture").value_or(""));
}

void UIImage::set_content(const std::string& frame_name) {
    set_display_for_sprite(static_cast<engine::Sprite*>(core_.get()), frame_name);
}
