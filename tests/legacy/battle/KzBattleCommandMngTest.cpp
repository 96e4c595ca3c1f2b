/*
 * Follows a command from packed text to the role operation it names, and checks the response time
 * samples taken on the way. pack joins object id, protocol number and arguments with '&'; push
 * parses that text, checks the role and the driver, and puts an entry on the timeline; a later
 * timeline update finds the role by id and runs the operation. Bad input is dropped at push or at
 * the update, in several cases with a log line that the tests match. A driver has to be set before
 * push, or nothing is scheduled.
 */
#include <gtest/gtest.h>

#include "BattleFixture.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Battle/KzBattleLocalDriver.hpp"
#include "src/legacy/Battle/KzBattleLocalSender.hpp"
#include "src/legacy/Battle/KzBattleResponseTracker.hpp"
#include "src/legacy/Battle/KzBattleServerSender.hpp"

namespace {

// Role 7 is the registered receiver that the packed texts address; other ids stand for objects
// nobody registered.
class BattleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.timeline.set_driver(std::make_shared<KzBattleLocalDriver>());
        role = ctx.add_role(7);
    }
    FakeContext ctx;
    std::shared_ptr<FakeRole> role;
};

TEST_F(BattleCommandTest, PackedTextsRoundTripToTheRoleOperation) {
    struct Case {
        std::string call;
        std::vector<std::string> args;
        std::string text;
    };
    const Case cases[] = {
        {"move_start", {"3", "45"}, "7&4097&3&45"},
        {"move_change", {"8", KzBattleCommandMng::arg(-22.5)}, "7&4098&8&-22.5"},
        {"move_end", {}, "7&4099"},
        {"move_by", {"10", "-4"}, "7&4100&10&-4"},
        {"move_to", {"120", "80"}, "7&4101&120&80"},
        {"jump", {}, "7&4102"},
        {"turn_face", {"-1"}, "7&4104&-1"},
        {"launch_skill", {"310 12"}, "7&4105&310 12"},
        {"launch_skill", {"310", ""}, "7&4105&310&"},  // empty fields stay
        {"normal_attack", {}, "7&4112"},
        {"update_hp", {"50"}, "7&12288&50"},
    };
    for (const auto& c : cases) {
        // The same role serves all cases, so calls left from the previous one would spoil the
        // comparison.
        role->ran.clear();
        const std::string text = ctx.commands.pack(7, c.call, c.args);
        EXPECT_EQ(text, c.text);
        ctx.commands.push(0, 0, text);
        ctx.timeline.update(20);
        // FakeRole logs a call as its name followed by a space and each argument. The empty last
        // field of launch_skill thus shows as a trailing space, and losing that field on the way
        // would fail the test.
        std::string expected = c.call;
        for (const auto& a : c.args) expected += " " + a;
        EXPECT_EQ(role->ran, (std::vector<std::string>{expected})) << c.text;
    }
}

// Whole numbers are written without a decimal point, and fractions with enough digits that
// std::stod returns exactly the same double.
TEST_F(BattleCommandTest, NumberArgumentsHaveOneTextThatReadsBack) {
    EXPECT_EQ(KzBattleCommandMng::arg(45), "45");
    EXPECT_EQ(KzBattleCommandMng::arg(-1), "-1");
    const double angle = 33.33333333333333;
    EXPECT_EQ(std::stod(KzBattleCommandMng::arg(angle)), angle);
}

TEST_F(BattleCommandTest, MalformedCommandsAreDroppedWithAnErrorLine) {
    // The protocol number must be a plain decimal that is known and fits its type. 0x1010 equals
    // 4112, the number of normal_attack, yet the hexadecimal form is refused, as are a trailing
    // letter and a minus sign.
    const char* texts[] = {
        "7&77", "7", "", "7&", "7&0x1010", "7&4112x", "7&-4112", "&&&", "7&99999999999999999999"};
    for (const char* text : texts) {
        engine::LogCapture log;
        ctx.commands.push(0, 0, text);
        EXPECT_TRUE(
            log.contains("[ERR][KzBattleCommandMng] Unknow protocol(command=" + std::string(text) + ")."))
            << text;
    }
    ctx.timeline.update(20);
    EXPECT_TRUE(role->ran.empty());
    EXPECT_TRUE(ctx.timeline.get_commands().empty());
}

// pack reports the unknown name but still returns a string, and push turns that string away, so a
// caller that ignores the first error schedules nothing.
TEST_F(BattleCommandTest, UnknownCallNamePacksATextThatPushRefuses) {
    engine::LogCapture log;
    const std::string text = ctx.commands.pack(7, "fly", {"1"});
    EXPECT_TRUE(log.contains("[KzBattleCommandMng] The protocol 'fly' not defined."));
    ctx.commands.push(0, 0, text);
    EXPECT_TRUE(log.contains("Unknow protocol"));
    EXPECT_TRUE(ctx.timeline.get_commands().empty());
}

