#pragma once
// A test's script for one link of a stand-in server: steps run in order; an expect step waits
// for the next packet from the client, send and drop steps act as soon as they are reached.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/native/Packet.hpp"
#include "tools/gameserver/Field.hpp"

namespace tools {

class Script {
public:
    struct Step {
        enum class Kind { Expect, Send, Drop };
        Kind kind;
        uint16_t type = 0;
        std::vector<Field> fields;  // Expect: exactly these, nothing after them
        korin::Packet packet;       // Send
    };

    // The next packet from the client is of this type and holds exactly these fields.
    Script& expect(uint16_t type, std::vector<Field> fields = {});
    Script& send(uint16_t type, const std::vector<Field>& fields = {});
    // A packet built by the test (layouts with counts and repeated records).
    Script& send(korin::Packet packet);
    // Closes the link (what the client sees as a dropped connection).
    Script& drop();

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

// Where a script stands.
struct ScriptResult {
    bool attached = false;  // a link has taken the script
    bool finished = false;  // every step ran
    std::vector<std::string> failures;

    bool ok() const { return finished && failures.empty(); }
};

}  // namespace tools
