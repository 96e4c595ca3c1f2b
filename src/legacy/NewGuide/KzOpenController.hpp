#pragma once
// The test of whether a system (a SYS_ id of the unlock table propOpen) is open at all, for
// the feature windows: a "level" row is open at or above its level, a "quest" row once the
// highest finished main quest reaches its value. A per-login member of the session; no state.
#include <cstdint>
#include <optional>

class KzOpenController {
public:
    static constexpr const char* MEMBER = "KzOpenController";

    // True or false; nothing, with one log line, for an id without a row (callers treat it as
    // closed).
    std::optional<bool> check_open(int64_t sys) const;
};

// KzSession.KzOpenController's answer; false when the session has no such member or no answer.
bool kz_check_open(int64_t sys);
