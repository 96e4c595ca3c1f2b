#pragma once
// The small hp and MP panel a role writes to: the own panel, the panel of the enemy hit
// last, a team-mate's panel (handed over by the battle field). Every part is optional.
#include <memory>

class KzNode;
class UILabel;
class UIProgressTimer;

struct KzBattleStatePanel {
    std::shared_ptr<KzNode> panel;  // shown and hidden as a whole
    std::shared_ptr<UIProgressTimer> hp;
    std::shared_ptr<UILabel> hp_txt;
    std::shared_ptr<UILabel> name;
    std::shared_ptr<UIProgressTimer> mp;
    std::shared_ptr<UILabel> mp_txt;
};
