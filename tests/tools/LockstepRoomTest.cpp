#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "tests/tools/TestClient.hpp"
#include "tools/gameserver/LockstepRoom.hpp"
#include "tools/gameserver/PacketServer.hpp"

namespace {

using tools::LockstepRoom;
using namespace std::chrono_literals;
using Clock = LockstepRoom::Clock;

// A drive as the client's field reads it.
struct Drive {
    uint32_t step = 0;
    std::vector<std::pair<uint32_t, std::string>> commands;
};

std::optional<Drive> readDrive(const korin::Packet& packet, uint16_t type = ST_BATTLE_DRIVE) {
    if (packet.getType() != type) return std::nullopt;
    korin::Packet copy(packet.getType(), packet.body());
    korin::PacketReader in(copy);
    Drive d;
    d.step = in.readUint();
    const uint32_t n = in.readCount(korin::PacketReader::kUint + korin::PacketReader::kString);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t ms = in.readUint();
        d.commands.emplace_back(ms, in.readString());
    }
    if (in.isBad() || in.remaining() != 0) return std::nullopt;
    return d;
}

std::vector<uint32_t> readUints(const korin::Packet& packet) {
    korin::Packet copy(packet.getType(), packet.body());
    korin::PacketReader in(copy);
    std::vector<uint32_t> out;
    while (in.remaining() >= 4) out.push_back(in.readUint());
    return out;
}

// Two fake links: what the room sent each fighter, in order.
class LockstepRoomTest : public ::testing::Test {
protected:
    static constexpr LockstepRoom::Fighter kA = 11, kB = 22;

    LockstepRoom makeRoom(LockstepRoom::Wire wire = LockstepRoom::Wire::game()) {
        return LockstepRoom({kA, kB}, [this](LockstepRoom::Fighter f, const korin::Packet& p) { sent[f].push_back(p); },
                            wire, [this] { return seeds.at(seedsDrawn++); });
    }
    std::vector<Drive> drivesOf(LockstepRoom::Fighter f) const {
        std::vector<Drive> out;
        if (!sent.count(f)) return out;
        for (const auto& p : sent.at(f))
            if (auto d = readDrive(p)) out.push_back(*d);
        return out;
    }
    size_t countOf(LockstepRoom::Fighter f, uint16_t type) const {
        size_t n = 0;
        if (sent.count(f))
            for (const auto& p : sent.at(f)) n += p.getType() == type;
        return n;
    }

    std::map<LockstepRoom::Fighter, std::vector<korin::Packet>> sent;
    std::vector<uint32_t> seeds{1234, 98765, 5};
    size_t seedsDrawn = 0;
    const Clock::time_point t0 = Clock::now();
};

// Nothing moves until both fighters are ready; then both get step 0 with one seed, and drive t
// leaves t x 100 ms after the start, late calls catching up one step at a time.
TEST_F(LockstepRoomTest, ARoundStartsWhenEveryFighterIsReadyAndDrivesOnTheStepClock) {
    LockstepRoom room = makeRoom();
    EXPECT_FALSE(room.ready(99, t0)) << "a stranger's ready";
    EXPECT_TRUE(room.ready(kA, t0));
    EXPECT_TRUE(room.ready(kA, t0)) << "a repeated ready changes nothing";
    room.pump(t0 + 1s);
    EXPECT_FALSE(room.running());
    EXPECT_TRUE(sent.empty()) << "no answer before the second fighter is ready";

    const auto start = t0 + 5ms;
    room.ready(kB, start);
    ASSERT_TRUE(room.running());
    for (auto f : {kA, kB}) {
        ASSERT_EQ(sent[f].size(), 1u);
        EXPECT_EQ(sent[f][0].getType(), ST_BATTLE_READY);
        EXPECT_EQ(readUints(sent[f][0]), (std::vector<uint32_t>{0, 1234})) << "step 0, then the seed";
    }

    struct Pump {
        std::chrono::milliseconds at;
        uint32_t lastStep;
    };
    for (const Pump& p : {Pump{0ms, 0}, Pump{99ms, 0}, Pump{100ms, 1}, Pump{150ms, 1}, Pump{420ms, 4}, Pump{500ms, 5}}) {
        room.pump(start + p.at);
        const auto drives = drivesOf(kA);
        ASSERT_EQ(drives.size(), p.lastStep) << "at " << p.at.count() << " ms";
        for (size_t i = 0; i < drives.size(); ++i) EXPECT_EQ(drives[i].step, i + 1) << "steps count up from 1";
    }
    EXPECT_EQ(countOf(kB, ST_BATTLE_DRIVE), 5u) << "both fighters get every drive";
}