// An update_hp for an absent object is dropped without a line, while a jump is reported. An id
// that is not a number is reported in the same way, printed as it was received.
TEST_F(BattleCommandTest, UnregisteredObjectTracesExceptForDamage) {
    engine::LogCapture log;
    ctx.commands.push(0, 0, "8&12288&50");
    EXPECT_TRUE(log.lines().empty());
    ctx.commands.push(0, 0, "8&4102");
    EXPECT_TRUE(log.contains("No object is registered(oid=8, command=8&4102)."));
    ctx.commands.push(0, 0, "x&4102");
    EXPECT_TRUE(log.contains("No object is registered(oid=x, command=x&4102)."));
    EXPECT_TRUE(ctx.timeline.get_commands().empty());
}

TEST_F(BattleCommandTest, DeadRoleAndMissingDriverDropSilently) {
    role->state = KzBattleRoleRef::STATE_DEAD;
    ctx.commands.push(0, 0, "7&4099");
    EXPECT_TRUE(ctx.timeline.get_commands().empty());
    // The role is alive again, so the second drop can only come from the missing driver.
    role->state = 0;
    ctx.timeline.set_driver(nullptr);
    ctx.commands.push(0, 0, "7&4099");
    EXPECT_TRUE(ctx.timeline.get_commands().empty());
}

TEST_F(BattleCommandTest, RegistrationKeepsTheFirstRoleOfAnObjectId) {
    engine::LogCapture log;
    auto second = std::make_shared<FakeRole>(7);
    ctx.commands.register_role(second);
    EXPECT_TRUE(log.contains("The oid 7 is already registered with another object."));
    EXPECT_EQ(ctx.commands.find(7), role);
    ctx.commands.unregister_role(second);  // the impostor cannot unregister the first
    EXPECT_EQ(ctx.commands.find(7), role);

    // A role without an object id is reported both when it registers and when it unregisters.
    ctx.commands.register_role(std::make_shared<FakeRole>(std::nullopt));
    EXPECT_TRUE(log.contains("No 'oid' in the registered object."));
    ctx.commands.unregister_role(std::make_shared<FakeRole>(std::nullopt));
    EXPECT_TRUE(log.contains("There is no 'oid' in the unregistered object."));

    ctx.commands.unregister_role(role);
    EXPECT_EQ(ctx.commands.find(7), nullptr);
}

// The timeline entry carries the object id, and the role is looked up when the entry falls due.
// The line names the operation, jump, because the text was already decoded at push.
TEST_F(BattleCommandTest, RoleThatLeavesBeforeItsCommandIsDueIsNotCalled) {
    ctx.commands.push(0, 0, "7&4102");
    ctx.commands.unregister_role(role);
    engine::LogCapture log;
    ctx.timeline.update(20);
    EXPECT_TRUE(role->ran.empty());
    EXPECT_TRUE(log.contains("[ERR][KzBattleTimeline] No object is registered(oid=7, command=jump)."));
}

// A sample that is still below the average after multiplying by 1.1 discards the history: 80 gives
// 88 and restarts, 91 gives 100.1 and joins the others.
TEST(KzBattleResponseTracker, AveragesAndRestartsOnAFastSample) {
    KzBattleResponseTracker t(10);
    for (double v : {100.0, 100.0, 100.0}) t.push(v);
    EXPECT_EQ(t.get_average(), 100);
    t.push(80);  // 88 < 100: fresh start
    EXPECT_EQ(t.get_average(), 80);
    t.push(120);
    EXPECT_EQ(t.get_average(), 100);
    t.push(91);                      // 100.1 is not below 100: averaged
    EXPECT_EQ(t.get_average(), 97);  // ceil(291 / 3)

    KzBattleResponseTracker ring(3);
    // Rising samples cause no restart, so only the capacity of 3 removes values: 30, 40 and 50
    // remain.
    for (double v : {10.0, 20.0, 30.0, 40.0, 50.0}) ring.push(v);
    EXPECT_EQ(ring.values_.size(), 3u);
    EXPECT_EQ(ring.get_average(), 40);  // the last three
}

TEST_F(BattleCommandTest, LocalSenderPushesAndOwnCommandsFeedZeroSamples) {
    // Membership in ctx.locals marks the role as the client's own, which is why its move_start
    // adds a response sample.
    ctx.locals.insert(role.get());
    KzBattleLocalSender sender(&ctx);
    EXPECT_EQ(sender.name_, "local_sender");
    sender.send(7, "move_start", {"1", "-1"});
    sender.send(7, "update_hp", {"5"});  // damage never feeds the tracker
    EXPECT_EQ(ctx.net_response_time, 0);
    EXPECT_EQ(ctx.commands.response_tracker_.values_.size(), 1u);
    ctx.timeline.update(20);
    EXPECT_EQ(role->ran, (std::vector<std::string>{"move_start 1 -1", "update_hp 5"}));

    KzBattleServerSender server(&ctx);
    EXPECT_EQ(server.name_, "server_sender");
    // The update above emptied the timeline, so an entry here could only come from this send. The
    // server sender schedules nothing locally.
    server.send(7, "jump");
    EXPECT_TRUE(ctx.timeline.get_commands().empty());
}

}  // namespace
