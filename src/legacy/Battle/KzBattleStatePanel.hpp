#pragma once
// The small hp and MP panel a role writes to: the own panel, the panel of the enemy hit
// last, a team-mate's panel (handed over by the battle field). Every part is optional.
#include <memory>

#include "src/legacy/Layout/UILabel.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"

struct KzBattleStatePanel {
    std::shared_ptr<UIControl> panel;  // shown and hidden as a whole
    std::shared_ptr<UIProgressTimer> hp;
    std::shared_ptr<UILabel> hp_txt;
    std::shared_ptr<UILabel> name;
    std::shared_ptr<UIProgressTimer> mp;
    std::shared_ptr<UILabel> mp_txt;

    // The parts of a panel control of the battle layout, by their names; nullptr for none.
    static std::shared_ptr<KzBattleStatePanel> of(const std::shared_ptr<UIControl>& control) {
        if (!control) return nullptr;
        auto p = std::make_shared<KzBattleStatePanel>();
        p->panel = control;
        p->hp = control->field_as<UIProgressTimer>("hp");
        p->hp_txt = control->field_as<UILabel>("hp_txt");
        p->name = control->field_as<UILabel>("name");
        p->mp = control->field_as<UIProgressTimer>("mp");
        p->mp_txt = control->field_as<UILabel>("mp_txt");
        return p;
    }
};
