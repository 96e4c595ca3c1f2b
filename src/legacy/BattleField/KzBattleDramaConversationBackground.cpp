/*
 * Scales the picture horizontally by parent width over own width, leaving the height alone.
 */
#include "src/legacy/BattleField/KzBattleDramaConversationBackground.hpp"

#include "src/legacy/Layout/UILayer.hpp"

void KzBattleDramaConversationBackground::validate_display() {
    auto parent = get_parent();
    if (!parent || width_ <= 0) return;
    set_scaleX(parent->get_width() / width_);
}
