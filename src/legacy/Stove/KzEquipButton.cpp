/*
 * An equipment row on a sprite button: a square with the item's picture on the left, name and
 * strengthen level beside it, and an upgrade badge in the corner. The constructor makes the
 * lasting parts, set_itemVo() fills them for an item and set_promote() switches the badge.
 */
#include "src/legacy/Stove/KzEquipButton.hpp"

#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

KzEquipButton::KzEquipButton(std::function<void()> callback)
    : KzSpriteButton("plist", "frameui_item_bg", std::move(callback)) {
    // Empty handlers, so a call by either name changes nothing on this button.
    set_method("set_selected", [](KzEventDispatcher*, const KzArgs&) {});
    set_method("set_unselected", [](KzEventDispatcher*, const KzArgs&) {});
    const auto size = get_content_size().value_or(LegacySize{64, 64});
    auto square = std::make_shared<KzSprite>();
    square->set_sprite_from_frame_name("frameui_square_bg");
    // The height serves for both coordinates: the square fills the left end, and the texts start 8
    // units past it.
    square->set_position(size.height / 2, size.height / 2);
    add_child(square);
    name_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 21.0);
    name_label_->set_anchor_point(0, 0.5);
    name_label_->set_position(size.height + 8, size.height * 0.68);
    add_child(name_label_, 5);
    level_label_ = std::make_shared<KzLabelTTF>(std::string(" "), "Arial", 19.0);
    level_label_->set_anchor_point(0, 0.5);
    level_label_->set_position(size.height + 8, size.height * 0.3);
    add_child(level_label_, 5);
    promote_sprite_ = std::make_shared<KzSprite>();
    promote_sprite_->set_sprite_from_frame_name("frameui_upgrade_icon");
    promote_sprite_->set_scale(0.4);
    promote_sprite_->set_position(size.width - 16, size.height - 16);
    promote_sprite_->set_visible(false);
    add_child(promote_sprite_, 6);
}

void KzEquipButton::set_itemVo(const KzItemVoPtr& item) {
    itemVo_ = item;
    if (picture_) picture_->remove_from_parent();
    picture_.reset();
    // A null item ends here, with the old picture already gone.
    if (!item) return;
    // An item without a table row gets the frame 0.png and a blank name.
    const auto* row = propItem().get(item->id_);
    const auto size = get_content_size().value_or(LegacySize{64, 64});
    picture_ = std::make_shared<KzSprite>();
    picture_->set_sprite_from_frame_name(std::to_string(row ? row->ResId : 0) + ".png");
    picture_->set_scale(0.8);
    picture_->set_position(size.height / 2, size.height / 2);
    add_child(picture_, 2);
    name_label_->set_string(row ? row->Name : std::string(" "));
    level_label_->set_string(std::to_string(item->strengthen_level_.value_or(0)) + "级");
}

void KzEquipButton::set_promote(bool flag) {
    promote_sprite_->set_visible(flag);
}
