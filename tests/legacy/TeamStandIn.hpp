#pragma once
// Puts the own character into a team of the session's team controller (made when the session
// has none): `members` members led by `leader_id` (the own player id when the own character
// leads). leave_test_team() leaves it again.
#include <cstdint>
#include <memory>

#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Team/KzTeamController.hpp"

inline void join_test_team(int members, uint32_t leader_id) {
    if (!kz_team_controller()) KzSession::make_members({KzTeamController::MEMBER});
    auto team = std::make_unique<KzTeamRecord>();
    team->leader_id_ = leader_id;
    for (int i = 0; i < members; ++i) team->member_list_.push_back(std::make_shared<KzPlayerModel>());
    kz_team_controller()->my_team_ = std::move(team);
}

inline void leave_test_team() {
    if (auto team = kz_team_controller()) team->my_team_.reset();
}
