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

    // An empty list with the room of a list given back (a command parsed at every hit
    // allocates nothing for its fields once lists have come back).
    static std::vector<std::string> take_args() {
        auto& spare = spare_args();
        if (spare.empty()) return {};
        std::vector<std::string> args = std::move(spare.back());
        spare.pop_back();
        return args;
    }
    // The list of a command that has run, kept for the next one parsed.
    static void give_back_args(std::vector<std::string>&& args) {
        args.clear();
        auto& spare = spare_args();
        if (args.capacity() > 0 && spare.size() < kSpareArgs) spare.push_back(std::move(args));
    }

    // The call name followed by the arguments, joined by single blanks (log lines).
    std::string describe() const {
        std::string out = call_name;
        for (const auto& a : args) out += " " + a;
        return out;
    }

private:
    static constexpr size_t kSpareArgs = 64;
    // Never freed: a battle may end while the program's statics go.
    static std::vector<std::vector<std::string>>& spare_args() {
        static auto* spare = new std::vector<std::vector<std::string>>();
        return *spare;
    }
};

struct KzBattleTimelineEntry {
    double delay = 0;  // milliseconds until due; may be fractional or negative
    KzBattleCommand command;
};
