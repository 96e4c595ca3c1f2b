#pragma once
// A forge button: one equipment slot of the main partner in the forge's column, with the
// item's picture, name and strengthen level and a promote icon for waiting work. It gives no
// touch feedback of its own (the forge's selection frame marks the chosen one); its owner
// finds it by position and calls do_callback.
#include <memory>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Misc/KzButton.hpp"

class KzEquipButton : public KzSpriteButton {
public:
    explicit KzEquipButton(std::function<void()> callback);

    void set_itemVo(const KzItemVoPtr& item);
    const KzItemVoPtr& get_itemVo() const { return itemVo_; }
    void set_promote(bool flag);

    KzItemVoPtr itemVo_;
    std::shared_ptr<KzSprite> picture_;
    std::shared_ptr<KzLabelTTF> name_label_, level_label_;
    std::shared_ptr<KzSprite> promote_sprite_;
};
