/*
 * Answers whether a system is open by finding its row and testing it against the player's level
 * and highest finished main quest, both read afresh on each call. The free function reduces this
 * to a plain yes or no for windows.
 */
#include "src/legacy/NewGuide/KzOpenController.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/prop_open.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {
const utility::Trace log_open("[KzOpenController]");
}  // namespace

std::optional<bool> KzOpenController::check_open(int64_t sys) const {
    const auto* row = propOpen().get(sys);
    if (!row) {
        log_open("check_open, there is not this system, system:" + std::to_string(sys));
        return std::nullopt;
    }
    auto players = KzSession::get<KzPlayerMng>("KzPlayerMng");
    const auto& own = players ? players->get_player_owner_model() : nullptr;
    // Without a player model, or with a field unset, the number is 0, so a row that needs level 10
    // answers false rather than nothing.
    const int64_t level = own ? own->level_.value_or(0) : 0;
    const int64_t finished = own ? own->max_finish_main_task_id_.value_or(0) : 0;
    return row->is_open(level, finished);
}

bool kz_check_open(int64_t sys) {
    auto open = KzSession::get<KzOpenController>(KzOpenController::MEMBER);
    // A missing member and a missing row both become false.
    return open && open->check_open(sys).value_or(false);
}

namespace {
const bool filed = [] {
    KzSession::file_member<KzOpenController>(KzOpenController::MEMBER);
    return true;
}();
}  // namespace

static KzModuleRegistrar registrar("legacy.NewGuide.KzOpenController", [] { return std::any{}; });
