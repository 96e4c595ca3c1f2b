// The game-server connection's handler table fed packets of every type it routes, the way
// the connection delivers them, to the members of a logged-in session. Input: a run of
// packets, each a type (two bytes, big-endian; a type the table does not route stands for
// the next one it does), a body length (two bytes, modulo 512) and the body; a frame of the
// game passes after every fourth.
//
// Each input starts a fresh session (the login's members made anew) and ends it as a logout
// does, so an input that faults faults again on its own. Checked: no crash, no sanitizer report, no exception out
// of a handler; a packet a handler found malformed is reported, not applied.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/init.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Network/KzNetHandler.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

engine::TestDriver* driver = nullptr;

// Every packet type of the table, in a fixed order (connection events are not packets).
const std::vector<int>& routedTypes() {
    static const std::vector<int> types = [] {
        std::vector<int> out;
        for (const auto& [type, handler] : g_func_map())
            if (type >= 0 && type <= 0xFFFF) out.push_back(type);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kzfuzz::silenceLog();
    kzfuzz::resetWritableFolder();
    driver = new engine::TestDriver();
    driver->director().getView().setFrameSize(1136, 640);
    // The start the launcher makes (the framework's modules), then the game layer's boot.
    entry::init();
    LegacyCompat::load();
    legacy_main();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto& types = routedTypes();
    kzfuzz::check(!types.empty(), "the handler table routes no packet type");
    create_session();
    kzfuzz::Input input(data, size);
    for (int n = 0; !input.empty() && n < 400; ++n) {
        // The type as on the wire; a type the table does not route stands for the next one
        // it does, so an input names its packets by their real types.
        const int wire = static_cast<int>(input.below(0x10000));
        const auto routed = std::lower_bound(types.begin(), types.end(), wire);
        const int type = routed == types.end() ? types.front() : *routed;
        const auto body = input.bytes(input.below(512));
        auto packet = std::make_shared<korin::Packet>(static_cast<uint16_t>(type),
                                                      std::vector<uint8_t>(body.begin(), body.end()));
        engine::log("[fuzz] " + std::string(protocol::name(type)) + ", " + std::to_string(body.size()) +
                    " bytes");
        g_socket()->message_handler(packet, type);
        if (n % 4 == 3) driver->step();
    }
    driver->step();
    // The session ends as a logout ends it, so that an input frees what it made: the fuzzer
    // then takes an input that keeps more memory than it frees for a leak worth a full leak
    // scan, and an input that leaks nothing costs no scan. The audio engine's record of calls
    // (read by tests) would grow by every sound.
    destroy_session();
    driver->step();
    engine::AudioEngine::instance().clearCalls();
    return 0;
}
