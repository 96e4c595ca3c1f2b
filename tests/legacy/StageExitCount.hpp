#pragma once
// Stands in for the scene controller's stage exit that the top layer's result alerts ask for,
// counting the requests: `StageExitCount exits; KzUpcall<KzStageExit>::Scoped in(&exits);`.
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"

class StageExitCount final : public KzStageExit {
public:
    void send_exit_stage() override { ++count; }
    int count = 0;
};
