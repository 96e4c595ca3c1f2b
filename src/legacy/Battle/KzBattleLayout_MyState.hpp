#pragma once
// A fixed HUD panel of the battle layout; the battle field and the roles fill its named
// children (see KzBattleRole's state_layout_). No behaviour of its own.
#include "src/legacy/Layout/UILayer.hpp"

class KzBattleLayout_MyState : public UILayer {
public:
    using UILayer::UILayer;
};