// Every command goes to every fighter in the next drive, with its sender's millisecond count,
// in arrival order; a drive carries a command once. Commands outside a round or from a
// stranger go nowhere.
TEST_F(LockstepRoomTest, CommandsOfBothFightersComeBackToBothInTheNextDrive) {
    LockstepRoom room = makeRoom();
    EXPECT_FALSE(room.command(kA, "early", 1)) << "before the round";
    room.ready(kA, t0);
    room.ready(kB, t0);
    EXPECT_TRUE(room.command(kA, "a:move", 700));
    EXPECT_TRUE(room.command(kB, "b:skill", 40));
    EXPECT_FALSE(room.command(99, "stranger", 3));
    EXPECT_FALSE(room.command(kA, "", 3)) << "an empty command";
    room.pump(t0 + 100ms);
    EXPECT_TRUE(room.command(kB, "b:hit", 41));
    room.pump(t0 + 300ms);

    for (auto f : {kA, kB}) {
        const auto drives = drivesOf(f);
        ASSERT_EQ(drives.size(), 3u);
        EXPECT_EQ(drives[0].commands,
                  (std::vector<std::pair<uint32_t, std::string>>{{700, "a:move"}, {40, "b:skill"}}));
        EXPECT_EQ(drives[1].commands, (std::vector<std::pair<uint32_t, std::string>>{{41, "b:hit"}}));
        EXPECT_TRUE(drives[2].commands.empty());
    }
}

// A dungeon's next room: a fighter that reached it waits while the drives go on for the other;
// once both wait, a new round starts from step 0 with a new seed, and commands left from the
// old round are not carried into it.
TEST_F(LockstepRoomTest, ReadyDuringARoundStartsTheNextRoundOnceEveryFighterWaits) {
    LockstepRoom room = makeRoom();
    room.ready(kA, t0);
    room.ready(kB, t0);
    room.pump(t0 + 200ms);
    room.ready(kA, t0 + 210ms);
    room.pump(t0 + 300ms);
    EXPECT_EQ(drivesOf(kB).size(), 3u) << "the drives go on for the fighter still in the old room";
    EXPECT_EQ(countOf(kA, ST_BATTLE_READY), 1u);

    room.command(kB, "late", 9);
    const auto second = t0 + 333ms;
    room.ready(kB, second);
    EXPECT_EQ(room.rounds(), 2);
    for (auto f : {kA, kB}) {
        ASSERT_EQ(countOf(f, ST_BATTLE_READY), 2u);
        EXPECT_EQ(readUints(sent[f].back()), (std::vector<uint32_t>{0, 98765}));
    }
    room.pump(second + 100ms);
    const auto drives = drivesOf(kA);
    ASSERT_EQ(drives.size(), 4u);
    EXPECT_EQ(drives.back().step, 1u) << "the new round counts from 1 again";
    EXPECT_TRUE(drives.back().commands.empty()) << "the old round's command is dropped";
}

