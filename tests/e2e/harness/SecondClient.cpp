/*
 * Forks the test program to run a second client, then collects its verdict from the exit status
 * and its message from a file. The hash functions let both processes compare battles: each state
 * is folded into one number, and the numbers travel as a text file.
 */
#include "tests/e2e/harness/SecondClient.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "src/legacy/Battle/KzBattleRole.hpp"
#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Model/KzAttackerModel.hpp"
#include "tests/e2e/harness/GameClient.hpp"

namespace e2e {

pid_t startSecondClient(const std::filesystem::path& result,
                        const std::function<::testing::AssertionResult(GameClient&)>& play) {
    const pid_t child = ::fork();
    // The parent leaves here with the child's id, or -1 when the fork failed.
    if (child != 0) return child;
    int status = 1;
    {
        GameClient client;
        const auto r = play(client);
        std::ofstream(result) << (r ? "ok" : r.message());
        status = r ? 0 : 1;
    }
    // _Exit skips the exit handlers and static destructors copied from the parent; the block above
    // has already destroyed the client and flushed the file.
    std::_Exit(status);
}

::testing::AssertionResult secondClientResult(pid_t child, const std::filesystem::path& result) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal fails too, perhaps with an empty message.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    std::ifstream in(result);
    std::stringstream said;
    said << in.rdbuf();
    return ::testing::AssertionFailure() << "the second client: " << said.str();
}

uint64_t fightersHash(const KzBattleField& field) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const auto& r : field.roles_) {
        mix(static_cast<uint64_t>(r->get_oid().value_or(0)));
        // The exact bits are hashed, so even the smallest rounding difference shows.
        for (double v : {r->get_x(), r->get_z(), r->get_model()->get_hp()}) mix(std::bit_cast<uint64_t>(v));
        mix(static_cast<uint64_t>(r->get_state()));
    }
    return h;
}

void writeHashes(const std::filesystem::path& file, const std::map<long long, uint64_t>& hashes) {
    std::ofstream out(file);
    for (const auto& [key, h] : hashes) out << key << ' ' << h << '\n';
}

std::map<long long, uint64_t> readHashes(const std::filesystem::path& file) {
    std::map<long long, uint64_t> out;
    // A missing file gives an empty map.
    std::ifstream in(file);
    long long key = 0;
    uint64_t h = 0;
    while (in >> key >> h) out[key] = h;
    return out;
}

}  // namespace e2e
