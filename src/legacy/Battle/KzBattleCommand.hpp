#pragma once
// A parsed battle command and its timeline entry.
//
// The role is named by object id and is looked up again when the entry runs, so an entry
// never holds a role that has left the battle.
#include <cstdint>
#include <string>
#include <vector>

struct KzBattleCommand {
    std::string call_name;          // also the name of the role operation that runs it
    int64_t oid = 0;                // the role's object id
    std::vector<std::string> args;  // argument texts, in order

    // The call name followed by the arguments, joined by single blanks (log lines).
    std::string describe() const {
        std::string out = call_name;
        for (const auto& a : args) out += " " + a;
        return out;
    }
};

struct KzBattleTimelineEntry {
    double delay = 0;  // milliseconds until due; may be fractional or negative
    KzBattleCommand command;
};