// A fighter leaving: while the other waits, its round starts for the one left; during a round
// the other plays on; once both left, nothing more is sent.
TEST_F(LockstepRoomTest, AFighterLeavingIsOutAndTheOtherPlaysOn) {
    {
        LockstepRoom room = makeRoom();
        room.ready(kA, t0);
        room.leave(kB, t0 + 50ms);
        EXPECT_FALSE(room.has(kB));
        EXPECT_TRUE(room.running()) << "the round waited only for the one who left";
        EXPECT_EQ(countOf(kA, ST_BATTLE_READY), 1u);
        EXPECT_EQ(countOf(kB, ST_BATTLE_READY), 0u);
    }
    sent.clear();
    seedsDrawn = 0;
    {
        LockstepRoom room = makeRoom();
        room.ready(kA, t0);
        room.ready(kB, t0);
        room.pump(t0 + 100ms);
        room.leave(kA, t0 + 120ms);
        EXPECT_FALSE(room.command(kA, "gone", 1));
        room.pump(t0 + 300ms);
        EXPECT_EQ(drivesOf(kA).size(), 1u) << "nothing after leaving";
        EXPECT_EQ(drivesOf(kB).size(), 3u);
        room.leave(kA, t0 + 301ms);  // again: nothing
        room.leave(kB, t0 + 310ms);
        EXPECT_TRUE(room.empty());
        EXPECT_FALSE(room.running());
        room.pump(t0 + 2s);
        EXPECT_EQ(drivesOf(kB).size(), 3u);
    }
}

// The PvP centre's wire: its own message types, and the ready answer without a seed.
TEST_F(LockstepRoomTest, TheCentreWireAnswersWithItsOwnMessages) {
    LockstepRoom room = makeRoom(LockstepRoom::Wire::center());
    room.ready(kA, t0);
    room.ready(kB, t0);
    room.command(kA, "x", 5);
    room.pump(t0 + 100ms);
    ASSERT_EQ(sent[kB].size(), 2u);
    EXPECT_EQ(sent[kB][0].getType(), WTC_PVP_READY);
    EXPECT_EQ(readUints(sent[kB][0]), (std::vector<uint32_t>{0}));
    const auto drive = readDrive(sent[kB][1], WTC_DRIVE);
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->step, 1u);
    EXPECT_EQ(drive->commands.size(), 1u);
}

// A command above the length, or past a fighter's share of one step, is refused and logged;
// the share is per fighter and comes back with the next drive.
TEST_F(LockstepRoomTest, OverlongCommandsAndCommandsPastTheStepsShareAreRefused) {
    LockstepRoom room = makeRoom();
    std::vector<std::string> logged;
    room.setLog([&](const std::string& line) { logged.push_back(line); });
    room.ready(kA, t0);
    room.ready(kB, t0);
    struct Case {
        LockstepRoom::Fighter from;
        size_t bytes;
        bool taken;
    } const cases[] = {
        {kA, LockstepRoom::kMaxCommandBytes, true},
        {kA, LockstepRoom::kMaxCommandBytes + 1, false},
        {kA, 60000, false},
    };
    for (const Case& c : cases) EXPECT_EQ(room.command(c.from, std::string(c.bytes, 'x'), 1), c.taken) << c.bytes;
    for (size_t i = 1; i < LockstepRoom::kMaxCommandsPerStep; ++i) EXPECT_TRUE(room.command(kA, "a", 2)) << i;
    EXPECT_FALSE(room.command(kA, "one too many", 3));
    EXPECT_TRUE(room.command(kB, "b", 4)) << "the other fighter's share is its own";
    EXPECT_EQ(logged.size(), 3u);
    room.pump(t0 + 100ms);
    EXPECT_TRUE(room.command(kA, "next step", 5));
    room.pump(t0 + 200ms);

    const auto drives = drivesOf(kB);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].commands.size(), LockstepRoom::kMaxCommandsPerStep + 1);
    EXPECT_EQ(drives[1].commands, (std::vector<std::pair<uint32_t, std::string>>{{5, "next step"}}));
}

