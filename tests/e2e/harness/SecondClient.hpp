#pragma once
// What the two-client lockstep tests share: a second real client in a process of its own (the
// game layer runs once per process, so it is a forked copy of the test program, started before
// any client of this process boots), and the fighters' state hash each client writes to a file
// for the other side to compare.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>

class KzBattleField;

namespace e2e {

class GameClient;

// Runs `play` with a fresh client in a forked process, which reports through its exit status
// and the file `result` and never returns into the test program.
pid_t startSecondClient(const std::filesystem::path& result,
                        const std::function<::testing::AssertionResult(GameClient&)>& play);
// Waits for the second client's end: success, or what it said went wrong.
::testing::AssertionResult secondClientResult(pid_t child, const std::filesystem::path& result);

// x, z, hit points and state of every fighter, in the field's order.
uint64_t fightersHash(const KzBattleField& field);
// One "key hash" line per entry, and back.
void writeHashes(const std::filesystem::path& file, const std::map<long long, uint64_t>& hashes);
std::map<long long, uint64_t> readHashes(const std::filesystem::path& file);

}  // namespace e2e
