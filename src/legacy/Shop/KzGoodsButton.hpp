#pragma once
// A goods cell of the shops: the item's icon at the left, its name (wrapped) and the count one
// purchase gives ("×" and the count). Before a record is set the labels read "名字" and
// "数量". Like every sprite button it handles no touch itself: the list that holds it calls
// do_callback for a tap on it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Misc/KzButton.hpp"

class KzGoodsButton : public KzSpriteButton {
public:
    KzGoodsButton(const std::string& frame_type, const std::string& pic, std::function<void()> callback = {},
                  std::optional<std::string> caption = std::nullopt);

    void set_itemVo(const KzItemVoPtr& record);
    const KzItemVoPtr& get_itemVo() const { return itemVo_; }

    KzItemVoPtr itemVo_;
    std::shared_ptr<KzSprite> item_;
    std::shared_ptr<KzLabelTTF> name_label_, level_label_;
};
