/*
 * Lays out a goods cell from the button's own size and refills it for each record. The constructor
 * makes both labels once, to the right of a square as wide as the cell is high. set_itemVo puts a
 * new icon into that square and rewrites the labels.
 */
#include "src/legacy/Shop/KzGoodsButton.hpp"

#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"

namespace {
constexpr double kIconSide = 64;
}

KzGoodsButton::KzGoodsButton(const std::string& frame_type, const std::string& pic,
                             std::function<void()> callback, std::optional<std::string> caption)
    : KzSpriteButton(frame_type, pic, std::move(callback), std::move(caption)) {
    // With the fallback size of 200 by 80, the text starts at 84 and is 200 - 84 - 6 = 110 wide.
    const auto size = get_content_size().value_or(LegacySize{200, 80});
    const double text_x = size.height + 4, text_width = size.width - text_x - 6;
    name_label_ = std::make_shared<KzLabelTTF>(std::string("名字"), "Arial", 18.0,
                                               LegacySize{text_width, size.height * 0.5}, 0, 1);
    name_label_->set_anchor_point(0, 0.5);
    name_label_->set_position(text_x, size.height * 0.66);
    add_child(name_label_, 5);
    level_label_ = std::make_shared<KzLabelTTF>(std::string("数量"), "Arial", 17.0);
    level_label_->set_anchor_point(0, 0.5);
    level_label_->set_position(text_x, size.height * 0.26);
    add_child(level_label_, 5);
}

void KzGoodsButton::set_itemVo(const KzItemVoPtr& record) {
    itemVo_ = record;
    // The old icon must leave the cell first, or icons would pile up. A null record stops after
    // this, and the labels keep their last text.
    if (item_) item_->remove_from_parent();
    item_.reset();
    if (!record) return;
    // An id without a row still fills the cell, with frame 0.png and a blank name.
    const auto* row = propItem().get(record->id_);
    const auto size = get_content_size().value_or(LegacySize{200, 80});
    item_ = std::make_shared<KzSprite>();
    item_->set_sprite_from_frame_name(std::to_string(row ? row->ResId : 0) + ".png");
    const auto icon = item_->get_content_size().value_or(LegacySize{kIconSide, kIconSide});
    // Scales the longer side to 0.8 of the cell height: a 64 icon in an 80 high cell gets 64 / 64
    // = 1. The inner 1.0 prevents division by zero for an empty picture.
    const double fit = size.height * 0.8 / std::max(1.0, std::max(icon.width, icon.height));
    item_->set_scale(fit);
    item_->set_position(size.height / 2, size.height / 2);
    add_child(item_, 2);
    name_label_->set_string(row ? row->Name : std::string(" "));
    level_label_->set_string("×" + std::to_string(record->item_num_));
}