// However many fighters fill a step, every drive fits one frame: what does not fit goes out in
// the next drive, and the step numbers run on without a gap.
TEST_F(LockstepRoomTest, AFullStepSpillsIntoTheNextDriveAndNoStepIsSkipped) {
    std::vector<LockstepRoom::Fighter> many;
    for (LockstepRoom::Fighter f = 1; f <= 80; ++f) many.push_back(f);
    std::vector<korin::Packet> got;  // what fighter 1 was sent
    LockstepRoom room(many, [&](LockstepRoom::Fighter f, const korin::Packet& p) {
        if (f == 1) got.push_back(p);
    });
    for (auto f : many) room.ready(f, t0);
    const std::string big(LockstepRoom::kMaxCommandBytes, 'c');
    size_t given = 0;
    for (auto f : many)
        for (size_t i = 0; i < LockstepRoom::kMaxCommandsPerStep; ++i) given += room.command(f, big, 7);
    ASSERT_GT(given * big.size(), korin::kMaxFrameBytes) << "more than one frame's worth";
    room.pump(t0 + 500ms);

    size_t delivered = 0;
    uint32_t step = 0;
    for (const auto& p : got) {
        std::vector<uint8_t> frame;
        ASSERT_TRUE(p.encodeTo(frame)) << "a drive too big for a frame";
        auto d = readDrive(p);
        if (!d) continue;
        EXPECT_EQ(d->step, ++step);
        delivered += d->commands.size();
    }
    EXPECT_EQ(step, 5u);
    EXPECT_EQ(delivered, given);
}

// The room on a real server, as the game server and the centre use it: two clients over TCP,
// the links as fighters, the serving loop's idle hook as the clock, a closed link out.
TEST(LockstepRoomOnLinks, TwoClientsGetOneSeedAndEachOthersCommands) {
    tools::PacketServer server("lockstep");
    std::optional<LockstepRoom> room;
    int closed = 0;
    auto sendTo = [&server](LockstepRoom::Fighter f, const korin::Packet& p) {
        if (auto* link = server.findLink(static_cast<int>(f))) link->send(p);
    };
    server.on(PT_BATTLE_READY, [&](tools::Link& link, korin::Packet&) {
        if (!room) room.emplace(std::vector<LockstepRoom::Fighter>{1, 2}, sendTo);
        room->ready(link.id(), Clock::now());
    });
    server.on(PT_BATTLE_CMD, [&](tools::Link& link, korin::Packet& p) {
        korin::PacketReader in(p);
        const std::string text = in.readString();
        in.readUint();
        const uint32_t ms = in.readUint();
        if (!in.isBad() && room) room->command(link.id(), text, ms);
    });
    server.onIdle([&] {
        if (room) room->pump(Clock::now());
    });
    server.onLinkClosed([&](int id) {
        ++closed;
        if (room) room->leave(id, Clock::now());
    });
    const int port = server.listen(0);
    ASSERT_GT(port, 0);
    server.startThread();

    std::optional<kztest::TestClient> a(std::in_place, port);
    kztest::TestClient b(port);
    ASSERT_TRUE(a->connected() && b.connected());
    a->send(PT_BATTLE_READY);
    b.send(PT_BATTLE_READY);
    auto readyA = a->receive(), readyB = b.receive();
    ASSERT_TRUE(readyA && readyB);
    ASSERT_EQ(readyA->getType(), ST_BATTLE_READY);
    EXPECT_EQ(readUints(*readyA), readUints(*readyB)) << "one seed for both";

    a->send(PT_BATTLE_CMD, {tools::Field::str("a:attack"), tools::Field::u32(0), tools::Field::u32(77)});
    auto seen = [](kztest::TestClient& c) {
        for (int i = 0; i < 50; ++i) {
            auto p = c.receive();
            if (!p) return false;
            auto d = readDrive(*p);
            if (d && !d->commands.empty())
                return d->commands == std::vector<std::pair<uint32_t, std::string>>{{77, "a:attack"}};
        }
        return false;
    };
    EXPECT_TRUE(seen(*a)) << "the sender gets its own command back";
    EXPECT_TRUE(seen(b));

    // The first client goes; the one left still gets drives, step after step.
    a.reset();
    uint32_t last = 0;
    for (int i = 0; i < 5; ++i) {
        auto p = b.receive();
        ASSERT_TRUE(p) << "drive " << i << " after the other left";
        auto d = readDrive(*p);
        ASSERT_TRUE(d);
        EXPECT_GT(d->step, last);
        last = d->step;
    }
    server.stop();
    EXPECT_GE(closed, 1);
    EXPECT_FALSE(room->has(1)) << "the closed link is out of the room";
}

}  // namespace
