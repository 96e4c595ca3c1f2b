// The game server program in world mode, as a process on a data folder of its own: one test per
// exchange of the login road and the world entry, the switches of its control file, its state
// surviving a SIGKILL, and malformed or unknown requests refused while it stays up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/native/Md5.hpp"
#include "platform/native/Packet.hpp"
#include "platform/native/PacketReader.hpp"
#include "platform/native/Settings.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Common/KzAttrCode.hpp"
#include "src/legacy/Count/define_count_ctrl.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_banquet.hpp"
#include "src/legacy/Data/prop_brother.hpp"
#include "src/legacy/Data/prop_buy_gold.hpp"
#include "src/legacy/Data/prop_daily_task.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_destiny_prac.hpp"
#include "src/legacy/Data/prop_gold_peach.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_protect.hpp"
#include "src/legacy/Data/prop_report.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/Data/prop_skill.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/DayReward/KzDRBanquetDefine.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Guild/define_guild.hpp"
#include "src/legacy/Mail/KzMailModel.hpp"
#include "src/legacy/Qujing/KzQujingDefine.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "tests/tools/ChildProcess.hpp"
#include "tests/tools/TestClient.hpp"
#include "tests/tools/WorldSeed.hpp"
#include "tools/gameserver/world/Content.hpp"
#include "tools/gameserver/world/Destiny.hpp"
#include "tools/gameserver/world/Items.hpp"
#include "tools/gameserver/world/Stages.hpp"
#include "tools/gameserver/world/Store.hpp"
#include "tools/gameserver/world/Values.hpp"
#include "tools/gameserver/world/Walk.hpp"
#include "tools/gameserver/world/World.hpp"
#include "tools/gameserver/world/handlers/WorldEntry.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kztest::TestClient;
using tools::Field;

// The path is put together when the program starts, from the macro KZ_BINARY_DIR, which the build
// has to define as a string. The fixture prints it when the server does not start, so a wrong or
// missing build of the server shows up as a path to look at.
const std::string kGameServer = std::string(KZ_BINARY_DIR) + "/tools/gameserver/kzgameserver";

// The town a new role enters and its entry tile, as the world map and scene record give them.
constexpr int kFirstTown = 101;

// The game server on a data folder that lives as long as this object; the program can be
// stopped and started again on the same folder.
class WorldProgram {
public:
    // The folder name joins the process id and a running number: the third object in process 4711
    // gets kz_world_4711_2. Test processes running side by side, and several objects in one
    // process, therefore work on separate databases. The constructor does not create the folder;
    // it is there once the server or a WorldSeed has worked on it.
    WorldProgram() {
        static std::atomic<int> n{0};
        data_ = fs::temp_directory_path() /
                ("kz_world_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        // Process ids are reused, so a folder left behind by a test that crashed could carry the
        // same name. Its database would bring old accounts and roles into this test, which is why
        // the name is cleared before use.
        fs::remove_all(data_);
    }
    ~WorldProgram() {
        // The process object is dropped before the folder is deleted. In the other order the
        // folder would disappear while the program object that works on it still exists.
        child_.reset();
        fs::remove_all(data_);
    }

    const fs::path& data() const { return data_; }

    // Starts the program; false (with the reason in the test log) when it did not report its ports.
    bool start() {
        // Port 0 leaves the choice of ports to the program, which reports them on its output, so
        // tests running at once need no agreed numbers. On a second start the new process is
        // created before the assignment drops the old process object; a test that restarts must
        // therefore have seen the old program end first, as the SIGKILL test does with waitExit().
        child_ = std::make_unique<kztest::ChildProcess>(
            kGameServer, std::vector<std::string>{"--port", "0", "--data", data_.string()});
        if (!child_->started()) return false;
        // The wait covers the whole start of the program, up to its first line of output. Ten
        // seconds without a line count as a failed start, which start() answers with false instead
        // of blocking the test run.
        const auto ports = child_->readLine(10s);
        if (!ports) return false;
        // A failed extraction stores 0, so a line that does not begin with a number leaves game at
        // 0, and one with a single number leaves center at 0. Either way the check below answers
        // false, even on a restart where the members still held the ports of the run before.
        std::istringstream(*ports) >> game >> center;
        return game > 0 && center > 0;
    }
    void signal(int sig) { child_->sendSignal(sig); }
    // The value is a raw wait status and no exit code: the SIGKILL test hands it to WIFSIGNALED.
    // An empty optional means that the program was still running after five seconds.
    std::optional<int> waitExit() { return child_->waitExit(5s); }
    // A wait of zero only polls. The answer is false as well before start() has made a process, so
    // the pointer is tested first.
    bool running() { return child_ && !child_->waitExit(0ms); }

    // Replaces the control file the way a test should: written beside it, then renamed over it.
    void control(const std::string& json) {
        // The new text goes under another name in the same folder because a rename within one file
        // system replaces the target in one step. A server looking at control.json at any moment
        // finds the old text or the whole new one, not half of it.
        const fs::path tmp = data_ / "control.json.new";
        // The stream is a temporary that ends with this statement, which flushes and closes the
        // file. The rename below therefore moves a complete file; with a named stream still open,
        // the last bytes could be missing.
        std::ofstream(tmp) << json;
        fs::rename(tmp, data_ / "control.json");
    }

    // Both ports are 0 until start() has read them, and they are read anew at each start. A client
    // made before a restart still belongs to the old port, so tests connect again through
    // connect() afterwards.
    int game = 0;
    int center = 0;

private:
    fs::path data_;
    std::unique_ptr<kztest::ChildProcess> child_;
};

// One entry of ST_LOGIN_QUEST_ROLE, filled by readRoles() in the order id, account, name, level,
// job. The id is signed here, while ST_ENTER_SCENE gives the same role as an unsigned playerId,
// hence the casts wherever the two are compared.
struct RoleRow {
    int32_t id = 0;
    std::string account, name;
    int32_t level = 0, job = 0;
};

// ST_ENTER_SCENE read in the order the client reads it (the fields this test looks at kept).
struct EnterScene {
    int32_t objid = 0, scene = 0, x = 0, y = 0;
    uint32_t playerId = 0;
    std::string name, account;
    int level = 0, sex = 0, job = 0;
    int32_t exp = 0, limitExp = 0;
    uint32_t maxLevel = 0, openTime = 0;
    // The start value -1 sets a record that was not read apart from the two real flags: 1 for a
    // role that has not joined the world yet, 0 for one that has.
    int newCreate = -1;
};

// A received packet with its reader.
class Answer {
public:
    explicit Answer(korin::Packet packet) : packet_(std::move(packet)), in_(packet_) {}
    uint16_t getType() const { return packet_.getType(); }
    uint32_t readUint() { return in_.readUint(); }
    int32_t readInt() { return in_.readInt(); }
    uint16_t readUshort() { return in_.readUshort(); }
    uint8_t readUbyte() { return in_.readUbyte(); }
    std::string readString() { return in_.readString(); }
    bool isBad() const { return in_.isBad(); }
    std::size_t remaining() const { return in_.remaining(); }
    // The bytes of the whole packet, whatever the reader has consumed so far. The team tests use
    // it to compare the battle data of two clients in one step before a field of it is read.
    const std::vector<uint8_t>& body() const { return packet_.body(); }

private:
    // The packet must stay declared before the reader: members are initialised in this order, and
    // in_ is built from the member packet_, not from the constructor's parameter, whose contents
    // have been moved away by then.
    korin::Packet packet_;
    korin::PacketReader in_;
};

// The strict reader: the next packet of the link has to be of this type. Any other packet is
// consumed and lost, the failure is recorded and null comes back, so callers test the pointer
// before they read. The wait counts for one receive; passing over a reward offer can double it.
// Where other packets may come in between, the fixtures' nextOf() or after() is the one to use.
std::unique_ptr<Answer> expectNext(TestClient& c, uint16_t type, std::chrono::milliseconds wait = 2000ms) {
    auto p = c.receive(wait);
    // The join of a role of the cross-server level ends with today's reward offer; a test that
    // does not wait for it passes over it.
    if (p && p->getType() == ST_GET_PVP_DAYREWARD && type != ST_GET_PVP_DAYREWARD) p = c.receive(wait);
    if (!p) {
        ADD_FAILURE() << protocol::name(type) << " expected, nothing came";
        return nullptr;
    }
    if (p->getType() != type) {
        ADD_FAILURE() << protocol::name(type) << " expected, got " << protocol::name(p->getType());
        return nullptr;
    }
    return std::make_unique<Answer>(std::move(*p));
}

// The values a link hears up to the first packet of the type `last`: the own character's
// (ST_SET_NVAL), each partner's by partner id (ST_PARTNER_VAL) and each other object's by
// object id (ST_SET_VAL); the later value of a code stands.
struct Heard {
    // Keyed by attribute code, so a code sent twice keeps its last value. Tests that look up a
    // code with operator[] get 0 for one that was not sent, and use count() or size() where
    // absence itself matters.
    std::map<uint16_t, int32_t> own;
    std::map<uint32_t, std::map<uint16_t, int32_t>> partners, others;
    bool levelUp = false;  // ST_LEVEL_UP came
};
// Collects values from up to 60 packets and stops behind the first one of type `last`; whatever
// follows stays on the link for the next reader. The wait applies to each packet. When the link
// falls silent or the 60 are used up, the failure is recorded and the values heard so far are
// still returned.
Heard hearUntil(TestClient& c, uint16_t last, std::chrono::milliseconds wait = 2000ms) {
    Heard out;
    for (int i = 0; i < 60; ++i) {
        auto p = c.receive(wait);
        if (!p) break;
        // The type is copied out first, because the next statement moves the packet into the
        // reader and leaves p without its contents.
        const uint16_t type = p->getType();
        Answer a(std::move(*p));
        if (type == ST_SET_NVAL) {
            a.readUint();
            for (uint8_t n = a.readUbyte(); n > 0 && !a.isBad(); --n) {
                // The code is read in a statement of its own. In `own[readUshort()] = readInt()`
                // the right side of the assignment is evaluated first since C++17, so the value
                // would be taken from the bytes of the code. The same pattern is needed in the
                // other loops over (code, value) pairs.
                const uint16_t code = a.readUshort();
                out.own[code] = a.readInt();
            }
        } else if (type == ST_PARTNER_VAL || type == ST_SET_VAL) {
            const uint32_t id = a.readUint();
            const uint16_t code = a.readUshort();
            (type == ST_PARTNER_VAL ? out.partners : out.others)[id][code] = a.readInt();
        } else if (type == ST_LEVEL_UP) {
            out.levelUp = true;
        }
        // Checked after the packet has been taken apart, so that `last` may itself be one of the
        // value types and its values still count.
        if (type == last) return out;
    }
    ADD_FAILURE() << protocol::name(last) << " never came";
    return out;
}

std::vector<RoleRow> readRoles(Answer& p) {
    std::vector<RoleRow> out;
    // The count is signed: zero or less skips the loop and gives an empty list. A count larger
    // than the entries that follow is stopped by isBad() at the first field that is missing, and
    // the two checks at the end report the packet.
    const int32_t n = p.readInt();
    for (int32_t i = 0; i < n && !p.isBad(); ++i) {
        RoleRow r;
        r.id = p.readInt();
        r.account = p.readString();
        r.name = p.readString();
        r.level = p.readInt();
        r.job = p.readInt();
        out.push_back(r);
    }
    EXPECT_FALSE(p.isBad());
    EXPECT_EQ(p.remaining(), 0u);
    return out;
}

// Packets carry no field tags, so the position alone tells what a value is. Fields that no test
// looks at are still read with their exact width, or the ones behind them would be shifted. The
// two checks at the end catch a field added, removed or resized on the server.
EnterScene readEnterScene(Answer& p) {
    EnterScene e;
    e.objid = p.readInt();
    e.scene = p.readInt();
    e.x = p.readInt();
    e.y = p.readInt();
    e.playerId = p.readUint();
    e.name = p.readString();
    e.account = p.readString();
    e.level = p.readUbyte();
    for (int i = 0; i < 4; ++i) p.readInt();  // reputation, weapon, clothing, mount
    p.readUbyte();
    p.readUbyte();
    p.readUshort();
    e.sex = p.readUbyte();
    e.job = p.readUbyte();
    e.exp = p.readInt();
    e.limitExp = p.readInt();
    for (int i = 0; i < 8; ++i) p.readInt();  // gold .. GM level
    const uint32_t skills = p.readUint();
    // The comma operator evaluates its left side first, so one pass takes a pair of words in wire
    // order. The loop ends early on a bad reader, which keeps a wrong count from spinning through
    // four billion rounds.
    for (uint32_t i = 0; i < skills && !p.isBad(); ++i) p.readUint(), p.readUint();
    e.maxLevel = p.readUint();
    e.openTime = p.readUint();
    p.readUint();  // service timer
    p.readInt();
    p.readString();
    p.readInt();
    p.readInt();
    p.readUbyte();
    for (int i = 0; i < 13; ++i) p.readUint();  // magic count .. current stage
    // A second counted list of pairs, laid out like the skills above. An empty list still sends
    // its count of 0, which has to be consumed before the new-role flag can be read.
    const uint32_t buffs = p.readUint();
    for (uint32_t i = 0; i < buffs && !p.isBad(); ++i) p.readUint(), p.readUint();
    e.newCreate = p.readUbyte();
    EXPECT_FALSE(p.isBad()) << "ST_ENTER_SCENE shorter than its 51 fields";
    EXPECT_EQ(p.remaining(), 0u) << "bytes after the 51 fields of ST_ENTER_SCENE";
    return e;
}

// The base of the world tests. Each test gets a server process of its own on an empty data folder,
// so roles, counters and control files of one test cannot reach another. The helpers follow the
// client's way in: connect(), roleList() to put the link on an account, then create() or a role
// login, whose answers gameStart() reads.
class WorldServerTest : public ::testing::Test {
protected:
    // After a fatal failure here the test body is not run. A server that does not start is thus
    // reported once, with its path, and not as a string of refused connections. Fixtures that
    // override SetUp() call this one first.
    void SetUp() override { ASSERT_TRUE(server.start()) << kGameServer; }

    // A link that did not come up is recorded as a failure, but the object is returned all the
    // same, so callers can use it without a null check.
    std::unique_ptr<TestClient> connect() {
        auto c = std::make_unique<TestClient>(server.game);
        EXPECT_TRUE(c->connected());
        return c;
    }

    // More than a query: it ties the link to the account, which the server demands before it takes
    // a creation or a role login on that link. An empty list can mean an account without roles or
    // a missing answer; the second case has also recorded a failure through expectNext().
    std::vector<RoleRow> roleList(TestClient& c, const std::string& account) {
        c.send(PT_GET_PLAYERLIST, {Field::str(account), Field::str(""), Field::i8(0)});
        auto p = expectNext(c, ST_LOGIN_QUEST_ROLE);
        return p ? readRoles(*p) : std::vector<RoleRow>{};
    }

    // The game start that answers a role login or a creation; the character it describes.
    std::optional<EnterScene> gameStart(TestClient& c) {
        // The answers are read with the strict reader in the order the server sends them: start,
        // character, server info, counters, and the four daily states. A missing one ends the
        // reading with nullopt, leaving the later packets on the link. The character is kept
        // because tests take the id, tile and flags of the role from it.
        if (!expectNext(c, ST_GAMESTART)) return std::nullopt;
        auto enter = expectNext(c, ST_ENTER_SCENE);
        if (!enter) return std::nullopt;
        const EnterScene e = readEnterScene(*enter);
        auto info = expectNext(c, ST_GAMESERVER_INFO);
        if (!info) return std::nullopt;
        info->readString();
        EXPECT_EQ(info->readString(), "127.0.0.1");
        // The port must be the one the program printed at its start, so a client that follows this
        // packet reaches the centre of this very process and not one of a test running beside it.
        EXPECT_EQ(info->readUint(), static_cast<uint32_t>(server.center)) << "the PvP centre it runs";
        for (int i = 0; i < 5; ++i) info->readUint();
        info->readUbyte();
        info->readUbyte();
        EXPECT_FALSE(info->isBad());
        EXPECT_EQ(info->remaining(), 0u);
        if (!expectNext(c, ST_SEND_ALL_CNT_CTRL)) return std::nullopt;
        // The daily rewards' state: the two stages' cool-downs, the sign-in and the banquet.
        for (uint16_t t : {ST_MONEY_TREE_INFO, ST_XINMO_INFO, ST_REPORT_INFO, ST_BANQUET_INFO})
            if (!expectNext(c, t)) return std::nullopt;
        return e;
    }

    std::optional<EnterScene> create(TestClient& c, const std::string& account, const std::string& name,
                                     int job = 1, int sex = 1) {
        // The wire order is job, sex, name, account, unlike the parameters. The link has to have
        // asked for the same account's list before. A refused creation answers with another packet
        // type, so gameStart() records a failure and nullopt comes back; tests that expect a
        // refusal send the request themselves.
        c.send(PT_CREATE_PLAYER, {Field::i8(static_cast<int8_t>(job)), Field::i8(static_cast<int8_t>(sex)),
                                  Field::str(name), Field::str(account)});
        return gameStart(c);
    }

    // A hint refusal: the wait overlay goes and a text is shown.
    std::string expectHint(TestClient& c) {
        // Answers the hint's text, or an empty string when one of the two packets is missing. Both
        // are read strictly, so values or counters still waiting on the link make it fail; tests
        // drain the link first where such packets can be left over.
        if (!expectNext(c, ST_REMOVE_WAIT)) return "";
        auto hint = expectNext(c, SPT_HINT_TEXT);
        return hint ? hint->readString() : "";
    }

    // Still serving: a ping is answered.
    bool answersPing() {
        // A link of its own, so the answer tells about the server and not about a link the test
        // may have spoilt. It receives directly and returns false on silence without recording a
        // failure; the caller decides what that means.
        TestClient probe(server.game);
        probe.send(PT_PING);
        auto p = probe.receive();
        return p && p->getType() == SPT_PING;
    }

    // As a member of the base fixture the server outlives the clients of a test: locals go when
    // the body ends, and the clients that derived fixtures keep as members are destroyed before
    // the base.
    WorldProgram server;
};

TEST_F(WorldServerTest, AnswersThePingOfEachLink) {
    auto a = connect();
    auto b = connect();
    // The first link is asked a second time after the other one was served, to show that serving b
    // did not end or confuse a.
    for (TestClient* c : {a.get(), b.get(), a.get()}) {
        c->send(PT_PING);
        auto p = expectNext(*c, SPT_PING);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->remaining(), 0u);
    }
}

TEST_F(WorldServerTest, RoleListHoldsTheAccountsOwnRolesInCreationOrder) {
    auto c = connect();
    // The account is not registered beforehand: asking for its list is enough to use it, and the
    // first answer is an empty list rather than a refusal.
    EXPECT_TRUE(roleList(*c, "wukong").empty()) << "a new account has no role";
    ASSERT_TRUE(create(*c, "wukong", "悟空"));
    auto d = connect();
    roleList(*d, "bajie");
    ASSERT_TRUE(create(*d, "bajie", "八戒", 4, 1));
    auto e = connect();
    roleList(*e, "wukong");
    // The second role of wukong comes after a role of another account. The list must therefore
    // filter by account and still keep the order of creation; without the role in between, a list
    // that ignored the account would differ only by its length.
    ASSERT_TRUE(create(*e, "wukong", "行者", 2, 0));

    auto f = connect();
    const auto roles = roleList(*f, "wukong");
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles[0].name, "悟空");
    EXPECT_EQ(roles[0].account, "wukong");
    EXPECT_EQ(roles[0].level, 1);
    EXPECT_EQ(roles[0].job, 1);
    EXPECT_EQ(roles[1].name, "行者");
    EXPECT_EQ(roles[1].job, 2);
    EXPECT_LT(roles[0].id, roles[1].id);
}

TEST_F(WorldServerTest, ANewRoleStartsTheGameInTheFirstTownAsNewlyCreated) {
    auto c = connect();
    roleList(*c, "tang");
    const auto e = create(*c, "tang", "三藏", 3, 0);
    ASSERT_TRUE(e);
    // The expected tile is looked up in the client's own scene table, so moving the town's entry
    // in the data does not break the test, while a server that reads other data does.
    const auto& town = prop_scenes().get(kFirstTown);
    EXPECT_EQ(e->scene, kFirstTown);
    EXPECT_EQ(e->x, town.enter_pos.at(0).x);
    EXPECT_EQ(e->y, town.enter_pos.at(0).y);
    EXPECT_EQ(e->name, "三藏");
    EXPECT_EQ(e->account, "tang");
    EXPECT_EQ(e->job, 3);
    EXPECT_EQ(e->sex, 0);
    EXPECT_EQ(e->level, 1);
    EXPECT_EQ(e->newCreate, 1) << "the client plays the opening battle first";
    // A role just created has one number for both its object and its player id; the town tests
    // rely on this when they compare object ids with role ids.
    EXPECT_EQ(static_cast<uint32_t>(e->objid), e->playerId);
    EXPECT_GT(e->limitExp, 0);
    EXPECT_EQ(e->maxLevel, 200u);
    EXPECT_GT(e->openTime, 0u);
}

TEST_F(WorldServerTest, CreationIsRefusedForBadOrTakenNamesAndForeignAccounts) {
    {
        auto c = connect();
        roleList(*c, "first");
        // This role belongs to the account "first" and its link closes with the block. The cases
        // below run on "second", so the taken name is refused across accounts, not just within
        // one.
        ASSERT_TRUE(create(*c, "first", "紫霞"));
    }
    // One refused creation. Apart from the property named in `what`, the fields are meant to be
    // acceptable, so that the refusal can be put down to that property.
    struct Case {
        const char* what;
        bool listFirst;  // the link asked for its role list before
        int job, sex;
        std::string name, account;
    };
    // The limit on a name counts bytes: sixteen letters are refused, and so are six Chinese
    // characters at three bytes each, 18 in all, while five of them, 15 bytes, pass at the end.
    // Some names are split into adjacent literals because a hex escape swallows the hex digits
    // behind it: "\x80b" would be one oversized escape, not the byte 80 and the letter b.
    const Case cases[] = {
        {"taken name", true, 2, 0, "紫霞", "second"},
        {"16 bytes", true, 1, 1, "abcdefghijklmnop", "second"},
        {"six Chinese characters", true, 1, 1, "一二三四五六", "second"},
        {"empty name", true, 1, 1, "", "second"},
        {"broken UTF-8", true, 1, 1, std::string("a\xE4\xB8", 3), "second"},
        {"control character", true, 1, 1, "a\nb", "second"},
        {"overlong NUL", true, 1, 1,
         "a\xC0\x80"
         "b",
         "second"},
        {"surrogate", true, 1, 1, "\xED\xA0\x80", "second"},
        {"past U+10FFFF", true, 1, 1, "\xF4\x90\x80\x80", "second"},
        {"C1 control", true, 1, 1,
         "a\xC2\x85"
         "b",
         "second"},
        {"blank", true, 1, 1, " \xE3\x80\x80", "second"},
        {"zero-width spaces", true, 1, 1, "\xE2\x80\x8B\xE2\x80\x8B", "second"},
        {"direction override", true, 1, 1,
         "\xE2\x80\xAE"
         "abc",
         "second"},
        {"class 0", true, 0, 1, "白龙", "second"},
        {"class 5", true, 5, 1, "白龙", "second"},
        {"sex 2", true, 1, 2, "白龙", "second"},
        {"another account than the link's", true, 1, 1, "白龙", "first"},
        {"no role list asked for", false, 1, 1, "白龙", "second"},
    };
    for (const Case& k : cases) {
        // A new link for each case keeps a refusal from influencing the next one, and lets one
        // case leave out the role list that the others ask for.
        auto c = connect();
        if (k.listFirst) roleList(*c, "second");
        c->send(PT_CREATE_PLAYER,
                {Field::i8(static_cast<int8_t>(k.job)), Field::i8(static_cast<int8_t>(k.sex)),
                 Field::str(k.name), Field::str(k.account)});
        // Received without expectNext() so that the failure message can name the case. The short
        // wait below then shows that the refusal is a single packet, without the hint pair that
        // other requests get.
        auto p = c->receive();
        ASSERT_TRUE(p) << k.what;
        EXPECT_EQ(p->getType(), SPT_CREATE_PLAYER_ERR) << k.what << ": " << protocol::name(p->getType());
        EXPECT_FALSE(c->receive(50ms)) << k.what << ": nothing follows the refusal";
    }
    auto c = connect();
    // One look at the stored list covers the cases aimed at this account: a creation that was
    // answered as refused but stored all the same would show up here as a role.
    EXPECT_TRUE(roleList(*c, "second").empty()) << "no refused creation left a role";
    // Fifteen bytes are a name.
    ASSERT_TRUE(create(*c, "second", "五个中文字"));
}

TEST_F(WorldServerTest, RoleLoginStartsTheGameWithThatRoleOnly) {
    auto c = connect();
    roleList(*c, "sha");
    // The link c stays open with the role in play while the test logs the same role in on another
    // link, which is what makes the closing below observable.
    const auto made = create(*c, "sha", "沙僧");
    ASSERT_TRUE(made);
    auto other = connect();
    roleList(*other, "niu");
    const auto foreign = create(*other, "niu", "牛魔王");
    ASSERT_TRUE(foreign);

    auto d = connect();
    const auto roles = roleList(*d, "sha");
    ASSERT_EQ(roles.size(), 1u);
    d->send(PT_LOGIN_ROLE, {Field::i32(roles[0].id), Field::str("sha")});
    const auto e = gameStart(*d);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->playerId, static_cast<uint32_t>(roles[0].id));
    EXPECT_EQ(e->name, "沙僧");
    // A role plays on one link at a time, and the latest login wins. The closing is checked after
    // the new link has its whole game start, so the new login is known to have worked.
    EXPECT_TRUE(c->closedByServer()) << "the link that played the role before is closed";

    struct Case {
        const char* what;
        int32_t id;
        std::string account;
    };
    // The third case is a valid pair of account and role, but on a link that asked for the list of
    // "sha". It shows that the server compares the account in the request with the one the link is
    // on, and does not just check that the role belongs to the account named.
    const Case refused[] = {
        {"another account's role", static_cast<int32_t>(foreign->playerId), "sha"},
        {"a role that does not exist", 999999, "sha"},
        {"an account the link did not log in with", static_cast<int32_t>(foreign->playerId), "niu"},
    };
    for (const Case& k : refused) {
        auto f = connect();
        roleList(*f, "sha");
        f->send(PT_LOGIN_ROLE, {Field::i32(k.id), Field::str(k.account)});
        EXPECT_FALSE(expectHint(*f).empty()) << k.what;
    }
}

TEST_F(WorldServerTest, DeletionNeedsTheRolesOwnRecordAndRemovesIt) {
    auto c = connect();
    roleList(*c, "gui");
    ASSERT_TRUE(create(*c, "gui", "白骨精", 2, 0));
    auto d = connect();
    auto roles = roleList(*d, "gui");
    ASSERT_EQ(roles.size(), 1u);
    const RoleRow r = roles[0];
    d->send(PT_DELETE_PLAYER, {Field::str("gui"), Field::i32(r.id), Field::i32(r.job), Field::str(r.name)});
    // The link c that created the role is still open, so the role counts as being in play
    // elsewhere. The test compares the text here, since any other refusal would pass unnoticed.
    EXPECT_EQ(expectHint(*d), "角色正在游戏中") << "the role plays on the link that made it";
    // Logged in here, the role plays on this link, which may then delete it.
    d->send(PT_LOGIN_ROLE, {Field::i32(r.id), Field::str("gui")});
    // This login takes the role over from c. From here on the refusals below can only come from a
    // field that does not match, no longer from the role being in use.
    ASSERT_TRUE(gameStart(*d));

    struct Case {
        const char* what;
        std::string account, name;
        int32_t id, job;
    };
    // Each case changes one field of the true record and keeps the others, so a server that
    // ignored that field would delete the role and fail the case. The id r.id + 1 is unused, as
    // this test makes one role before this point.
    const Case refused[] = {
        {"other name", "gui", "白骨", r.id, r.job},
        {"other class", "gui", r.name, r.id, r.job + 1},
        {"other id", "gui", r.name, r.id + 1, r.job},
        {"other account", "ren", r.name, r.id, r.job},
    };
    for (const Case& k : refused) {
        d->send(PT_DELETE_PLAYER,
                {Field::str(k.account), Field::i32(k.id), Field::i32(k.job), Field::str(k.name)});
        EXPECT_FALSE(expectHint(*d).empty()) << k.what;
    }
    d->send(PT_DELETE_PLAYER, {Field::str("gui"), Field::i32(r.id), Field::i32(r.job), Field::str(r.name)});
    auto done = expectNext(*d, SPT_DELETE_PLAYER);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->readInt(), r.id);
    EXPECT_EQ(done->readString(), "gui");
    // Checked on a new link, so the list comes from the stored state and not from what the
    // deleting link may still hold.
    auto e = connect();
    EXPECT_TRUE(roleList(*e, "gui").empty());
    // The name is free again.
    ASSERT_TRUE(create(*e, "gui", "白骨精"));
}

TEST_F(WorldServerTest, JoiningTheWorldGivesTheTownsStateAndEndsTheNewRole) {
    auto c = connect();
    roleList(*c, "zixia");
    const auto e = create(*c, "zixia", "紫霞仙子", 2, 0);
    ASSERT_TRUE(e);
    c->send(PT_JOIN_GAME);
    // The join is answered in a fixed order that the strict reader follows to the NPC list at the
    // end. The client's loading depends on such an order elsewhere too: the reconnection test gets
    // the same packets with this one last.
    ASSERT_TRUE(expectNext(*c, ST_JOIN_GAME_END));

    auto partners = expectNext(*c, ST_ALL_PARTNER_NVAL);
    ASSERT_TRUE(partners);
    ASSERT_EQ(partners->readUbyte(), 1);
    partners->readUint();
    // The main partner of a character carries the character's own player id. Later tests use this
    // to find the role's values among the partner values.
    EXPECT_EQ(partners->readUint(), e->playerId);
    EXPECT_EQ(partners->readString(), "紫霞仙子");
    partners->readUint();
    EXPECT_EQ(partners->readUint(), 2u) << "a character's combatant id is its job";
    EXPECT_EQ(partners->readUbyte(), 2);
    partners->readUbyte();
    partners->readUint();
    EXPECT_EQ(partners->readUbyte(), 1) << "the character is the main partner";
    // The number of pairs is a byte, and the pairs are passed over here; their contents are
    // checked in the growth tests through readPartnerEntry(), which has to follow the same layout.
    const int pairs = partners->readUbyte();
    for (int i = 0; i < pairs; ++i) partners->readUshort(), partners->readInt();
    EXPECT_EQ(partners->readUbyte(), 0);
    EXPECT_FALSE(partners->isBad());
    EXPECT_EQ(partners->remaining(), 0u);
    // The bag, then the character's equipment.
    ASSERT_TRUE(expectNext(*c, ST_ITEM_BAG));
    ASSERT_TRUE(expectNext(*c, ST_ITEM_BAG));

    auto values = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(values);
    values->readUint();
    const int n = values->readUbyte();
    // A map by code, so the test does not depend on the order in which the server lists its
    // values. A code left out would read as 0 and fail the comparison with level 1.
    std::map<uint16_t, int32_t> byCode;
    for (int i = 0; i < n; ++i) {
        const uint16_t code = values->readUshort();
        byCode[code] = values->readInt();
    }
    EXPECT_EQ(values->remaining(), 0u);
    EXPECT_EQ(byCode[KzAttrCode::LV], 1);
    // Both packets must agree on the experience that ends level 1: the limit sent with the
    // character and the value sent at the join. The client would otherwise change its bar on
    // joining.
    EXPECT_EQ(byCode[KzAttrCode::LEVEL_UP_EXP], e->limitExp);
    EXPECT_TRUE(expectNext(*c, ST_SKILL_GET_LIST)) << "the skills, unasked";

    // A new role has no activity gift to claim: no level, a 0 flag for each recharge row.
    auto gifts = expectNext(*c, ST_REWARD_INFO);
    ASSERT_TRUE(gifts);
    EXPECT_EQ(gifts->readString(), "");
    EXPECT_EQ(gifts->readString(), "0,0,0,0,0,0,0,0");
    // No VIP gift is pending for a new role.
    auto vip_gifts = expectNext(*c, ST_VIP_GIFT_INFO);
    ASSERT_TRUE(vip_gifts);
    EXPECT_EQ(vip_gifts->readString(), "");

    // A new role's quests: none finished, none under way, the first main quest to accept.
    auto quests = expectNext(*c, ST_QUEST_LIST);
    ASSERT_TRUE(quests);
    EXPECT_EQ(quests->readUbyte(), 0);
    EXPECT_EQ(quests->readUbyte(), 1);
    EXPECT_EQ(quests->readUint(), 1u);
    EXPECT_EQ(quests->readUbyte(), 0);
    EXPECT_EQ(quests->readUint(), 1u) << "the next main quest";
    EXPECT_EQ(quests->remaining(), 0u);

    auto npcs = expectNext(*c, ST_ALL_NPC);
    ASSERT_TRUE(npcs);
    const auto& town = prop_scenes().get(kFirstTown);
    const int count = npcs->readUbyte();
    // Compared before the loop, because the loop indexes the town's table with i. A server sending
    // more NPCs than the table holds would read past its end.
    ASSERT_EQ(count, static_cast<int>(town.npc.size()));
    std::set<std::pair<uint32_t, uint32_t>> tiles;
    for (int i = 0; i < count; ++i) {
        npcs->readUint();
        // The NPCs come in the order of the scene table, so the position in the list is enough to
        // tell which row an entry belongs to.
        EXPECT_EQ(npcs->readUint(), static_cast<uint32_t>(town.npc[static_cast<size_t>(i)].id));
        npcs->readString();
        npcs->readString();
        npcs->readUbyte();
        EXPECT_FALSE(npcs->readString().empty()) << "NPC " << i << " has its name";
        npcs->readString();
        npcs->readUbyte();
        npcs->readUbyte();
        const uint32_t x = npcs->readUint(), y = npcs->readUint();
        // Tiles are counted from 1 while the table is indexed from 0: an NPC at column 20 of row
        // 12 is tile[11][19]. The range is asserted first, so that a wrong position is printed
        // instead of being used as an index.
        ASSERT_TRUE(y >= 1 && y <= town.tile.size() && x >= 1 && x <= town.tile[y - 1].size())
            << x << "," << y;
        EXPECT_NE(town.tile[y - 1][x - 1], 1) << "NPC " << i << " stands on a closed tile";
        // insert() reports false for a pair that is already there, so the set finds two NPCs on
        // one tile without comparing them in pairs.
        EXPECT_TRUE(tiles.insert({x, y}).second) << "two NPCs on one tile";
    }
    EXPECT_EQ(npcs->remaining(), 0u);

    // The next login of the role enters the town at once.
    auto d = connect();
    const auto roles = roleList(*d, "zixia");
    d->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str("zixia")});
    const auto again = gameStart(*d);
    ASSERT_TRUE(again);
    // The flag was cleared by the join above, not by the creation: a role whose client drops
    // before joining would still be told to play the opening battle.
    EXPECT_EQ(again->newCreate, 0);
}

TEST_F(WorldServerTest, TheTownsNpcsAreAskedForAgainAndMovesAreKept) {
    auto c = connect();
    roleList(*c, "ma");
    const auto created = create(*c, "ma", "白龙马");
    ASSERT_TRUE(created);
    // Moves are requests of a joined role, so the join comes first, and its packets are read to
    // the end. The refusals below are read strictly and would otherwise run into them.
    c->send(PT_JOIN_GAME);
    for (uint16_t t : {ST_JOIN_GAME_END, ST_ALL_PARTNER_NVAL, ST_ITEM_BAG, ST_ITEM_BAG, ST_SET_NVAL,
                       ST_SKILL_GET_LIST, ST_REWARD_INFO, ST_VIP_GIFT_INFO, ST_QUEST_LIST, ST_ALL_NPC})
        ASSERT_TRUE(expectNext(*c, t));
    c->send(PT_GET_ALL_NPC);
    ASSERT_TRUE(expectNext(*c, ST_ALL_NPC));
    // An accepted move has no answer. The move outside the town sent behind it is refused with a
    // hint, and since one link's requests are served in order, that hint also tells that this move
    // has been dealt with.
    c->send(PT_PLAYER_MOVE, {Field::u32(25), Field::u32(12), Field::u32(1)});
    c->send(PT_PLAYER_MOVE, {Field::u32(9999), Field::u32(12), Field::u32(1)});
    EXPECT_FALSE(expectHint(*c).empty()) << "a tile outside the town is refused";
    // A blocked tile (the town's corner) is not stored: the walk ends on a walkable tile.
    c->send(PT_PLAYER_MOVE, {Field::u32(1), Field::u32(1), Field::u32(1)});
    c->send(PT_PLAYER_MOVE, {Field::u32(9999), Field::u32(12), Field::u32(1)});
    EXPECT_FALSE(expectHint(*c).empty()) << "the move before it was taken";
    const auto& town = prop_scenes().get(kFirstTown);
    ASSERT_FALSE(tools::world::walk::walkable(town, {1, 1})) << "the corner is blocked";
    // A second handle on the database file while the server is running: it shows what was
    // committed, not what the server holds in memory.
    const auto [x, y] = kztest::WorldSeed(server.data()).position(created->playerId);
    // The expected tile is worked out by the same walk function, from the tile reached by the
    // first move towards the blocked corner. The refused move to column 9999 must have left no
    // trace, or the start of this walk would be another one.
    EXPECT_EQ(tools::world::walk::reached(town, {25, 12}, {1, 1}), (tools::world::walk::Tile{x, y}))
        << "the last walkable tile on the way";

    // The next login stands the role there (or, an NPC standing there, beside it).
    auto d = connect();
    const auto roles = roleList(*d, "ma");
    d->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str("ma")});
    const auto e = gameStart(*d);
    ASSERT_TRUE(e);
    // The exact tile is not compared, because a login may place the role next to an NPC that
    // stands where the walk ended. Being walkable is what holds in both cases.
    EXPECT_TRUE(tools::world::walk::walkable(town, {e->x, e->y})) << e->x << "," << e->y;
}

TEST_F(WorldServerTest, AReconnectingClientResumesItsRoleOnTheNewLink) {
    auto c = connect();
    roleList(*c, "hou");
    const auto e = create(*c, "hou", "猴王");
    ASSERT_TRUE(e);
    auto other = connect();
    roleList(*other, "yao");
    const auto foreign = create(*other, "yao", "妖王");
    ASSERT_TRUE(foreign);

    // The new link asks for no role list first. A reconnection names the account and the role
    // itself, and is the other way besides a login to bring a role onto a link.
    auto d = connect();
    d->send(PT_CLIENT_RECONNECT, {Field::str("hou"), Field::str(""), Field::u32(e->playerId), Field::i8(0)});
    auto enter = expectNext(*d, ST_ENTER_SCENE);
    ASSERT_TRUE(enter) << "the character is described again, so the client rejoins in place";
    // Only the character comes back, without the start, counter and daily packets of a login, so
    // gameStart() does not fit here.
    EXPECT_EQ(readEnterScene(*enter).playerId, e->playerId);
    EXPECT_FALSE(d->receive(50ms)) << "nothing ends the reconnection before the rejoin";
    EXPECT_TRUE(c->closedByServer()) << "the old link of the role is closed";
    // The rejoin: the town's state while the client still reconnects (so it clears the NPCs
    // it shows first), then the end of the join and the reconnection's answer.
    d->send(PT_JOIN_GAME);
    // The same packets as in an ordinary join, but with ST_JOIN_GAME_END moved from the front to
    // the back. A change in the set of join packets has to be made in this list and in the lists
    // of play() and the other helpers.
    for (uint16_t t : {ST_ALL_PARTNER_NVAL, ST_ITEM_BAG, ST_ITEM_BAG, ST_SET_NVAL, ST_SKILL_GET_LIST,
                       ST_REWARD_INFO, ST_VIP_GIFT_INFO, ST_QUEST_LIST, ST_ALL_NPC, ST_JOIN_GAME_END})
        ASSERT_TRUE(expectNext(*d, t));
    auto answer = expectNext(*d, SPT_CLIENT_RECONNECT);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->readInt(), 0);
    // A later join of the same link is an ordinary one.
    d->send(PT_JOIN_GAME);
    // The first packet is again the end of the join, which is the order of an ordinary one: the
    // link's reconnecting state was used up by the join before.
    EXPECT_TRUE(expectNext(*d, ST_JOIN_GAME_END));

    struct Case {
        const char* what;
        std::string account;
        uint32_t id;
    };
    // The last case has a valid id, of a role even in play, but names no account. Knowing a role's
    // number must not be enough to take it over.
    const Case offline[] = {
        {"another account's role", "hou", foreign->playerId},
        {"a role that does not exist", "hou", 999999},
        {"no account", "", e->playerId},
    };
    for (const Case& k : offline) {
        auto f = connect();
        f->send(PT_CLIENT_RECONNECT, {Field::str(k.account), Field::str(""), Field::u32(k.id), Field::i8(0)});
        auto p = expectNext(*f, SPT_CLIENT_RECONNECT);
        ASSERT_TRUE(p) << k.what;
        EXPECT_EQ(p->readInt(), -1) << k.what;
        // The refusal is one packet with -1 and nothing behind it; a description of the character
        // after it would start the client's rejoin.
        EXPECT_FALSE(f->receive(50ms)) << k.what;
    }
}

TEST_F(WorldServerTest, TheGameStartGivesEveryCounterWithItsStartingValue) {
    auto c = connect();
    roleList(*c, "count");
    // Sent by hand and not through create(), because gameStart() would consume the counter packet
    // that this test wants to read.
    c->send(PT_CREATE_PLAYER, {Field::i8(1), Field::i8(1), Field::str("计数"), Field::str("count")});
    for (uint16_t t : {ST_GAMESTART, ST_ENTER_SCENE, ST_GAMESERVER_INFO}) ASSERT_TRUE(expectNext(*c, t));
    auto p = expectNext(*c, ST_SEND_ALL_CNT_CTRL);
    ASSERT_TRUE(p);
    const uint32_t n = p->readUint();
    std::map<uint32_t, uint32_t> values;
    for (uint32_t i = 0; i < n; ++i) {
        // The id is read in its own statement, ahead of the value it belongs to, for the same
        // reason of evaluation order as in hearUntil().
        const uint32_t id = p->readUint();
        values[id] = p->readUint();
    }
    EXPECT_FALSE(p->isBad());
    EXPECT_EQ(p->remaining(), 0u);
    // Storing an id twice would overwrite the first entry, so the map ends up smaller than the
    // count exactly when an id repeats.
    EXPECT_EQ(values.size(), n) << "each counter once";
    EXPECT_EQ(values[5], 5u) << "the arena's add-attempt counter starts at 5";
    EXPECT_EQ(values[3], 20u) << "daily mail";
}

TEST_F(WorldServerTest, TheLoginQueueLetsTheAccountInPlaceByPlace) {
    // The switch is in place before the account asks for its list. With two places ahead at 300 ms
    // each, the account is let in after roughly 600 ms, well within the three seconds each packet
    // may take.
    server.control(R"({"queue": {"ahead": 2, "ms_per_place": 300}})");
    auto c = connect();
    c->send(PT_GET_PLAYERLIST, {Field::str("queued"), Field::str(""), Field::i8(0)});
    // The queue pushes its state unasked: one packet with two places ahead, then one with a single
    // place. The length stays at 2 in both, as it counts the queue and not the position.
    for (int place : {2, 1}) {
        auto p = expectNext(*c, SPT_QUERY_LOGIN_QUEUE, 3000ms);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->readInt(), LOGIN_QUEUE_STATE_ONQUEUE);
        EXPECT_EQ(p->readInt(), place) << "places ahead";
        EXPECT_EQ(p->readInt(), 2) << "queue length";
        p->readInt();
        p->readInt();
        EXPECT_EQ(p->remaining(), 0u);
    }
    // The queue's keep-alive is answered while the account waits.
    c->send(PT_PING);
    ASSERT_TRUE(expectNext(*c, SPT_PING));
    // Being allowed in does not bring the role list by itself. The client asks a second time,
    // which the call below does, and that request is then answered normally.
    auto allow = expectNext(*c, SPT_QUERY_LOGIN_QUEUE, 3000ms);
    ASSERT_TRUE(allow);
    EXPECT_EQ(allow->readInt(), LOGIN_QUEUE_STATE_ALLOW);
    // Let in, the second role-list request is answered with the list.
    EXPECT_TRUE(roleList(*c, "queued").empty());

    // The new text replaces the earlier switches. The link c passed the queue before, so the full
    // queue must turn away the newcomer f without touching c.
    server.control(R"({"queue": {"full": true}})");
    auto f = connect();
    f->send(PT_GET_PLAYERLIST, {Field::str("late"), Field::str(""), Field::i8(0)});
    auto full = expectNext(*f, SPT_QUERY_LOGIN_QUEUE);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->readInt(), LOGIN_QUEUE_STATE_MAXQUEUE);
    // The account let in before stays in.
    c->send(PT_PING);
    EXPECT_TRUE(expectNext(*c, SPT_PING));
}

}  // namespace

namespace {

TEST_F(WorldServerTest, ControlFileSwitchesAnswerTheRareCases) {
    auto c = connect();
    roleList(*c, "rare");
    ASSERT_TRUE(create(*c, "rare", "稀客"));
    // The link is a temporary and closes at the end of this statement; the list is returned by
    // value and stays valid.
    const auto roles = roleList(*connect(), "rare");
    ASSERT_EQ(roles.size(), 1u);

    // Three forms of a rule are used: "answer" replaces the handler of a request, "then" adds
    // packets behind the handler's own, and "drop" closes the link after the request. A rule with
    // "times" 1 is used up by its first match, so the next request of the type falls through to
    // the following rule or to the handler.
    server.control(R"({"rules": [
        {"request": "PT_GET_PLAYERLIST", "answer": [{"type": "SPT_SERVER_NOTSTART"}], "times": 1},
        {"request": "PT_LOGIN_ROLE", "answer": [{"type": "SPT_RELOGIN"}], "times": 1},
        {"request": "PT_LOGIN_ROLE", "then": [{"type": "SPT_HINT_TEXT", "fields": [["string", "欢迎回来"]]}], "times": 1},
        {"request": "PT_JOIN_GAME", "drop": true},
        {"request": "PT_CHAT", "answer": [{"type": "ST_CHAT", "fields": [["string", "echo"]]}]}
    ]})");
    auto d = connect();
    d->send(PT_GET_PLAYERLIST, {Field::str("rare"), Field::str(""), Field::i8(0)});
    auto busy = expectNext(*d, SPT_SERVER_NOTSTART);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->remaining(), 0u);
    // The same request again now reaches the handler. This also puts the link on the account,
    // which the login below needs.
    EXPECT_EQ(roleList(*d, "rare").size(), 1u) << "the rule served once";
    d->send(PT_CHAT, {Field::str("hi")});
    auto echo = expectNext(*d, ST_CHAT);
    ASSERT_TRUE(echo) << "a rule answers a request whether or not a handler serves it";
    EXPECT_EQ(echo->readString(), "echo");

    d->send(PT_LOGIN_ROLE, {Field::i32(roles[0].id), Field::str("rare")});
    EXPECT_TRUE(expectNext(*d, SPT_RELOGIN)) << "an answer rule replaces the login";
    // The first login rule has been used up by the request above, so this login is really carried
    // out, and the second rule adds its text behind the last packet of the game start.
    d->send(PT_LOGIN_ROLE, {Field::i32(roles[0].id), Field::str("rare")});
    ASSERT_TRUE(gameStart(*d));
    auto hint = expectNext(*d, SPT_HINT_TEXT);
    ASSERT_TRUE(hint) << "a then rule follows the handler's answers";
    EXPECT_EQ(hint->readString(), "欢迎回来");

    d->send(PT_JOIN_GAME);
    // The rule has no answer of its own, so the join is served as usual and the link closes behind
    // it; the remaining join packets are of no interest here.
    EXPECT_TRUE(expectNext(*d, ST_JOIN_GAME_END));
    EXPECT_TRUE(d->closedByServer()) << "the scripted drop after the join";

    // One-shot switches reach every link once, when the file is taken.
    auto e = connect();
    e->send(PT_PING);
    // The answered ping proves that the server knows this link before the file is replaced.
    // Without it the one-shot packet could be sent out while the link is still being accepted, and
    // the test would wait in vain.
    ASSERT_TRUE(expectNext(*e, SPT_PING));
    server.control(
        R"({"now": [{"type": "SPT_HINT_TEXT", "fields": [["string", "停机维护"]]}], "drop_now": true})");
    auto notice = expectNext(*e, SPT_HINT_TEXT, 3000ms);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->readString(), "停机维护");
    EXPECT_TRUE(e->closedByServer());

    // A control file that does not parse leaves the switches in force (none here) and the
    // server serving.
    server.control(R"({"rules": [{"request": "PT_NO_SUCH_TYPE"}]})");
    // The faulty text names a request type that does not exist. The list is answered normally, so
    // neither the drop of the file before nor the faulty rule is applied to the new link.
    EXPECT_EQ(roleList(*connect(), "rare").size(), 1u);
}

TEST_F(WorldServerTest, ARoleCommittedBeforeASigkillIsThereAfterTheRestart) {
    auto c = connect();
    roleList(*c, "kill");
    const auto made = create(*c, "kill", "不死");
    ASSERT_TRUE(made);
    // The join clears the new-role flag in the store. It is committed long before the kill, and
    // the login at the end looks for exactly this change.
    c->send(PT_JOIN_GAME);
    ASSERT_TRUE(expectNext(*c, ST_JOIN_GAME_END));
    c->send(PT_PLAYER_MOVE, {Field::u32(20), Field::u32(12), Field::u32(1)});
    // The move has no answer; a ping behind it on the same link proves it was served.
    c->send(PT_PING);
    // Packets of the join are still on the way, so the loop passes over them until the ping's
    // answer. It also leaves when the link falls silent, in which case the later steps report the
    // trouble.
    while (auto p = c->receive()) {
        if (p->getType() == SPT_PING) break;
    }
    // Then a burst, in one write: a move, a purchase (a weapon for 25000 silver) and a refused
    // purchase, again and again. Each answered purchase acknowledges what came before it, and
    // the server is killed as soon as some are answered, with the rest still on the way.
    constexpr int kPrice = 25000, kBursts = 60, kAcked = 12;
    {
        kztest::WorldSeed seed(server.data());
        seed.money(made->playerId, int64_t{kPrice} * kBursts, 0);
        // Every purchase must find a free cell, or a full bag would refuse the later ones while
        // the moves go on, and the stored purchases would no longer tell how far the burst was
        // served.
        seed.bagCells(made->playerId, tools::world::items::kBagCells);
    }
    // The columns go 18, 21, 24 and start over, always in row 12. Two moves in a row thus end on
    // different tiles, and the stored position tells which of two neighbouring moves was the last
    // one kept.
    auto target = [](int i) { return std::pair<int, int>{18 + 3 * (i % 3), 12}; };
    std::vector<uint8_t> burst;
    for (int i = 0; i < kBursts; ++i) {
        korin::Packet move(PT_PLAYER_MOVE);
        move.writeUint(static_cast<uint32_t>(target(i).first));
        move.writeUint(static_cast<uint32_t>(target(i).second));
        move.writeUint(1);
        move.encodeTo(burst);
        // Good 1 is the weapon that is bought, good 999 is refused. The refusals put requests
        // without any stored change between the purchases, so the server has to keep both kinds
        // apart under load.
        for (uint32_t good : {1u, 999u}) {
            korin::Packet buy(PT_STORE_BUY);
            buy.writeUint(1);
            buy.writeUint(good);
            buy.encodeTo(burst);
        }
    }
    // One write hands the server the whole sequence at once. Sending request by request and
    // waiting would leave nothing in progress at the moment of the kill.
    c->sendBytes(burst);
    int acked = 0;
    while (acked < kAcked) {
        auto p = c->receive();
        ASSERT_TRUE(p) << "purchase " << acked + 1 << " answered";
        // Only answered purchases are counted; values, new bag cells and the hints of the refused
        // purchases come in between and are passed over.
        if (p->getType() == ST_STORE_BUY) ++acked;
    }
    server.signal(SIGKILL);
    // Waiting for the end matters twice: the status shows that the signal ended the program, and
    // the database is opened below only when the process that wrote to it is gone.
    const auto status = server.waitExit();
    ASSERT_TRUE(status && WIFSIGNALED(*status)) << "killed, not stopped";
    {
        // Every answered purchase is stored whole, and the stored moves are those sent before
        // the last stored purchase (and perhaps the one after it).
        kztest::WorldSeed stored(server.data());
        const int64_t paid = int64_t{kPrice} * kBursts - stored.silver(made->playerId);
        // A remainder would mean that a purchase took part of its price, that is, that a half-done
        // change survived the kill.
        EXPECT_EQ(paid % kPrice, 0) << "silver paid for whole purchases only";
        const int bought = static_cast<int>(paid / kPrice);
        // The server may have served more purchases than the test had read answers for, so the
        // stored number can be higher than 12 but not lower: an answer promises that the change is
        // kept.
        EXPECT_GE(bought, acked) << "purchases answered before the kill";
        // Where the walks end: from the first move's tile, each towards the next target.
        const auto& town = prop_scenes().get(kFirstTown);
        std::vector<std::pair<int, int>> walked;
        // The tile of the first move, which the ping above confirmed as served. The walks are
        // followed from there because each one starts where the one before it ended.
        tools::world::walk::Tile from{20, 12};
        // Move i was sent before purchase i. With 12 stored purchases the loop follows the moves 0
        // to 12: number 11 precedes the last stored purchase, and number 12 may have been stored
        // before the kill or not.
        for (int i = 0; i <= bought && i < kBursts; ++i) {
            from = tools::world::walk::reached(town, from, {target(i).first, target(i).second});
            walked.emplace_back(from.column, from.row);
        }
        const auto at = stored.position(made->playerId);
        // The requests of a link are stored in order, so with 12 purchases the position is that of
        // move 11 or of move 12. An earlier tile would be a lost move, a later one a move that
        // overtook a purchase.
        EXPECT_TRUE(
            at == walked.at(static_cast<size_t>(bought - 1)) ||
            (static_cast<size_t>(bought) < walked.size() && at == walked[static_cast<size_t>(bought)]))
            << "stored at " << at.first << "," << at.second << " after " << bought << " purchases";
    }

    // A restart gets new ports, which start() reads into the members, so the clients below are
    // made anew through connect().
    ASSERT_TRUE(server.start()) << "the program starts again on the same data folder";
    auto d = connect();
    const auto roles = roleList(*d, "kill");
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles[0].name, "不死");
    EXPECT_EQ(static_cast<uint32_t>(roles[0].id), made->playerId);
    d->send(PT_LOGIN_ROLE, {Field::i32(roles[0].id), Field::str("kill")});
    const auto e = gameStart(*d);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->newCreate, 0) << "the join before the kill was kept";
    // The name is still taken.
    auto f = connect();
    roleList(*f, "other");
    f->send(PT_CREATE_PLAYER, {Field::i8(1), Field::i8(1), Field::str("不死"), Field::str("other")});
    // Whether a name is taken has to be decided from the stored roles. A list of names kept in
    // memory would be empty after the restart and let this creation through.
    EXPECT_TRUE(expectNext(*f, SPT_CREATE_PLAYER_ERR));
}

TEST_F(WorldServerTest, MalformedAndUnknownRequestsAreRefusedAndTheServerStaysUp) {
    auto setup = connect();
    roleList(*setup, "victim");
    // The account "victim" gets one role, which the deletion and login cases aim at and which must
    // still be there at the end.
    ASSERT_TRUE(create(*setup, "victim", "受害者"));

    // Builds a frame that is correct on the outside, with type and length fitting the bytes,
    // around a body of the test's choice. The damage is thus in the fields, and the request
    // reaches its handler instead of being dropped as an unreadable frame.
    auto withLength = [](uint16_t type, std::vector<uint8_t> body) {
        return korin::Packet(type, std::move(body)).encode();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        bool listFirst;
        uint16_t refusal;  // the first packet of the answer
    };
    // Strings travel as a two-byte length, high byte first, and then their bytes; whole numbers
    // put the high byte first as well. So {0, 6, 'v', ...} is the account "victim", and {0xFF,
    // 0xFF, 'a'} announces 65535 bytes but brings one. The deletion is correct up to a name of
    // nine bytes that are missing.
    const Case cases[] = {
        {"role list without fields", withLength(PT_GET_PLAYERLIST, {}), false, ST_REMOVE_WAIT},
        {"account longer than the packet", withLength(PT_GET_PLAYERLIST, {0xFF, 0xFF, 'a'}), false,
         ST_REMOVE_WAIT},
        {"role login cut in its id", withLength(PT_LOGIN_ROLE, {0, 0}), true, ST_REMOVE_WAIT},
        {"creation cut after the class", withLength(PT_CREATE_PLAYER, {1}), true, SPT_CREATE_PLAYER_ERR},
        {"deletion cut in the name",
         withLength(PT_DELETE_PLAYER, {0, 6, 'v', 'i', 'c', 't', 'i', 'm', 0, 0, 0, 1, 0, 0, 0, 1, 0, 9}),
         true, ST_REMOVE_WAIT},
        {"reconnection cut in the id", withLength(PT_CLIENT_RECONNECT, {0, 1, 'v', 0, 0, 0, 0}), false,
         SPT_CLIENT_RECONNECT},
        {"move cut in the row", withLength(PT_PLAYER_MOVE, {0, 0, 0, 1}), true, ST_REMOVE_WAIT},
        {"join before any role", withLength(PT_JOIN_GAME, {}), true, ST_REMOVE_WAIT},
        {"a type no table serves", withLength(PT_CHAT, {0, 2, 'h', 'i'}), true, ST_REMOVE_WAIT},
        {"a server-to-client type", withLength(ST_ENTER_SCENE, {}), false, ST_REMOVE_WAIT},
        {"a number outside the protocol", withLength(65000, {1, 2, 3}), false, ST_REMOVE_WAIT},
    };
    for (const Case& k : cases) {
        auto c = connect();
        if (k.listFirst) roleList(*c, "victim");
        c->sendBytes(k.frame);
        auto p = c->receive();
        ASSERT_TRUE(p) << k.what << ": no answer";
        EXPECT_EQ(p->getType(), k.refusal) << k.what << ": " << protocol::name(p->getType());
        // The refusals come in three shapes: the overlay's removal with a hint text, a creation
        // error that stands alone, and a reconnection answer carrying -1. What follows the first
        // packet has to be read here, or the ping's answer below would not be the next one.
        if (k.refusal == ST_REMOVE_WAIT) {
            EXPECT_TRUE(expectNext(*c, SPT_HINT_TEXT)) << k.what;
        } else if (k.refusal == SPT_CLIENT_RECONNECT) {
            EXPECT_EQ(korin::PacketReader(*p).readInt(), -1) << k.what;
        }
        // The link stays usable after a refusal.
        c->send(PT_PING);
        EXPECT_TRUE(expectNext(*c, SPT_PING)) << k.what;
    }
    // A refused request changed nothing: the account still has its one role.
    EXPECT_EQ(roleList(*connect(), "victim").size(), 1u);

    // Input that cannot be framed drops that link only.
    auto bad = connect();
    // Here the frame itself is unreadable, so the server cannot find the start of the next request
    // on this link. Closing it is the way out, unlike the cases above, where the link goes on.
    bad->sendBytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01});
    EXPECT_TRUE(bad->closedByServer());
    EXPECT_TRUE(answersPing());
    // Asked of the process itself, in addition to the ping: the program that answers is still the
    // one that was started, not one that has ended since.
    EXPECT_TRUE(server.running());
}

// ---- the world of the towns ----

class WorldTownTest : public WorldServerTest {
protected:
    // A seeded role logged in on a new link and joined: the town's state is read past.
    std::unique_ptr<TestClient> play(const std::string& account) {
        // The account needs exactly one seeded role, since the first of the list is logged in.
        // Because the link logs the role in anew, calling this for a role already in play closes
        // its other link. Packets that come behind the NPC list, such as arrivals of other
        // players, are left for the test.
        auto c = connect();
        const auto roles = roleList(*c, account);
        EXPECT_EQ(roles.size(), 1u);
        // Without a role the link is returned connected but not in the game: the caller's
        // expectations then fail one by one, where at(0) would throw.
        if (roles.empty()) return c;
        c->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str(account)});
        EXPECT_TRUE(gameStart(*c));
        c->send(PT_JOIN_GAME);
        for (uint16_t t : {ST_JOIN_GAME_END, ST_ALL_PARTNER_NVAL, ST_ITEM_BAG, ST_ITEM_BAG, ST_SET_NVAL,
                           ST_SKILL_GET_LIST, ST_REWARD_INFO, ST_VIP_GIFT_INFO, ST_QUEST_LIST, ST_ALL_NPC})
            EXPECT_TRUE(expectNext(*c, t)) << protocol::name(t);
        return c;
    }
    // Opens a new handle on the database at each call. Reading through seed() shows what the
    // server has committed up to now, while a handle kept in a variable can go on showing the
    // snapshot of its earlier reads. Tests therefore write through a kept one and read through a
    // fresh one where it matters.
    kztest::WorldSeed seed() { return kztest::WorldSeed(server.data()); }
};

TEST_F(WorldTownTest, TeleportsGoOnlyToOpenCitiesAndArriveBesideTheWayBack) {
    const int64_t id = seed().role("sha", "沙悟净", 3, kFirstTown, 20, 12);
    auto c = play("sha");
    // Town 102 opens with quest 24; a role that finished nothing has not reached it.
    c->send(PT_REQ_TELEPORT_BY_RESID, {Field::u32(102)});
    EXPECT_EQ(expectHint(*c), "还未开启");
    c->send(PT_REQ_TELEPORT_BY_RESID, {Field::u32(10101)});
    EXPECT_EQ(expectHint(*c), "还未开启") << "a stage is never a teleport target";

    // Quest 24 opens the town as soon as it is the role's next one, so finishing 23 is enough. The
    // row is changed behind the server's back while the role plays, so the server has to look the
    // progress up at the request.
    seed().finished(id, 23);
    c->send(PT_REQ_TELEPORT_BY_RESID, {Field::u32(102)});
    auto notice = expectNext(*c, ST_NTF_TELEPORT);
    ASSERT_TRUE(notice);
    const auto& town = prop_scenes().get(102);
    // The tile of arrival is derived from the gate that leads back: three columns inside it.
    // Arriving on the gate itself would put the role at once on the way out again.
    const auto& back = town.entercity.at(0);
    ASSERT_EQ(back.id, kFirstTown);
    EXPECT_EQ(notice->readUint(), 102u);
    EXPECT_EQ(notice->readUint(), static_cast<uint32_t>(back.x + 3)) << "three tiles inside the way back";
    EXPECT_EQ(notice->readUint(), static_cast<uint32_t>(back.y));
    notice->readUbyte();
    EXPECT_EQ(notice->remaining(), 0u);
    // The town has loaded: its NPCs follow.
    c->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    // The NPCs of the new town are sent only when the client confirms that the scene is loaded;
    // before that it could not show them.
    auto npcs = expectNext(*c, ST_ALL_NPC);
    ASSERT_TRUE(npcs);
    EXPECT_EQ(npcs->readUbyte(), town.npc.size());

    // The role is stored in its new town.
    auto d = connect();
    const auto roles = roleList(*d, "sha");
    d->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str("sha")});
    const auto e = gameStart(*d);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->scene, 102);
    // The login without a confirmation of its own shows the stored scene and tile. The role of
    // this test stands beside the gate, so no NPC forces it to another tile.
    EXPECT_EQ(e->x, back.x + 3);
}

TEST_F(WorldTownTest, PlayersInOneTownSeeEachOtherArriveWalkAndLeave) {
    auto w = seed();
    // The two stand four columns apart in the same row, in view of each other. The second role
    // gets a level of its own and the progress that opens town 102, both of which are needed
    // further down.
    const int64_t first = w.role("niu", "牛魔王", 1, kFirstTown, 20, 12);
    const int64_t second = w.role("hong", "红孩儿", 2, kFirstTown, 24, 12);
    w.level(second, 7);
    w.finished(second, 23);
    auto a = play("niu");
    auto b = play("hong");
    // Each learns of the other: the newcomer first, then the one who was there.
    auto seen = expectNext(*b, ST_PLAYER_ENTER_AOI);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->readUint(), static_cast<uint32_t>(first)) << "the object id is the player id";
    EXPECT_EQ(seen->readUint(), 20u);
    EXPECT_EQ(seen->readUint(), 12u);
    auto arrived = expectNext(*a, ST_PLAYER_ENTER_AOI);
    ASSERT_TRUE(arrived);
    arrived->readUint();
    arrived->readUint();
    arrived->readUint();
    EXPECT_EQ(arrived->readUint(), static_cast<uint32_t>(second));
    EXPECT_EQ(arrived->readUbyte(), 7) << "level";
    arrived->readUbyte();
    // Fields without an expectation are read by their width so that the later ones, the team, the
    // figure, the name and the last number, are found at their places.
    for (int i = 0; i < 5; ++i) arrived->readInt();
    arrived->readUbyte();
    arrived->readUbyte();
    arrived->readUint();
    EXPECT_EQ(arrived->readUint(), 0u) << "no team";
    arrived->readUbyte();
    EXPECT_EQ(arrived->readUint(), 2u) << "the figure model is the job";
    EXPECT_EQ(arrived->readString(), "红孩儿");
    arrived->readString();
    EXPECT_EQ(arrived->readUint(), static_cast<uint32_t>(w.combatPower(second))) << "combat power";
    EXPECT_EQ(arrived->remaining(), 0u);

    // A walk of the one is seen by the other, never by the walker.
    b->send(PT_PLAYER_MOVE, {Field::u32(30), Field::u32(12), Field::u32(1)});
    auto walk = expectNext(*a, ST_OBJ_MOVE);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->readUint(), static_cast<uint32_t>(second));
    walk->readUint();
    EXPECT_EQ(walk->readUint(), 30u);
    EXPECT_EQ(walk->readUint(), 12u);
    // If the server sent the walk back to the walker, that packet would come before the ping's
    // answer and the strict read would fail. This is how the test shows that something is not
    // sent, without waiting for a timeout.
    b->send(PT_PING);
    EXPECT_TRUE(expectNext(*b, SPT_PING)) << "nothing came before the ping's answer";

    // Leaving the town by teleport, and leaving the game, are seen as leaving.
    b->send(PT_REQ_TELEPORT_BY_RESID, {Field::u32(102)});
    ASSERT_TRUE(expectNext(*b, ST_NTF_TELEPORT));
    // The others are told when the teleport begins, not when the new town has loaded; b has not
    // confirmed anything yet.
    auto gone = expectNext(*a, ST_OBJ_LEAVE);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->readUint(), static_cast<uint32_t>(second));
    // A role can be added to the database while the server runs. It joins town 102 before b has
    // confirmed its arrival there, so b must find it as one who is already present.
    w.role("tie", "铁扇", 4, 102, 10, 12);
    auto t = play("tie");
    b->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    ASSERT_TRUE(expectNext(*b, ST_ALL_NPC));
    ASSERT_TRUE(expectNext(*b, ST_PLAYER_ENTER_AOI)) << "the one already in 102";
    ASSERT_TRUE(expectNext(*t, ST_PLAYER_ENTER_AOI));
    // Destroying the client closes its connection without any request to leave, which the server
    // has to treat as a departure from the town.
    b.reset();
    auto closed = expectNext(*t, ST_OBJ_LEAVE);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->readUint(), static_cast<uint32_t>(second));
}

// A town fuller than the bound shows each player only the 50 nearest others (by tile distance,
// then role id); a step that brings another within them shows it and hides the one it pushed
// out, and a player nobody nearest sees walks unseen.
TEST_F(WorldTownTest, AFullTownShowsEachPlayerOnlyTheNearestUpToTheBound) {
    // Fifty-five others are enough to leave five outside the bound of fifty. The walk further down
    // needs at least one player who is not shown at the start.
    constexpr size_t kBound = 50;
    constexpr int kOthers = 55;
    auto w = seed();
    struct Placed {
        int64_t id;
        int x, y;
    };
    std::vector<Placed> others;
    for (int i = 0; i < kOthers; ++i) {
        // The columns run through 18 to 32 and the rows through 2 to 14: i = 0 gives (18, 2), i =
        // 1 gives (25, 3), i = 2 gives (32, 4). The column repeats after 15 steps and the row
        // after 13, so the pair repeats after 195, and the 55 players get different tiles.
        const int x = 18 + (i * 7) % 15, y = 2 + i % 13;
        // The same text serves as account and as role name, so play() below can find the player
        // again by its number.
        const std::string name = "p" + std::to_string(i);
        others.push_back({w.role(name, name, 1 + i % 4, kFirstTown, x, y), x, y});
    }
    const int64_t me = w.role("guan", "观音", 2, kFirstTown, 25, 8);
    // Works out the expected view independently of the server. Pairs sort by squared distance and
    // then by id, which is the rule for ties; leaving out the square root changes no order. The
    // positions are captured by reference, so a later call sees the tiles updated since. At least
    // kBound players are needed, which the 55 provide.
    auto nearest = [&](int fromX, int fromY) {
        std::vector<std::pair<int64_t, int64_t>> d;
        for (const auto& o : others)
            d.emplace_back((o.x - fromX) * (o.x - fromX) + (o.y - fromY) * (o.y - fromY), o.id);
        std::sort(d.begin(), d.end());
        std::set<int64_t> out;
        for (size_t i = 0; i < kBound; ++i) out.insert(d[i].second);
        return out;
    };
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < kOthers; ++i) clients.push_back(play("p" + std::to_string(i)));
    // The observer joins last, when the town is already full, so its first view is decided in one
    // go and not built up by arrivals and departures.
    auto c = play("guan");
    // Where the logins stood them (a seeded tile an NPC stands on is left for one beside it).
    for (auto& o : others) std::tie(o.x, o.y) = seed().position(o.id);
    // Read back as well, since the observer may also have been moved off an NPC's tile at its
    // login. The distances have to be taken from where it really stands.
    const auto [meX, meY] = seed().position(me);

    // The server has served what the client sent: its keep-alive sent now is answered.
    auto servedUpTo = [](TestClient& t) {
        // The links of a crowded town carry many packets, so the loop discards whatever comes
        // before the ping's answer and gives each packet five seconds. False means that the link
        // fell silent or closed.
        t.send(PT_PING);
        for (auto p = t.receive(5000ms); p; p = t.receive(5000ms))
            if (p->getType() == SPT_PING) return true;
        return false;
    };
    // What the observer is shown, up to the answer of a keep-alive sent now.
    auto shownChanges = [&](std::set<int64_t>& entered, std::set<int64_t>& left, int& moves) {
        // Reads the observer's link up to the answer of this ping, sorting arrivals, departures
        // and walks. The results are added to what the caller hands in, so a caller that wants one
        // phase alone passes empty sets and resets the count.
        c->send(PT_PING);
        for (auto p = c->receive(); p && p->getType() != SPT_PING; p = c->receive()) {
            korin::PacketReader in(*p);
            if (p->getType() == ST_PLAYER_ENTER_AOI) entered.insert(in.readUint());
            if (p->getType() == ST_OBJ_LEAVE) left.insert(in.readUint());
            if (p->getType() == ST_OBJ_MOVE) ++moves;
        }
    };
    std::set<int64_t> entered, left;
    int moves = 0;
    shownChanges(entered, left, moves);
    // The number is checked apart from the members: a view with too many players and one with the
    // wrong players are different errors, and the second comparison alone would be hard to read.
    EXPECT_EQ(entered.size(), kBound);
    EXPECT_EQ(entered, nearest(meX, meY));
    EXPECT_TRUE(left.empty());

    // The farthest player walks up beside the observer: it is shown, the one it pushed out goes.
    const std::set<int64_t> before = nearest(meX, meY);
    // Picks the last player found outside the observer's fifty; any of the five would do, as long
    // as the observer does not see it at the start.
    size_t far = 0;
    for (size_t i = 0; i < others.size(); ++i)
        if (!before.count(others[i].id)) far = i;
    clients[far]->send(PT_PLAYER_MOVE, {Field::u32(25), Field::u32(9), Field::u32(1)});
    // The two links are served independently, so the observer's own ping would not prove that the
    // walk of another player has been handled. The walker's ping is waited for first, and only
    // then the observer is asked.
    ASSERT_TRUE(servedUpTo(*clients[far]));
    std::tie(others[far].x, others[far].y) = seed().position(others[far].id);  // where its walk ended
    // The walk has to end in the observer's column for the rest to hold; a blocked tile on the way
    // would stop it early, and the comparison below would then fail for a reason that has nothing
    // to do with views.
    ASSERT_EQ(others[far].x, 25);
    std::set<int64_t> entered2, left2;
    moves = 0;
    shownChanges(entered2, left2, moves);
    const std::set<int64_t> after = nearest(meX, meY);
    std::set<int64_t> in, out;
    // The algorithm needs both ranges sorted, which a std::set provides. `in` is what the new view
    // has and the old had not, `out` the reverse, and these are exactly the arrivals and
    // departures the observer should be sent.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(in, in.end()));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(out, out.end()));
    EXPECT_EQ(in, std::set<int64_t>{others[far].id});
    EXPECT_EQ(entered2, in);
    EXPECT_EQ(left2, out);
    EXPECT_EQ(moves, 0) << "the walker was not shown while it walked";

    // A player among the nearest that steps in place stays shown and is seen walking.
    const size_t near =
        std::distance(others.begin(), std::find_if(others.begin(), others.end(), [&](const Placed& o) {
                          return after.count(o.id) && o.id != others[far].id;
                      }));
    // The target is the tile the player stands on, so no distance changes and neither does the
    // view. What remains is the walk itself, which the observer must see once.
    clients[near]->send(PT_PLAYER_MOVE,
                        {Field::u32(others[near].x), Field::u32(others[near].y), Field::u32(1)});
    ASSERT_TRUE(servedUpTo(*clients[near]));
    std::set<int64_t> entered3, left3;
    moves = 0;
    shownChanges(entered3, left3, moves);
    EXPECT_TRUE(entered3.empty());
    EXPECT_TRUE(left3.empty());
    EXPECT_EQ(moves, 1);
}

TEST_F(WorldTownTest, StageListsHoldThePassedStagesAndTheNextOne) {
    auto w = seed();
    const int64_t id = w.role("long", "小白龙", 1, kFirstTown, 20, 12);
    auto c = play("long");
    // Sends a list request and returns the stage ids in the order received. Each entry is five
    // words, the id and four that this test passes over; the check for leftover bytes would notice
    // a change of that size.
    auto list = [&](uint16_t request, uint16_t reply, std::vector<Field> fields = {}) {
        c->send(request, fields);
        auto p = expectNext(*c, reply);
        std::vector<uint32_t> ids;
        if (!p) return ids;
        const uint32_t n = p->readUint();
        for (uint32_t i = 0; i < n; ++i) {
            ids.push_back(p->readUint());
            for (int k = 0; k < 4; ++k) p->readUint();
        }
        EXPECT_EQ(p->remaining(), 0u);
        return ids;
    };
    // With nothing passed, a town's list holds its first stage, which is the next one to play.
    // After 10101 and 10102 have been passed, the list below has these two and 10103.
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(101)}),
              std::vector<uint32_t>{10101});
    // Written straight into the store while the role is in play, as if the stages had been won;
    // the following list has to be built from the stored entries.
    w.stage(id, 10101, 3);
    w.stage(id, 10102, 1);
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(101)}),
              (std::vector<uint32_t>{10101, 10102, 10103}));
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(102)}),
              std::vector<uint32_t>{10201})
        << "each town has its own run";
    EXPECT_EQ(list(PT_ELITE_STAGE_LIST, ST_ELITE_STAGE_LIST), std::vector<uint32_t>{20101});
    EXPECT_EQ(list(PT_MW_STAGE_LIST, ST_MW_STAGE_LIST), std::vector<uint32_t>{30101});
    EXPECT_EQ(list(PT_TANGSHENG_STAGE_LIST, ST_TANGSHENG_STAGE_LIST), std::vector<uint32_t>{40101});
    EXPECT_EQ(list(PT_QISHIER_STAGE_LIST, ST_QISHIER_STAGE_LIST), std::vector<uint32_t>{50101});
    EXPECT_TRUE(list(PT_BATTLEFIELD_STAGE_LIST, ST_BATTLEFIELD_STAGE_LIST).empty());

    // From a town's elite and devil levels its list holds, after its run, the stages of those
    // kinds' own lists that lie in the town and that the role's level reaches.
    w.level(id, 11);
    // Level 11 brings the first elite and the first devil stage into the town's list, behind its
    // normal run. The same two ids already stood in the separate lists above, which do not look at
    // the level.
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(101)}),
              (std::vector<uint32_t>{10101, 10102, 10103, 20101, 30101}));
    w.stage(id, 20101, 2);
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(101)}),
              (std::vector<uint32_t>{10101, 10102, 10103, 20101, 30101}))
        << "20102 wants level 12";
    w.level(id, 12);
    // Passing 20101 made 20102 the next elite stage, but it shows only at its level. Raising the
    // role from 11 to 12 changes that one condition, so the new entry can have no other cause.
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(101)}),
              (std::vector<uint32_t>{10101, 10102, 10103, 20101, 20102, 30101}));
    EXPECT_EQ(list(PT_STAGE_LIST_BY_RESID, ST_STAGE_LIST_BY_RESID, {Field::u32(102)}),
              std::vector<uint32_t>{10201})
        << "another town's elite stages are not reached yet";
}

// The stage's battle data as the client reads it: the own character's record, then every
// wave of every room with each monster of its group.
TEST_F(WorldTownTest, AStageIsEnteredWithItsBattleDataAndLeftForTheTown) {
    auto w = seed();
    const int64_t id = w.role("sun", "孙悟空", 1, kFirstTown, 24, 10);
    w.level(id, 10);
    auto c = play("sun");
    // Answers the code in ST_ENTER_STAGE_ERROR for a refused entry, or 0 when a packet is missing,
    // which no expected code uses. The stage in the answer must be the one asked for.
    auto refusal = [&](uint32_t stage) {
        c->send(PT_ENTER_STAGE, {Field::u32(stage), Field::u32(0)});
        if (!expectNext(*c, ST_REMOVE_WAIT)) return 0u;
        auto p = expectNext(*c, ST_ENTER_STAGE_ERROR);
        if (!p) return 0u;
        EXPECT_EQ(p->readUint(), stage);
        const uint32_t code = p->readUint();
        EXPECT_EQ(p->remaining(), 0u);
        return code;
    };
    EXPECT_EQ(refusal(99999), 1u) << "no such stage";
    EXPECT_EQ(refusal(101), 1u) << "a town is no stage";
    EXPECT_EQ(refusal(10201), 2u) << "level 21 and up";
    // The conditions are checked in an order: 10201 fails by its level before anything is said
    // about the stages ahead of it, whereas 10102 fits the level and fails by its predecessor.
    EXPECT_EQ(refusal(10102), 5u) << "10101 not passed yet";

    c->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    auto notice = expectNext(*c, ST_NTF_TELEPORT);
    ASSERT_TRUE(notice);
    const auto& scene = prop_scenes().get(10101);
    EXPECT_EQ(notice->readUint(), 10101u);
    EXPECT_EQ(notice->readUint(), static_cast<uint32_t>(scene.enter_pos.at(0).x));
    EXPECT_EQ(notice->readUint(), static_cast<uint32_t>(scene.enter_pos.at(0).y));
    c->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    // The role is between the teleport notice and its confirmation, and already counts as being in
    // battle. A second entry would otherwise replace the battle before its data has been sent.
    EXPECT_EQ(expectHint(*c), "战斗中");

    // The battle data waits for the client's confirmation that the scene has loaded, just as the
    // NPCs do in a town.
    c->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    auto data = expectNext(*c, ST_ENTER_STAGE);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->readUint(), 10101u);
    // First comes the number of players, then for each player its id and the number of its
    // fighters, then the fighters. The team and arena tests read the same nesting with two players
    // in it.
    ASSERT_EQ(data->readUint(), 1u) << "one player";
    EXPECT_EQ(data->readUint(), static_cast<uint32_t>(id));
    ASSERT_EQ(data->readInt(), 1) << "one fighter";
    EXPECT_EQ(data->readUint(), static_cast<uint32_t>(id));
    EXPECT_EQ(data->readString(), "孙悟空");
    EXPECT_EQ(data->readUint(), static_cast<uint32_t>(id)) << "the main partner is the role";
    EXPECT_EQ(data->readUint(), 1u) << "a player character";
    data->readUint();  // object id
    data->readUint();  // update index
    EXPECT_EQ(data->readInt(), 1) << "team";
    EXPECT_EQ(data->readUint(), 1u) << "the combatant is the job";
    std::map<uint16_t, int32_t> values;
    // The number of pairs is a byte and is read once, in the loop's start; the loop then counts it
    // down. Attribute pairs are a short and an int, while the skills below are pairs of words
    // behind a word-sized count.
    for (uint8_t n = data->readUbyte(); n > 0; --n) {
        const uint16_t code = data->readUshort();
        values[code] = data->readInt();
    }
    EXPECT_EQ(values[KzAttrCode::LV], 10);
    EXPECT_GT(values[KzAttrCode::MAX_HP], 0);
    EXPECT_GT(values[KzAttrCode::MELEE_ATK], 0);
    std::map<uint32_t, uint32_t> skills;
    for (uint32_t n = data->readUint(); n > 0; --n) {
        const uint32_t skill = data->readUint();
        skills[skill] = data->readUint();
    }
    EXPECT_EQ(skills, (std::map<uint32_t, uint32_t>{{210, 0}, {310, 1}, {320, 1}, {330, 1}, {340, 1}}))
        << "the role's skills: the normal attack at 0, the job's main skills at 1";
    ASSERT_EQ(data->readUint(), scene.monster_list.size());
    // One set across all rooms and waves: object ids have to be distinct in the whole battle, not
    // just within a wave, since commands and hits refer to a monster by this number.
    std::set<uint32_t> objects;
    for (const auto& room : scene.monster_list) {
        ASSERT_EQ(data->readUint(), room.size());
        for (const auto& wave : room) {
            EXPECT_EQ(data->readUint(), static_cast<uint32_t>(wave.group));
            EXPECT_EQ(data->readUint(), static_cast<uint32_t>(wave.interval));
            // The monsters of a wave come from the group's row in the client's monster table. The
            // test follows the same table in the same order, so a spawn left out or moved is found
            // at its place.
            const auto& spawns = propMonster().get(wave.group)->MonList;
            ASSERT_EQ(data->readUint(), spawns.size());
            for (size_t i = 0; i < spawns.size(); ++i) {
                EXPECT_TRUE(objects.insert(data->readUint()).second) << "object ids are distinct";
                data->readUint();  // update index
                EXPECT_EQ(data->readUint(), static_cast<uint32_t>(spawns[i].combatant));
                const uint32_t hp = data->readUint();
                EXPECT_GT(hp, 0u);
                // The second of two equal numbers, current and maximal hit points. They are
                // compared with each other because the value itself depends on the monster's data.
                EXPECT_EQ(data->readUint(), hp) << "at full health";
                for (int v = 0; v < 9; ++v) data->readUint();
                EXPECT_EQ(data->readUint(), i + 1) << "the spawn row, from 1";
            }
        }
    }
    EXPECT_FALSE(data->isBad());
    EXPECT_EQ(data->remaining(), 0u);

    // Out of the stage: back on the town tile it left, its entry counted.
    c->send(PT_EXIT_STAGE);
    auto back = expectNext(*c, ST_NTF_TELEPORT);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->readUint(), static_cast<uint32_t>(kFirstTown));
    // The role stood at (24, 10) when it entered. Entering a stage does not overwrite the stored
    // town tile, so leaving brings it back there and not to the town's entry.
    EXPECT_EQ(back->readUint(), 24u);
    EXPECT_EQ(back->readUint(), 10u);
    c->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    EXPECT_TRUE(expectNext(*c, ST_ALL_NPC));
    c->send(PT_EXIT_STAGE);
    // A second exit finds no battle. The first one must have removed it completely, or the role
    // would be teleported again.
    EXPECT_EQ(expectHint(*c), "不在副本中");
    // Opened beside the running server because the seed has no reader for a stage entry. An entry
    // is counted when the stage is entered; the rank stays 0 until a pass sets it.
    tools::world::Store store(server.data() / "world.sqlite", tools::world::World::schemaText());
    const auto entry = tools::world::stages::find(store, id, 10101);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->times, 1);
    EXPECT_EQ(entry->rank, 0) << "entered, not passed";
}

TEST_F(WorldTownTest, ALevelGrantSendsTheValuesAndTheLevelUp) {
    const int64_t id = seed().role("bai", "白骨精", 2, kFirstTown, 20, 12);
    const auto partner = static_cast<uint32_t>(id);  // the main partner is the role
    auto c = play("bai");
    // The control file can also grant a level to a role in play. No request of the client is
    // involved, so the packets below arrive unasked, and the longer wait allows for the time until
    // the file is noticed.
    server.control("{\"levels\": [{\"role\": " + std::to_string(id) + ", \"level\": 31}]}");
    // The values come before ST_LEVEL_UP, so reading up to that packet collects them. The
    // experience within the level starts again at 0 after a grant.
    auto heard = hearUntil(*c, ST_LEVEL_UP, 5000ms);
    EXPECT_EQ(heard.own[KzAttrCode::LV], 31);
    EXPECT_EQ(heard.own[KzAttrCode::EXP], 0);
    EXPECT_EQ(heard.partners[partner][KzAttrCode::LV], 31);
    EXPECT_EQ(heard.partners[partner][KzAttrCode::LEVEL_UP_EXP], tools::world::Content::levelUpExp(31));
    EXPECT_EQ(heard.partners[partner][KzAttrCode::GS], seed().combatPower(id)) << "the power of level 31";
    // Asked over a new link while the role plays: the list shows the stored level, so the grant
    // was saved and not just announced.
    EXPECT_EQ(roleList(*connect(), "bai").at(0).level, 31);
}

// A walk to an NPC ends on the NPC's own tile, which the store keeps. Put back into the town
// there, at a login or out of a stage, the role stands near the NPC instead, on a walkable
// tile clear of every NPC's figure (the client counts feet within a tile to either side, a
// row below or three rows above an NPC's tile as standing on it), and the store keeps it.
TEST_F(WorldTownTest, ARoleBackInItsTownStandsBesideTheNpcItWalkedTo) {
    const tools::world::Content content{std::filesystem::path{}};
    const auto npcs = content.npcsOf(kFirstTown);
    ASSERT_FALSE(npcs.empty());
    const tools::world::TilePoint npc = npcs.front().tile;
    const auto& town = prop_scenes().get(kFirstTown);
    // Two rules in one test of a tile. With an NPC at (20, 12), the tile (20, 10) is rejected
    // because two rows above still lies within its figure, while (22, 12) and (20, 14) are clear
    // of it and exactly two tiles away. The first rule is applied for all NPCs of the town, the
    // distance only for the one walked to.
    auto beside = [&](int x, int y) {
        for (const auto& other : npcs)
            if (std::abs(x - other.tile.x) <= 1 && y - other.tile.y >= -3 && y - other.tile.y <= 1)
                return false;
        return std::max(std::abs(x - npc.x), std::abs(y - npc.y)) == 2 &&
               tools::world::walk::walkable(town, {x, y});
    };
    auto w = seed();
    // Seeded exactly on the NPC's tile, as a walk to it would have left the role. The level is
    // raised because the stage is entered further down.
    const int64_t id = w.role("sun", "孙悟空", 1, kFirstTown, npc.x, npc.y);
    w.level(id, 10);

    auto c = connect();
    const auto roles = roleList(*c, "sun");
    ASSERT_EQ(roles.size(), 1u);
    // The login is done by hand instead of through play(), because the tile is in the character
    // packet that play() throws away.
    c->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str("sun")});
    const auto login = gameStart(*c);
    ASSERT_TRUE(login);
    EXPECT_TRUE(beside(login->x, login->y)) << "at the login: " << login->x << "," << login->y;
    // The corrected tile is written back. Otherwise the other players, who are told the stored
    // position, and the role itself would disagree about where it stands.
    EXPECT_EQ(seed().position(id), std::make_pair(login->x, login->y));

    auto p = play("sun");
    p->send(PT_PLAYER_MOVE, {Field::u32(static_cast<uint32_t>(npc.x)),
                             Field::u32(static_cast<uint32_t>(npc.y)), Field::u32(1)});
    p->send(PT_PING);
    ASSERT_TRUE(expectNext(*p, SPT_PING));
    // The correction is limited to logins and returns from a stage. During play the walk may end
    // on the NPC's tile, and the store keeps that, which sets up the second half of the test.
    EXPECT_EQ(seed().position(id), std::make_pair(npc.x, npc.y)) << "the walk ends on the NPC";
    p->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    ASSERT_TRUE(expectNext(*p, ST_NTF_TELEPORT));
    p->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    ASSERT_TRUE(expectNext(*p, ST_ENTER_STAGE));
    p->send(PT_EXIT_STAGE);
    auto back = expectNext(*p, ST_NTF_TELEPORT);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->readUint(), static_cast<uint32_t>(kFirstTown));
    // Two declarators in one statement are initialised from left to right, so the column is read
    // before the row, as the packet has them.
    const auto x = static_cast<int>(back->readUint()), y = static_cast<int>(back->readUint());
    EXPECT_TRUE(beside(x, y)) << "out of the stage: " << x << "," << y;
    EXPECT_EQ(seed().position(id), std::make_pair(x, y));
}

// ---- the stage result ----

class WorldStagePassTest : public WorldTownTest {
protected:
    // Into the stage and its battle data, as the client goes.
    void enterStage(TestClient& c, uint32_t stage) {
        // Reads strictly, so the link has to be drained of earlier values before the call. The
        // assertions return from this helper alone; a test calling it continues, and its next
        // expectation fails as well.
        c.send(PT_ENTER_STAGE, {Field::u32(stage), Field::u32(0)});
        ASSERT_TRUE(expectNext(c, ST_NTF_TELEPORT));
        c.send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
        ASSERT_TRUE(expectNext(c, ST_ENTER_STAGE));
    }
    static std::string keyed(const std::string& text) {
        // The signature of results: the MD5 of the text followed by the key from the settings. The
        // test and the server have to run with the same settings, or each correct result would be
        // refused like a forged one.
        return korin::strmd5(text + korin::Settings::instance().get("protocol_key"));
    }
    // PT_STAGE_PASS signed as the client signs it, unless a digest is given.
    static void sendPass(TestClient& c, uint32_t stage, const std::string& name, int64_t id, uint32_t hp,
                         uint32_t combos, uint32_t seconds,
                         std::optional<std::string> digest = std::nullopt) {
        // The values are joined without separators, so hp 100, 12 combos and 95 seconds end the
        // text with "1001295". The order has to match the server's exactly. The stage number is
        // signed by itself and not repeated here. Tests pass a digest of their own to forge a
        // result.
        const std::string values =
            name + std::to_string(id) + std::to_string(hp) + std::to_string(combos) + std::to_string(seconds);
        c.send(PT_STAGE_PASS,
               {Field::u32(stage), Field::str(keyed(std::to_string(stage))), Field::u32(hp),
                Field::u32(combos), Field::u32(seconds), Field::str(digest.value_or(keyed(values)))});
    }
    // The next packet of that type, past any others (values, bag cells), each of them due within
    // `quiet` of the one before.
    static std::unique_ptr<Answer> nextOf(TestClient& c, uint16_t type,
                                          std::chrono::milliseconds quiet = 2000ms) {
        // Up to twenty packets are read, and those of other types are thrown away, so a test
        // cannot look for one of them afterwards. When the link falls silent or the twenty are
        // used up, the failure is recorded and null is returned.
        for (int i = 0; i < 20; ++i) {
            auto p = c.receive(quiet);
            if (!p) break;
            if (p->getType() == type) return std::make_unique<Answer>(std::move(*p));
        }
        ADD_FAILURE() << protocol::name(type) << " expected";
        return nullptr;
    }
    // Reads past what follows an answer (the new values, the experience).
    static void drain(TestClient& c) {
        // Ends after 300 ms without a packet, so each call costs at least that long. Everything on
        // the link is discarded; it belongs before strict reads and after answers whose followers
        // do not matter.
        while (c.receive(300ms)) {
        }
    }
    static std::vector<uint32_t> words(Answer& p) {
        // Turns the unread rest of a packet into words, for comparing a whole answer at once.
        // Fewer than four bytes left over mean that the packet is not made of words from here on,
        // which the check reports.
        std::vector<uint32_t> out;
        while (p.remaining() >= 4) out.push_back(p.readUint());
        EXPECT_EQ(p.remaining(), 0u);
        return out;
    }
};

// A won stage: hp 100 %, 12 combos and 95 s score 1000, 100 and 900, which weigh 870, grade 1:
// the third amounts of the stage and its drop into the stored bag; the quest that targets the
// stage is met. The same result sent again is answered alike and gives nothing more.
TEST_F(WorldStagePassTest, AWonStageIsCheckedScoredAndPaidIntoTheStoreOnce) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    // Quest 1 is put under way so that the pass has something to fulfil; its state has to move
    // from 0 to 2.
    w.quest(id, 1, 0, 0);
    const int64_t silver = w.silver(id);
    auto c = play("sha");
    enterStage(*c, 10101);

    // The digest is a correct MD5 with the key, but over a text with an extra letter. This
    // separates a signature that does not fit from one that is merely unreadable, and the bag must
    // still be empty after it.
    sendPass(*c, 10101, "沙悟净", id, 100, 12, 95, keyed("沙悟净" + std::to_string(id) + "1001295x"));
    EXPECT_EQ(expectHint(*c), "战斗数据校验失败") << "a wrong digest is refused";
    EXPECT_EQ(seed().bagCount(id, 21002), 0);

    sendPass(*c, 10101, "沙悟净", id, 100, 12, 95);
    auto answer = expectNext(*c, ST_STAGE_PASS);
    ASSERT_TRUE(answer);
    // The first three words are the scores for hit points, combos and time. The store shows below
    // that 2400 is the silver and 50 the xiuwei. After the stage's type comes a list of one drop:
    // item 21002, once.
    const std::vector<uint32_t> expected{1000, 100, 900, 2400, 280, 50, STAGE_TYPE_NORMAL, 1, 21002, 1};
    EXPECT_EQ(words(*answer), expected);
    // Looked up past the values and bag cells that follow the answer, which this test checks in
    // the store and not packet by packet.
    auto quest = nextOf(*c, ST_QUEST_LIST);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->readUbyte(), 1);
    EXPECT_EQ(quest->readUint(), 1u);
    EXPECT_EQ(quest->readUbyte(), 2) << "the quest's objective is met";

    // What the store keeps (read anew: the server wrote it).
    EXPECT_EQ(seed().bagCount(id, 21002), 1);
    EXPECT_EQ(seed().silver(id), silver + 2400);
    EXPECT_EQ(seed().roleValue(id, "xiuwei"), 50);
    EXPECT_EQ(seed().questState(id, 1), std::make_pair(2, 1));
    tools::world::Store store(server.data() / "world.sqlite", tools::world::World::schemaText());
    // The store keeps 3 as the stage's rank for this result. Entering alone had left it at 0.
    EXPECT_EQ(tools::world::stages::find(store, id, 10101)->rank, 3);

    // Sent again (a resend after a reconnection): the same answer, nothing given twice.
    sendPass(*c, 10101, "沙悟净", id, 100, 12, 97);
    // The repeated result has 97 seconds instead of 95 and is signed correctly for that, yet it
    // gets the same words as the first one. The battle has been settled, so a later result for it
    // cannot pay again.
    auto again = expectNext(*c, ST_STAGE_PASS);
    ASSERT_TRUE(again);
    EXPECT_EQ(words(*again), expected);
    EXPECT_EQ(seed().bagCount(id, 21002), 1);
    EXPECT_EQ(seed().silver(id), silver + 2400);

    c->send(PT_EXIT_STAGE);
    ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
    sendPass(*c, 10101, "沙悟净", id, 100, 12, 95);
    // With the battle left, the same signed result is worth nothing: it counts only while the role
    // is inside the stage.
    EXPECT_EQ(expectHint(*c), "不在副本中");
}

// Companions in a stage: the one set to fight joins the battle data with its share of the
// character's values, and an invited one (candidate 1, 大师兄, model 111) with all of them; the
// invitation needs its price in vouchers at entry and takes it, counted, only at the pass.
TEST_F(WorldStagePassTest, FightingAndInvitedCompanionsJoinTheBattleAndTheInvitationIsPaidByAPass) {
    auto w = seed();
    const int64_t id = w.role("tang", "唐僧", 1, kFirstTown, 24, 10);
    // One voucher is just short of the price of 2, so the refusal below is about the price and not
    // about an empty purse.
    w.bindGold(id, 1);
    // Hired after the entry into the world (which would list them first).
    auto c = play("tang");
    {
        // The companions are written straight into the table: 95 is set to fight and 104 is owned
        // but resting. The three fighters below show that the resting one stays out of the battle.
        tools::world::Store store(server.data() / "world.sqlite", tools::world::World::schemaText());
        store.begin();
        store.exec("INSERT INTO role_brother (role_id, brother_id, fighting) VALUES (?, 95, 1), (?, 104, 0)", id,
                   id);
        store.commit();
    }
    c->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(4)});
    // The second field of the entry picks the invited companion, 0 standing for none. Number 4 is
    // no candidate, so the entry is refused before any price is looked at.
    EXPECT_EQ(expectHint(*c), "伙伴不存在");
    c->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(1)});
    EXPECT_EQ(expectHint(*c), "礼券不足") << "the first invitation costs 2";
    // Ten vouchers, so that the payment of 2 leaves 8, a number that neither no payment nor a
    // double one would give.
    w.bindGold(id, 10);
    c->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(1)});
    ASSERT_TRUE(expectNext(*c, ST_BATTLE_ASSIST));
    ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
    c->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    auto data = expectNext(*c, ST_ENTER_STAGE);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->readUint(), 10101u);
    ASSERT_EQ(data->readUint(), 1u);
    EXPECT_EQ(data->readUint(), static_cast<uint32_t>(id));
    ASSERT_EQ(data->readInt(), 3) << "the character, the fighting companion, the invited one";
    struct Fighter {
        uint32_t player, partner, type, object, combatant;
        std::string name;
        std::map<uint16_t, int32_t> values;
    };
    // Reads one fighter of the battle data and moves the shared reader to the start of the next.
    // The fields are the same for characters and companions, so three calls in a row take the
    // player's whole list.
    auto fighter = [&] {
        Fighter f;
        f.player = data->readUint();
        f.name = data->readString();
        f.partner = data->readUint();
        f.type = data->readUint();
        f.object = data->readUint();
        data->readUint();  // update index
        EXPECT_EQ(data->readInt(), 1) << "the role's team";
        f.combatant = data->readUint();
        for (uint8_t n = data->readUbyte(); n > 0; --n) {
            const uint16_t code = data->readUshort();
            f.values[code] = data->readInt();
        }
        for (uint32_t n = data->readUint(); n > 0; --n) data->readUint(), data->readUint();
        return f;
    };
    // The declarators are initialised in order, which gives the order on the wire: the character,
    // the hired companion, the invited one.
    const Fighter own = fighter(), hired = fighter(), invited = fighter();
    EXPECT_EQ(own.type, 1u);
    const auto* row = propBrother().get(95);
    ASSERT_TRUE(row);
    EXPECT_EQ(hired.player, static_cast<uint32_t>(id));
    EXPECT_EQ(hired.name, row->Name);
    EXPECT_EQ(hired.partner, 95u);
    EXPECT_EQ(hired.type, 3u) << "a hired companion";
    EXPECT_EQ(hired.combatant, static_cast<uint32_t>(row->MonPartner));
    // The product is cut down to a whole number by the cast, as the server does it; rounding
    // instead would miss by one for some shares.
    EXPECT_EQ(hired.values.at(KzAttrCode::MAX_HP),
              static_cast<int32_t>(own.values.at(KzAttrCode::MAX_HP) * row->Param))
        << "its share of the character's values";
    EXPECT_EQ(invited.name, "大师兄");
    EXPECT_EQ(invited.partner, 111u);
    EXPECT_EQ(invited.type, 3u);
    EXPECT_EQ(invited.combatant, static_cast<uint32_t>(propBrother().get(111)->MonPartner));
    EXPECT_EQ(invited.values.at(KzAttrCode::MAX_HP), own.values.at(KzAttrCode::MAX_HP));
    EXPECT_EQ((std::set<uint32_t>{own.object, hired.object, invited.object}).size(), 3u);
    // Entering checks the vouchers without taking them. A player who leaves or loses has paid
    // nothing.
    EXPECT_EQ(seed().roleValue(id, "bind_gold"), 10) << "nothing is paid before the pass";

    sendPass(*c, 10101, "唐僧", id, 100, 12, 95);
    ASSERT_TRUE(expectNext(*c, ST_STAGE_PASS));
    // The counter of invitations comes among the packets behind the result. It reads 1 because the
    // invitation is counted at the pass, together with its payment.
    auto count = nextOf(*c, ST_SEND_ONE_CNT_CTRL);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->readUint(), static_cast<uint32_t>(COUNT_CTRL_BROTHER));
    EXPECT_EQ(count->readUint(), 1u);
    drain(*c);
    EXPECT_EQ(seed().roleValue(id, "bind_gold"), 8);

    // The next entry without a companion neither asks for nor takes vouchers.
    c->send(PT_EXIT_STAGE);
    ASSERT_TRUE(nextOf(*c, ST_NTF_TELEPORT));
    enterStage(*c, 10101);
    sendPass(*c, 10101, "唐僧", id, 100, 12, 95);
    ASSERT_TRUE(nextOf(*c, ST_STAGE_PASS));
    drain(*c);
    // Still 8 after a second pass: the invitation belonged to the first entry and is not carried
    // over to the next battle.
    EXPECT_EQ(seed().roleValue(id, "bind_gold"), 8);
}

// An elite stage deals four cards and allows its elite drop count of picks (3): each pick puts
// its card's item in the bag, the last one reveals the card left; a card turns once.
TEST_F(WorldStagePassTest, AnEliteStagesCardsArePickedIntoTheBag) {
    auto w = seed();
    const int64_t id = w.role("zhu", "猪八戒", 1, kFirstTown, 24, 10);
    // Elite stages open at level 11, as the stage lists show; below that the entry would be
    // refused.
    w.level(id, 11);
    auto c = play("zhu");
    enterStage(*c, 20101);
    sendPass(*c, 20101, "猪八戒", id, 40, 60, 200);
    auto answer = expectNext(*c, ST_STAGE_PASS);
    ASSERT_TRUE(answer);
    // hp 40 % scores 300, 60 combos 600, 200 s 600: 150 + 240 + 60 = 450, grade 3.
    EXPECT_EQ(words(*answer), (std::vector<uint32_t>{300, 600, 600, 1200, 140, 25, STAGE_TYPE_ELITE, 4, 3}));
    drain(*c);

    // The answer to a pick, then the item's new bag cell.
    auto pick = [&](uint32_t card) {
        c->send(PT_STAGE_SELECT_REWARD, {Field::u32(card)});
        auto p = expectNext(*c, ST_STAGE_SELECT_REWARD);
        EXPECT_TRUE(expectNext(*c, ST_CREATE_ITEM));
        return p ? words(*p) : std::vector<uint32_t>{};
    };
    EXPECT_EQ(pick(1), (std::vector<uint32_t>{2, 1, 11001, 1}));
    // Card 1 again, while picks are left. The refusal must not use one up, which the next pick
    // shows by leaving 1 and not 0.
    c->send(PT_STAGE_SELECT_REWARD, {Field::u32(1)});
    EXPECT_EQ(expectHint(*c), "这张牌已翻开");
    EXPECT_EQ(pick(2), (std::vector<uint32_t>{1, 2, 12001, 1}));
    EXPECT_EQ(pick(4), (std::vector<uint32_t>{0, 4, 26003, 1}));
    // Comes unasked after the third and last pick: the one card not turned, number 3, with the
    // item the role did not get.
    auto shown = expectNext(*c, ST_STAGE_SHOW_REWARD);
    ASSERT_TRUE(shown);
    EXPECT_EQ(words(*shown), (std::vector<uint32_t>{1, 21002, 1, 3}));
    c->send(PT_STAGE_SELECT_REWARD, {Field::u32(3)});
    EXPECT_EQ(expectHint(*c), "翻牌次数已用完");
    // The three picked items are in the stored bag, and the one merely shown is not.
    for (int64_t item : {11001, 12001, 26003}) EXPECT_EQ(seed().bagCount(id, item), 1) << item;
    EXPECT_EQ(seed().bagCount(id, 21002), 0);
}

// An elite stage's day: a pass uses a challenge, none left refuses the entry, and attempts are
// bought with gold at 10, 20 and 30 up to the VIP level's cap (VIP 4: three a day), each
// purchase a challenge more.
TEST_F(WorldStagePassTest, ALimitedStagesChallengesAreUsedByPassesAndBoughtWithGold) {
    auto w = seed();
    const int64_t id = w.role("zhu", "猪八戒", 1, kFirstTown, 24, 10);
    w.level(id, 11);
    w.values(id, 0, 4);
    w.gold(id, 100);
    // One challenge left instead of the day's full number, so that a single pass reaches the
    // limit.
    w.counter(id, COUNT_CTRL_ELITE_LEFT, 1);
    auto c = play("zhu");
    // Reads the next counter packet, requires it to be the counter expected and answers its value.
    // -1 for a missing packet cannot be mistaken for a counter that has reached 0.
    auto counter = [&](uint32_t expectedId) -> int64_t {
        auto p = nextOf(*c, ST_SEND_ONE_CNT_CTRL);
        if (!p) return -1;
        EXPECT_EQ(p->readUint(), expectedId);
        return p->readUint();
    };

    enterStage(*c, 20101);
    sendPass(*c, 20101, "猪八戒", id, 40, 60, 200);
    ASSERT_TRUE(expectNext(*c, ST_STAGE_PASS));
    // The challenge is used by the pass and not by the entry. Leaving a stage without a result
    // would therefore cost none.
    EXPECT_EQ(counter(COUNT_CTRL_ELITE_LEFT), 0) << "the pass used the last challenge";
    drain(*c);
    c->send(PT_EXIT_STAGE);
    ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
    drain(*c);
    c->send(PT_ENTER_STAGE, {Field::u32(20101), Field::u32(0)});
    ASSERT_TRUE(expectNext(*c, ST_REMOVE_WAIT));
    auto refusal = expectNext(*c, ST_ENTER_STAGE_ERROR);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(words(*refusal), (std::vector<uint32_t>{20101, 4})) << "no challenge left today";

    // The gold that is left after each purchase: 100 - 10 = 90, then 90 - 20 = 70, then 70 - 30 =
    // 40. The price depends on how many were bought today, not on the number in the request.
    for (const int64_t gold : {90, 70, 40}) {
        c->send(PT_STAGE_INCR_TIMES, {Field::u32(20101), Field::u32(1)});
        // The purchases still open go 2, 1, 0 while the challenges go 1, 2, 3, so their sum stays
        // 3. The counters come in this order, then the money, then the answer.
        const int64_t open = counter(COUNT_CTRL_ELITE_BUY);
        EXPECT_EQ(counter(COUNT_CTRL_ELITE_LEFT), 3 - open);
        ASSERT_TRUE(nextOf(*c, ST_SET_NVAL));
        auto bought = expectNext(*c, ST_STAGE_INCR_TIMES);
        ASSERT_TRUE(bought);
        EXPECT_EQ(words(*bought), (std::vector<uint32_t>{20101, 1, 1}));
        EXPECT_EQ(seed().roleValue(id, "gold"), gold);
    }
    c->send(PT_STAGE_INCR_TIMES, {Field::u32(20101), Field::u32(1)});
    EXPECT_EQ(expectHint(*c), "今天的购买次数已经用完");
    EXPECT_EQ(seed().roleValue(id, "gold"), 40);
    // The refused fourth purchase moved nothing: no purchases open, three challenges, and the
    // stage's own record of extra attempts at 3.
    EXPECT_EQ(seed().counterValue(id, COUNT_CTRL_ELITE_BUY), 0);
    EXPECT_EQ(seed().counterValue(id, COUNT_CTRL_ELITE_LEFT), 3);
    EXPECT_EQ(seed().number("SELECT incr_times FROM role_stage WHERE role_id = ? AND stage_id = 20101", id), 3);
    c->send(PT_ENTER_STAGE, {Field::u32(20101), Field::u32(0)});
    EXPECT_TRUE(expectNext(*c, ST_NTF_TELEPORT)) << "a bought challenge lets the role in";
}

// A won stage costs the stamina its kind announces, as much as the role has left, once: the
// same result sent again takes nothing more.
TEST_F(WorldStagePassTest, AWonStageCostsTheStaminaOfItsKindOnce) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 11);
    // Both kinds of limited stages get three challenges, enough for the one elite pass and the two
    // demon-king passes below; the normal stage has no limit.
    w.counter(id, COUNT_CTRL_ELITE_LEFT, 3);
    w.counter(id, COUNT_CTRL_MOW_LEFT, 3);
    auto c = play("sha");
    drain(*c);
    struct Case {
        const char* what;
        uint32_t stage;
        int power, left;
    };
    // The differences give the prices: 5 for a normal, 10 for an elite and 20 for a demon-king
    // stage. The last case shows that a role with 7 left may still play for 20 and ends at 0, not
    // below.
    const Case cases[] = {
        {"a normal stage", 10101, 50, 45},
        {"an elite stage", 20101, 50, 40},
        {"a demon-king stage", 30101, 50, 30},
        {"a demon-king stage with less than it costs", 30101, 7, 0},
    };
    for (const auto& k : cases) {
        // Set anew before each entry, so a case does not depend on what the one before it used up.
        w.power(id, k.power);
        enterStage(*c, k.stage);
        sendPass(*c, k.stage, "沙悟净", id, 100, 12, 30);
        ASSERT_TRUE(expectNext(*c, ST_STAGE_PASS)) << k.what;
        // Empty until a power value arrives, so a server that stores the cost but does not tell
        // the client fails. If the code came more than once, the last value would count.
        std::optional<int32_t> sent;
        for (auto p = c->receive(300ms); p; p = c->receive(300ms)) {
            if (p->getType() != ST_SET_NVAL) continue;
            korin::PacketReader in(*p);
            in.readUint();
            for (int n = in.readUbyte(); n > 0; --n) {
                const uint16_t code = in.readUshort();
                const int32_t value = in.readInt();
                if (code == KzAttrCode::POWER) sent = value;
            }
        }
        EXPECT_EQ(sent, k.left) << k.what << ": the client is told";
        EXPECT_EQ(seed().roleValue(id, "power"), k.left) << k.what;
        // The result once more, within the same battle. The answer is repeated, and the stored
        // power must stay where the first result left it.
        sendPass(*c, k.stage, "沙悟净", id, 100, 12, 30);
        ASSERT_TRUE(expectNext(*c, ST_STAGE_PASS)) << k.what;
        drain(*c);
        EXPECT_EQ(seed().roleValue(id, "power"), k.left) << k.what << ": once";
        c->send(PT_EXIT_STAGE);
        ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
        drain(*c);
    }
}

// A battle over by its clock (demon-king stages allow 90 s) is settled as a won one: the time
// score is the stage-close table's for the seconds used, and the grade pays as for any pass.
TEST_F(WorldStagePassTest, AStageOverByItsClockIsScoredByTheSecondsUsedAndPaid) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 11);
    w.counter(id, COUNT_CTRL_MOW_LEFT, 3);
    auto c = play("sha");
    drain(*c);
    const struct {
        // Under 90 seconds of play score 900 and pay 2400. From 301 seconds on the time scores 100
        // and the pay drops to 1200, and a value far beyond any battle, 20000 s, is taken the same
        // way instead of being refused.
        uint32_t seconds, time_score, silver;
    } cases[] = {{90, 900, 2400}, {301, 100, 1200}, {20000, 100, 1200}};
    for (const auto& k : cases) {
        // Refilled for each round, since a pass of this kind takes stamina. The three rounds use
        // up the three challenges set above.
        w.power(id, 50);
        const int64_t silver = seed().silver(id);
        enterStage(*c, 30101);
        sendPass(*c, 30101, "沙悟净", id, 100, 0, k.seconds);
        auto answer = expectNext(*c, ST_STAGE_PASS);
        ASSERT_TRUE(answer) << k.seconds << " s";
        const auto got = words(*answer);
        // The size is asserted because the words are indexed below. An answer of this kind has no
        // drop list behind the stage's type, unlike those of the normal and elite stages.
        ASSERT_EQ(got.size(), 7u) << "a demon-king stage's answer ends at its stage type";
        EXPECT_EQ(got[0], 1000u);
        EXPECT_EQ(got[1], 100u);
        EXPECT_EQ(got[2], k.time_score) << k.seconds << " s";
        EXPECT_EQ(got[3], k.silver) << k.seconds << " s";
        EXPECT_EQ(got[6], static_cast<uint32_t>(STAGE_TYPE_MOW));
        drain(*c);
        EXPECT_EQ(seed().silver(id), silver + k.silver) << k.seconds << " s";
        c->send(PT_EXIT_STAGE);
        ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
        drain(*c);
    }
}

// Purchases the server refuses, each leaving the gold and the counters as they were.
TEST_F(WorldStagePassTest, AttemptPurchasesOutsideTheRulesAreRefused) {
    auto w = seed();
    // Three roles, each with one obstacle: "zhu" could pay and buy, so its cases fail by the
    // request itself; "sha" has the allowance but 5 gold for a price of 10; "tang" has the gold
    // but no allowance at VIP 0.
    const int64_t rich = w.role("zhu", "猪八戒", 1, kFirstTown, 24, 10);
    w.level(rich, 11);
    w.values(rich, 0, 4);
    w.gold(rich, 100);
    const int64_t poor = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(poor, 11);
    w.values(poor, 0, 4);
    w.gold(poor, 5);
    const int64_t plain = w.role("tang", "唐三藏", 1, kFirstTown, 24, 10);
    w.level(plain, 11);
    w.gold(plain, 100);
    struct Case {
        const char* account;
        uint32_t stage, times;
        const char* hint;
    } cases[] = {
        {"zhu", 20101, 2, "一次只能购买一次挑战"},
        {"zhu", 20101, 0, "一次只能购买一次挑战"},
        {"zhu", 10101, 1, "此副本不能购买挑战次数"},  // a normal stage has no daily limit
        {"zhu", 999999, 1, "此副本不能购买挑战次数"},
        {"zhu", 20102, 1, "此副本还未开启！"},  // the elite stage before it is not passed
        {"sha", 20101, 1, "元宝不足"},
        {"tang", 20101, 1, "今天的购买次数已经用完"},  // VIP 0 buys none
    };
    for (const auto& k : cases) {
        // A new login for each case gives a link without leftovers, which expectHint() needs. The
        // login of an account used before simply takes its role over.
        auto c = play(k.account);
        c->send(PT_STAGE_INCR_TIMES, {Field::u32(k.stage), Field::u32(k.times)});
        EXPECT_EQ(expectHint(*c), k.hint) << k.account << " " << k.stage << " x" << k.times;
    }
    for (const int64_t role : {rich, poor, plain}) {
        // Zero rows and not merely unchanged values: a refused purchase must not even create the
        // counter or the stage entry it would have written.
        EXPECT_EQ(seed().number("SELECT COUNT(*) FROM role_counter WHERE role_id = ?", role), 0) << role;
        EXPECT_EQ(seed().number("SELECT COUNT(*) FROM role_stage WHERE role_id = ?", role), 0) << role;
    }
    EXPECT_EQ(seed().roleValue(rich, "gold"), 100);
    EXPECT_EQ(seed().roleValue(poor, "gold"), 5);
}

// ---- character growth: bag, equipment, forge, costume ----

// A block of the bag or an equipment list as the client reads it.
struct Block {
    // The part from strengthen on is filled for equipment and stays at zero for other items, whose
    // packets do not have it.
    int saveType = 0;
    int32_t id = 0;
    int cell = 0, count = 0, bind = 0;
    uint32_t strengthen = 0, engraveExp = 0;
    int engrave = 0;
    std::vector<std::pair<uint32_t, int>> holes;
};

Block readBlock(Answer& p) {
    Block b;
    b.saveType = p.readUbyte();
    b.id = p.readInt();
    b.cell = p.readUbyte();
    b.count = p.readUbyte();
    b.bind = p.readUbyte();
    // The save type decides about the layout: only equipment carries strengthening, engraving and
    // holes. Reading that part for a stack of gems would eat into the next item of the list.
    if (b.saveType == ITEM_ST_EQUIP) {
        b.strengthen = p.readUint();
        b.engrave = p.readUbyte();
        b.engraveExp = p.readUint();
        const int n = p.readUbyte();
        for (int i = 0; i < n && !p.isBad(); ++i) {
            // The gem is read on its own line because the order in which two arguments of one call
            // are evaluated is not fixed; with both reads inside the call, level and gem could be
            // swapped.
            const uint32_t gem = p.readUint();
            b.holes.emplace_back(gem, p.readUbyte());
        }
    }
    return b;
}

// One container as sent in ST_ITEM_BAG: the role's bag with partner 0, or the equipment list with
// the partner that wears it. Items are kept by cell, so two items claiming one cell leave a
// smaller map than the packet had entries.
struct ItemList {
    uint32_t partner = 0;
    int container = 0, usable = 0;
    std::map<int, Block> byCell;
};

ItemList readItemList(Answer& p) {
    ItemList l;
    l.partner = p.readUint();
    l.container = p.readUbyte();
    l.usable = p.readUbyte();
    const int n = p.readUbyte();
    for (int i = 0; i < n && !p.isBad(); ++i) {
        Block b = readBlock(p);
        l.byCell[b.cell] = b;
    }
    EXPECT_FALSE(p.isBad());
    EXPECT_EQ(p.remaining(), 0u);
    return l;
}

// The (code, value) pairs of a partner entry, read up to its orbs.
std::map<uint16_t, int32_t> readPartnerEntry(Answer& p) {
    // The skipped fields repeat the head of a partner entry as the join test reads it in full;
    // both must change together. The reader is left on the number of orbs, which the details of
    // another player go on to read, and the join helper ignores.
    for (int i = 0; i < 2; ++i) p.readUint();
    p.readString();
    p.readUint();
    p.readUint();
    p.readUbyte();
    p.readUbyte();
    p.readUint();
    p.readUbyte();
    std::map<uint16_t, int32_t> values;
    const int n = p.readUbyte();
    for (int i = 0; i < n && !p.isBad(); ++i) {
        const uint16_t code = p.readUshort();
        values[code] = p.readInt();
    }
    return values;
}

// Team stage battles and duels: the players enter together and the world relays their battle
// in lockstep.
class WorldLockstepTest : public WorldStagePassTest {
protected:
    // 悟空 and 八戒 in play in the first town, 八戒 in 悟空's team, every answer so far read but
    // the team's creation that 悟空 got and the whole team that 八戒 got.
    void formTeam() {
        // Leaves two answers unread on purpose, `created` and `teamInfo`, for the test that looks
        // into them. The assertions return from this function alone, so tests call it within
        // ASSERT_NO_FATAL_FAILURE to stop when the team did not come about.
        auto w = seed();
        wukong = w.role("wukong", "悟空", 1, kFirstTown, 24, 10);
        bajie = w.role("bajie", "八戒", 2, kFirstTown, 20, 10);
        w.level(bajie, 30);
        a = play("wukong");
        b = play("bajie");
        drain(*a);
        // The invitation goes by id and name, and the answer names the inviter with 1 for yes. The
        // team exists only from this answer on, which is when the leader hears of its creation.
        a->send(PT_TEAM_REQUEST_INVITE_TEAM, {Field::u32(static_cast<uint32_t>(bajie)), Field::str("八戒")});
        ASSERT_TRUE(nextOf(*b, ST_TEAM_REQUEST_INVITE_TEAM));
        b->send(PT_TEAM_RETURN_INVITE_TEAM, {Field::i8(1), Field::u32(static_cast<uint32_t>(wukong))});
        // The single equals sign is meant: the packet is stored in the member and the assertion
        // then tests the pointer.
        ASSERT_TRUE(teamInfo = nextOf(*b, ST_TEAM_INFO));
        ASSERT_TRUE(created = nextOf(*a, ST_TEAM_CREATE_TEAM));
        drain(*a);
        drain(*b);
    }
    // Both clients confirm the teleport and read the battle data; answers it, which must be
    // the same for both.
    std::unique_ptr<Answer> battleDataOfBoth(uint32_t stage) {
        // Both confirmations are sent before either battle data is awaited. Waiting for the first
        // client's data right after its own confirmation could hang if the server holds the battle
        // back until both scenes are loaded.
        for (TestClient* c : {a.get(), b.get()}) {
            auto notice = nextOf(*c, ST_NTF_TELEPORT);
            EXPECT_TRUE(notice);
            if (notice) EXPECT_EQ(notice->readUint(), stage);
            c->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
        }
        auto mine = nextOf(*a, ST_ENTER_STAGE);
        auto theirs = nextOf(*b, ST_ENTER_STAGE);
        if (!mine || !theirs) return nullptr;
        // The clients compute the battle side by side from this data, so it has to be equal to the
        // byte; any difference would let the two drift apart. The first client's copy is returned
        // with nothing read from it yet.
        EXPECT_EQ(mine->body(), theirs->body()) << "every client reads the same battle";
        return mine;
    }
    // Both clients ready: both get the start at step 0 with one seed; answers it.
    std::vector<uint32_t> startOfBoth() {
        // Both report ready before a start is awaited, because the relay begins the battle when
        // both are there. An empty list comes back if one of the starts is missing.
        a->send(PT_BATTLE_READY);
        b->send(PT_BATTLE_READY);
        std::vector<std::vector<uint32_t>> starts;
        for (TestClient* c : {a.get(), b.get()}) {
            auto start = nextOf(*c, ST_BATTLE_READY);
            if (!start) return {};
            starts.push_back(words(*start));
        }
        EXPECT_EQ(starts[0], starts[1]);
        return starts[0];
    }
    // The next drive that carries commands, read whole: its step, then each command's text.
    static std::optional<std::pair<uint32_t, std::vector<std::string>>> nextCommands(TestClient& c) {
        // The relay also sends drives that carry no command, one for each step. They are passed
        // over, up to a hundred, so that the test is not bound to the moment a command arrives.
        for (int i = 0; i < 100; ++i) {
            auto drive = nextOf(c, ST_BATTLE_DRIVE);
            if (!drive) return std::nullopt;
            const uint32_t step = drive->readUint();
            std::vector<std::string> texts;
            // Each command comes with a word that is skipped here and the text as the sender wrote
            // it. The whole drive is read, so commands of both players in one step are returned
            // together.
            for (uint32_t n = drive->readUint(); n > 0; --n) {
                drive->readUint();
                texts.push_back(drive->readString());
            }
            EXPECT_EQ(drive->remaining(), 0u);
            if (!texts.empty()) return std::make_pair(step, texts);
        }
        return std::nullopt;
    }
    // The steps of the next few drives.
    static std::vector<uint32_t> nextSteps(TestClient& c, int n) {
        // May return fewer steps than asked for when the drives stop coming, which the caller has
        // to check before it indexes the list.
        std::vector<uint32_t> steps;
        while (static_cast<int>(steps.size()) < n) {
            auto drive = nextOf(c, ST_BATTLE_DRIVE);
            if (!drive) break;
            steps.push_back(drive->readUint());
        }
        return steps;
    }

    int64_t wukong = 0, bajie = 0;
    std::unique_ptr<TestClient> a, b;
    // Filled by formTeam() and read once by the test on combat power; the other tests leave them
    // alone.
    std::unique_ptr<Answer> created, teamInfo;
};

// Every team message carries the combat power the server works out for each member: the
// creation the leader's, each member record its member's, the recruit list the team's sum.
TEST_F(WorldLockstepTest, TeamMessagesCarryTheMembersCombatPower) {
    ASSERT_NO_FATAL_FAILURE(formTeam());
    auto w = seed();
    // Worked out by the server's own function from the stored level and equipment. The roles
    // differ in job and level, which makes the two numbers differ.
    const int64_t wukongPower = w.combatPower(wukong), bajiePower = w.combatPower(bajie);
    ASSERT_GT(wukongPower, 0);
    ASSERT_NE(wukongPower, bajiePower) << "levels apart, so a swap would show";

    created->readUint();
    created->readString();
    EXPECT_EQ(created->readUint(), static_cast<uint32_t>(wukongPower));

    teamInfo->readUint();
    teamInfo->readString();
    EXPECT_EQ(teamInfo->readUint(), static_cast<uint32_t>(wukong)) << "the leader";
    ASSERT_EQ(teamInfo->readUbyte(), 2);
    // Collected by id, so the test does not require an order of the members. A member left out
    // would read as 0 and fail.
    std::map<uint32_t, uint32_t> power;
    for (int i = 0; i < 2; ++i) {
        const uint32_t id = teamInfo->readUint();
        teamInfo->readString();
        for (int k = 0; k < 3; ++k) teamInfo->readUbyte();
        teamInfo->readUint();
        power[id] = teamInfo->readUint();
    }
    EXPECT_FALSE(teamInfo->isBad());
    EXPECT_EQ(power[static_cast<uint32_t>(wukong)], static_cast<uint32_t>(wukongPower));
    EXPECT_EQ(power[static_cast<uint32_t>(bajie)], static_cast<uint32_t>(bajiePower));

    // The list asks for the teams recruiting for one stage. The new team is found there without
    // any recruiting step of its own, with its leader and its number of members.
    b->send(PT_TEAM_RECRUIT_GET_INFO, {Field::u32(10101)});
    auto list = nextOf(*b, ST_TEAM_RECRUIT_GET_INFO);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->readUint(), 1u);
    list->readUint();
    EXPECT_EQ(list->readUint(), static_cast<uint32_t>(wukong));
    list->readUbyte();
    EXPECT_EQ(list->readUbyte(), 2) << "members";
    list->readString();
    EXPECT_EQ(list->readUint(), static_cast<uint32_t>(wukongPower + bajiePower));
    EXPECT_EQ(list->remaining(), 0u);
}

// The leader takes its team into the stage: both are teleported, both read the same battle data
// with both characters and the stage's monsters, both get one start, and a command of either
// comes back to both in the same drive.
TEST_F(WorldLockstepTest, ATeamEntersItsStageTogetherAndTheRelayRunsItsBattle) {
    ASSERT_NO_FATAL_FAILURE(formTeam());
    b->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    // The member tries first, while the team is still in town, so the refusal is about its rank in
    // the team and not about a battle already under way.
    EXPECT_EQ(expectHint(*b), "只有队长才可以进入战斗");
    a->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    auto data = battleDataOfBoth(10101);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->readUint(), 10101u);
    ASSERT_EQ(data->readUint(), 2u) << "both players";
    // This test reads no further than the first player, whose place the leader has. The rest of
    // the data has been compared between the clients already, and its layout is covered by the
    // single-player test.
    EXPECT_EQ(data->readUint(), static_cast<uint32_t>(wukong)) << "the leader first";

    const auto start = startOfBoth();
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0], 0u) << "step 0, then the seed";

    // Two commands from two links, which can reach the relay in either order and within one step
    // or two. The checks below therefore fix the step for both clients, but not the order of the
    // commands.
    a->send(PT_BATTLE_CMD, {Field::str("1|move_end"), Field::u32(0), Field::u32(420)});
    b->send(PT_BATTLE_CMD, {Field::str("2|jump"), Field::u32(0), Field::u32(17)});
    auto mine = nextCommands(*a), theirs = nextCommands(*b);
    ASSERT_TRUE(mine && theirs);
    // Lockstep depends on this: a command is carried out in the step of its drive, so both clients
    // have to find it in the same one.
    EXPECT_EQ(mine->first, theirs->first) << "the same step on both";
    std::vector<std::string> both = mine->second;
    if (both.size() == 1) {  // the two came in on either side of a step
        auto rest = nextCommands(*a);
        ASSERT_TRUE(rest);
        both.insert(both.end(), rest->second.begin(), rest->second.end());
    }
    // Sorted before the comparison, because which of the two commands the relay took first is left
    // to chance.
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, (std::vector<std::string>{"1|move_end", "2|jump"}));
}

// A role whose link closes leaves its team (the member left is told and leads it now) and its
// battle, where the other plays on; once the last one leaves the stage nothing more is sent.
TEST_F(WorldLockstepTest, ARoleWhoseLinkClosesIsOutOfItsTeamAndItsBattle) {
    ASSERT_NO_FATAL_FAILURE(formTeam());
    a->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    ASSERT_TRUE(battleDataOfBoth(10101));
    ASSERT_EQ(startOfBoth().size(), 2u);
    // The leader's connection goes without leaving the team or the stage. The server must do both
    // for it, and pass the lead on, or the member left would be stuck in a team it cannot take
    // anywhere.
    a.reset();
    // The departure comes before the change of the leader. Since nextOf() throws away other
    // packets, looking for them in the wrong order would lose the first.
    auto left = nextOf(*b, ST_TEAM_LEAVE_TEAM);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->readUint(), static_cast<uint32_t>(wukong));
    auto leader = nextOf(*b, ST_TEAM_CHANGE_LEADER);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->readUint(), static_cast<uint32_t>(bajie));
    // Three drives with growing steps show that the relay no longer waits for the client that is
    // gone.
    const auto steps = nextSteps(*b, 3);
    ASSERT_EQ(steps.size(), 3u) << "the drives go on for the one left";
    EXPECT_LT(steps[0], steps[2]);

    b->send(PT_EXIT_STAGE);
    ASSERT_TRUE(nextOf(*b, ST_NTF_TELEPORT));
    drain(*b);
    // The drives had been arriving in a steady stream, so 400 ms of silence are enough to tell
    // that the battle's clock has stopped.
    EXPECT_FALSE(b->receive(400ms)) << "no drive once the battle is closed";
    // Back in town the role is alone: its own stage entry is its own battle again.
    enterStage(*b, 10101);
}

// A duel between two roles of one town, started from the control file: both enter the duel
// stage, each reads both characters (the challenged one on the other side) and no monsters; the
// winner's result names its opponent.
TEST_F(WorldLockstepTest, ADuelTakesBothRolesIntoTheDuelStageOnOppositeSides) {
    // No team here: the two roles are seeded apart, and the duel brings them together. The links
    // are drained, since each has heard of the other's arrival in the town.
    auto w = seed();
    wukong = w.role("wukong", "悟空", 1, kFirstTown, 24, 10);
    bajie = w.role("bajie", "八戒", 2, kFirstTown, 20, 10);
    a = play("wukong");
    b = play("bajie");
    drain(*a);
    drain(*b);
    // The control file names both roles by id. The server starts the duel without a request of
    // either client, and both get the teleport into stage 10008 unasked.
    server.control("{\"duels\": [{\"challenger\": " + std::to_string(wukong) +
                   ", \"challenged\": " + std::to_string(bajie) + "}]}");
    auto data = battleDataOfBoth(10008);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->readUint(), 10008u);
    ASSERT_EQ(data->readUint(), 2u);
    // Player and side in the order of the data. The last field read before the combatant is the
    // team: 1 for the challenger and -1 for the challenged, which is what makes the clients let
    // them fight each other.
    std::vector<std::pair<uint32_t, int32_t>> sides;
    for (int i = 0; i < 2; ++i) {
        const uint32_t player = data->readUint();
        ASSERT_EQ(data->readInt(), 1) << "the character alone";
        data->readUint();
        data->readString();
        data->readUint();
        data->readUint();
        data->readUint();
        data->readUint();
        sides.emplace_back(player, data->readInt());
        data->readUint();
        for (uint8_t n = data->readUbyte(); n > 0; --n) data->readUshort(), data->readInt();
        for (uint32_t n = data->readUint(); n > 0; --n) data->readUint(), data->readUint();
    }
    EXPECT_EQ(sides, (std::vector<std::pair<uint32_t, int32_t>>{{static_cast<uint32_t>(wukong), 1},
                                                                {static_cast<uint32_t>(bajie), -1}}));
    EXPECT_EQ(data->readUint(), 0u) << "no monsters";
    EXPECT_EQ(data->remaining(), 0u);
    ASSERT_EQ(startOfBoth().size(), 2u);

    // The winner's result: a wrong opponent is refused, the right one taken without an answer.
    b->send(PT_STAGE_PASS, {Field::u32(10008), Field::str(keyed("10008")), Field::str("沙僧")});
    // A result of this stage has three fields: the stage, its digest and the opponent's name. 沙僧
    // is not in this duel; 悟空 is, and that result is taken silently.
    EXPECT_EQ(expectHint(*b), "对手不存在");
    b->send(PT_STAGE_PASS, {Field::u32(10008), Field::str(keyed("10008")), Field::str("悟空")});
    b->send(PT_EXIT_STAGE);
    ASSERT_TRUE(nextOf(*b, ST_NTF_TELEPORT)) << "the result had no answer of its own";
}

class WorldGrowthTest : public WorldServerTest {
protected:
    // The table of items is loaded on first use, and loading it makes the names known that
    // KzIdConst::resolve() looks up. The tests dereference the resolved ids directly, so the call
    // has to come before them.
    void SetUp() override {
        WorldServerTest::SetUp();
        propItem();  // the item constants the cases name
    }

    // The cells of a new role's bag, as the world fills it.
    enum Cell {
        // Numbered from 1 like the cells themselves: YELLOW is 7, WEAPON_RUNE 9, BOX 11 and ELIXIR
        // 12. The order repeats the server's filling of a new bag, and the first growth test
        // checks that there are twelve cells. Inserting a starting item shifts the names behind
        // it.
        WEAPON = 1,
        CAP,
        NECK,
        CLOTH,
        RING,
        SHOE,
        YELLOW,
        PURPLE,
        WEAPON_RUNE,
        CAP_RUNE,
        BOX,
        ELIXIR
    };
    // The silver a created role starts with. The tests of prices compare with it after their first
    // payment, so they must not spend anything before.
    static constexpr int kStartSilver = 100000;

    // A new role joined on a new link; its bag and equipment lists are read into bag/equip,
    // and the arrivals of the `others` roles already in the town.
    std::unique_ptr<TestClient> join(const std::string& account, const std::string& name, int others = 0) {
        // Makes the role through the client's own creation, so it has the starting bag, unlike a
        // role from WorldSeed. The members role, values, bag and equip are overwritten at each
        // call: a test that joins two roles keeps the first one's id beforehand.
        auto c = connect();
        roleList(*c, account);
        const auto e = create(*c, account, name);
        EXPECT_TRUE(e);
        role = e ? static_cast<int64_t>(e->playerId) : 0;
        c->send(PT_JOIN_GAME);
        EXPECT_TRUE(expectNext(*c, ST_JOIN_GAME_END));
        auto partners = expectNext(*c, ST_ALL_PARTNER_NVAL);
        if (partners) {
            partners->readUbyte();
            values = readPartnerEntry(*partners);
        }
        if (auto p = expectNext(*c, ST_ITEM_BAG)) bag = readItemList(*p);
        if (auto p = expectNext(*c, ST_ITEM_BAG)) equip = readItemList(*p);
        for (uint16_t t :
             {ST_SET_NVAL, ST_SKILL_GET_LIST, ST_REWARD_INFO, ST_VIP_GIFT_INFO, ST_QUEST_LIST, ST_ALL_NPC})
            EXPECT_TRUE(expectNext(*c, t)) << protocol::name(t);
        // One arrival for each player already in the town. Too low a number leaves packets that
        // disturb the strict reads of the test, too high a number fails here.
        for (int i = 0; i < others; ++i) EXPECT_TRUE(expectNext(*c, ST_PLAYER_ENTER_AOI));
        return c;
    }

    // The role's state written the way the world stores it, while the server runs.
    void write(const std::string& sql) {
        // A store of its own for each statement, opened beside the server and committed at once,
        // so that the server sees the change at its next request.
        tools::world::Store store(server.data() / "world.sqlite", tools::world::World::schemaText());
        store.begin();
        store.exec(sql);
        store.commit();
    }
    void setRole(const std::string& column, int64_t value) {
        // Changes the role of the latest join(), whichever that is. The column is put into the
        // statement as text, which is fine for the names written in these tests.
        write("UPDATE role SET " + column + " = " + std::to_string(value) +
              " WHERE id = " + std::to_string(role));
    }

    // The ST_PARTNER_VAL answers that follow, by code, up to the next other packet (kept).
    std::map<uint16_t, int32_t> partnerValues(TestClient& c, std::optional<korin::Packet>& next) {
        // The end of the values can be seen only by reading one packet too many. That packet is
        // handed back through `next`, so the caller can still use it; after 500 ms of silence
        // `next` is empty.
        std::map<uint16_t, int32_t> out;
        for (;;) {
            next = c.receive(500ms);
            if (!next || next->getType() != ST_PARTNER_VAL) return out;
            Answer a(std::move(*next));
            EXPECT_EQ(a.readUint(), static_cast<uint32_t>(role));
            const uint16_t code = a.readUshort();
            out[code] = a.readInt();
        }
    }
    std::map<uint16_t, int32_t> partnerValues(TestClient& c) {
        std::optional<korin::Packet> next;
        auto out = partnerValues(c, next);
        // The message reads the packet behind `next`, which is valid because a failed expectation
        // alone evaluates it, and the expectation fails only when a packet is there.
        EXPECT_FALSE(next) << "unexpected " << protocol::name(next->getType());
        return out;
    }

    // ST_SET_NVAL of the money: silver and gold.
    std::pair<int32_t, int32_t> money(Answer& p) {
        EXPECT_EQ(p.readUint(), static_cast<uint32_t>(role));
        std::map<uint16_t, int32_t> v;
        const int n = p.readUbyte();
        for (int i = 0; i < n; ++i) {
            const uint16_t code = p.readUshort();
            v[code] = p.readInt();
        }
        // A code that was not sent reads as 0 here. The tests compare with the exact amount
        // expected, so a missing silver value is noticed except where 0 is the right answer.
        return {v[KzAttrCode::SILVER], v[KzAttrCode::GOLD]};
    }

    int64_t role = 0;
    std::map<uint16_t, int32_t> values;
    ItemList bag, equip;
};

TEST_F(WorldGrowthTest, ANewRoleJoinsWithItsBagItsEmptyEquipmentAndItsCombatValues) {
    auto c = join("bag", "背包客");
    EXPECT_EQ(bag.partner, 0u) << "the bag is partner 0";
    EXPECT_EQ(bag.container, BACKPACK_TYPE_BAG);
    EXPECT_EQ(bag.usable, 30);
    ASSERT_EQ(bag.byCell.size(), 12u);
    const Block& weapon = bag.byCell.at(WEAPON);
    EXPECT_EQ(weapon.saveType, ITEM_ST_EQUIP);
    // The bag is compared by the names of the item table, and the names are resolved at run time,
    // so renumbering an item in the data needs no change here.
    EXPECT_EQ(weapon.id, *KzIdConst::resolve("II_EQUIP_WEAPON_QINGFENG_06"));
    EXPECT_EQ(weapon.strengthen, 1u);
    EXPECT_EQ(weapon.engrave, 1);
    // Two holes, both empty: no gem and no level. The holes are sent even when nothing is set in
    // them, so their number can be checked.
    EXPECT_EQ(weapon.holes, (std::vector<std::pair<uint32_t, int>>{{0, 0}, {0, 0}}));
    const Block& gems = bag.byCell.at(YELLOW);
    EXPECT_EQ(gems.saveType, ITEM_ST_NORMAL) << "only equipment carries the equipment part";
    EXPECT_EQ(gems.id, 11001);
    EXPECT_EQ(gems.count, 5);
    EXPECT_EQ(bag.byCell.at(WEAPON_RUNE).count, 20);
    EXPECT_EQ(equip.partner, static_cast<uint32_t>(role)) << "the character is its own main partner";
    EXPECT_EQ(equip.container, BACKPACK_TYPE_EQUIP);
    EXPECT_TRUE(equip.byCell.empty());
    // The character's values are there with the join and are above zero without any equipment. The
    // next test measures the gain of a weapon against them.
    for (uint16_t code :
         {KzAttrCode::MAX_HP, KzAttrCode::MELEE_ATK, KzAttrCode::CRITICAL_ATK, KzAttrCode::GS})
        EXPECT_GT(values[code], 0) << code;
}

TEST_F(WorldGrowthTest, EquippingMovesThePieceRaisesTheValuesAndSwapsWithTheWornOne) {
    auto c = join("equip", "装备者");
    const int32_t gs = values[KzAttrCode::GS];
    // The request names the bag cell, the slot and the wearer. Slot 3 is the weapon's, 2 the cap's
    // and 1 the necklace's in these tests.
    c->send(PT_EQUIP_ITEM, {Field::i8(WEAPON), Field::i8(3), Field::u32(static_cast<uint32_t>(role))});
    auto done = expectNext(*c, ST_EQUIP_ITEM);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->readUbyte(), 1);
    EXPECT_EQ(done->readUint(), static_cast<uint32_t>(role));
    EXPECT_EQ(done->readUbyte(), WEAPON);
    EXPECT_EQ(done->readUbyte(), 3);
    // QINGFENG_06 raises the melee attack by 36 at its first level.
    auto changed = partnerValues(*c);
    EXPECT_EQ(changed[KzAttrCode::MELEE_ATK], values[KzAttrCode::MELEE_ATK] + 36);
    EXPECT_GT(changed[KzAttrCode::GS], gs) << "the combat power rises";
    // Hit points do not depend on a weapon, so they must be missing from the answer. A server that
    // sent the full set of values would pass the other checks and fail this one.
    EXPECT_FALSE(changed.count(KzAttrCode::MAX_HP)) << "only what moved is sent";

    struct Refused {
        const char* what;
        int cell, slot;
        uint32_t partner;
        const char* text;
    } refusals[] = {
        {"a helmet into the weapon slot", CAP, 3, static_cast<uint32_t>(role), "装备位置不符"},
        {"a gem", YELLOW, 3, static_cast<uint32_t>(role), "该物品不能装备"},
        {"an empty cell", 29, 3, static_cast<uint32_t>(role), "物品不存在"},
        {"another partner", CAP, 2, 999999, "伙伴不存在"},
    };
    for (const auto& r : refusals) {
        c->send(PT_EQUIP_ITEM, {Field::i8(static_cast<int8_t>(r.cell)),
                                Field::i8(static_cast<int8_t>(r.slot)), Field::u32(r.partner)});
        EXPECT_EQ(expectHint(*c), r.text) << r.what;
    }

    // The box holds a second weapon; equipping it puts the worn one into its cell.
    c->send(PT_USE_ITEM, {Field::i8(BOX), Field::u32(static_cast<uint32_t>(role))});
    // Gathers, for each cell the box touches, the number of items in it afterwards. The order of
    // the cell packets is left open, and the money packet, which comes behind them, ends the loop.
    std::map<int, int> cells;
    int32_t silver = 0;
    for (;;) {
        auto p = c->receive(500ms);
        if (!p) break;
        Answer a(std::move(*p));
        if (a.getType() == ST_SET_NVAL) {
            silver = money(a).first;
            break;
        }
        // A deletion tells what is left in the cell and not what was taken, so the used box
        // reports 0.
        if (a.getType() == ST_DELETE_ITEM) {
            a.readUbyte();
            a.readUbyte();
            const int cell = a.readUbyte();
            cells[cell] = a.readInt();
        } else {
            ASSERT_EQ(a.getType(), ST_CREATE_ITEM);
            a.readUbyte();
            a.readUbyte();
            a.readUint();
            a.readUint();
            // The equipment part stands in the middle of the packet and is present for equipment
            // alone. It has to be skipped with its exact widths to reach the list of cells, which
            // must have one entry here.
            if (a.readUint() == ITEM_ST_EQUIP) {
                a.readUint(), a.readUbyte(), a.readUint();
                const int holes = a.readUbyte();
                for (int i = 0; i < holes; ++i) a.readUint(), a.readUbyte();
            }
            ASSERT_EQ(a.readUint(), 1u);
            const int cell = a.readUbyte();
            cells[cell] = static_cast<int>(a.readUint());
        }
    }
    EXPECT_EQ(cells[BOX], 0) << "the box is used up";
    EXPECT_EQ(cells[YELLOW], 10) << "five more gems join the stack";
    // Cell 1 was freed when the first weapon was put on. The new one lands there, so the next
    // request can again equip from the cell WEAPON.
    EXPECT_EQ(cells[WEAPON], 1) << "the second weapon takes the first free cell";
    EXPECT_EQ(silver, kStartSilver + 10000) << "the box's silver is paid out";

    c->send(PT_EQUIP_ITEM, {Field::i8(WEAPON), Field::i8(3), Field::u32(static_cast<uint32_t>(role))});
    ASSERT_TRUE(expectNext(*c, ST_EQUIP_ITEM));
    // The weapon from the box is the same kind as the worn one, so the swap leaves the values as
    // they are and no value packet follows. The old weapon is now in the bag cell of the new one.
    EXPECT_TRUE(partnerValues(*c).empty()) << "the same piece again: nothing moves";
    // Unequipped, the piece goes into the first free cell (the box's).
    c->send(PT_UNEQUIP_ITEM, {Field::i8(3), Field::u32(static_cast<uint32_t>(role))});
    auto off = expectNext(*c, ST_UNEQUIP_ITEM);
    ASSERT_TRUE(off);
    off->readUbyte();
    off->readUint();
    EXPECT_EQ(off->readUbyte(), 3);
    // The free cells are searched from the first one: cell 1 holds the swapped weapon and the
    // others their starting items, so the used box's cell 11 is the lowest free one.
    EXPECT_EQ(off->readUbyte(), BOX);
    // Without the weapon the melee attack returns to the exact value of the join, so nothing of
    // the bonus is left over from the swap.
    EXPECT_EQ(partnerValues(*c)[KzAttrCode::MELEE_ATK], values[KzAttrCode::MELEE_ATK]);
    c->send(PT_UNEQUIP_ITEM, {Field::i8(3), Field::u32(static_cast<uint32_t>(role))});
    EXPECT_EQ(expectHint(*c), "该位置没有装备");

    // What the role wears is kept: the next join lists it.
    c->send(PT_EQUIP_ITEM, {Field::i8(CAP), Field::i8(2), Field::u32(static_cast<uint32_t>(role))});
    ASSERT_TRUE(expectNext(*c, ST_EQUIP_ITEM));
    partnerValues(*c);
    // Logged in step by step, because join() would try to create a new role. The cap was equipped
    // last, with the weapon already taken off, so the worn list has exactly one entry.
    auto d = connect();
    const auto roles = roleList(*d, "equip");
    d->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str("equip")});
    ASSERT_TRUE(gameStart(*d));
    d->send(PT_JOIN_GAME);
    for (uint16_t t : {ST_JOIN_GAME_END, ST_ALL_PARTNER_NVAL}) ASSERT_TRUE(expectNext(*d, t));
    ASSERT_TRUE(expectNext(*d, ST_ITEM_BAG));
    auto worn = expectNext(*d, ST_ITEM_BAG);
    ASSERT_TRUE(worn);
    const ItemList after = readItemList(*worn);
    ASSERT_EQ(after.byCell.size(), 1u);
    EXPECT_EQ(after.byCell.begin()->first, 2);
    EXPECT_EQ(after.byCell.begin()->second.id, *KzIdConst::resolve("II_EQ_CAP_01"));
}

TEST_F(WorldGrowthTest, StrengtheningTakesTheSilverOfTheStepWithinTheWearersLevel) {
    auto c = join("forge", "铁匠");
    const uint32_t me = static_cast<uint32_t>(role);
    // Strengthening works on a worn piece by its slot, so the weapon has to be put on first. Its
    // value packets are read away to keep the following reads strict.
    c->send(PT_EQUIP_ITEM, {Field::i8(WEAPON), Field::i8(3), Field::u32(me)});
    ASSERT_TRUE(expectNext(*c, ST_EQUIP_ITEM));
    partnerValues(*c);
    c->send(PT_STRENGTHEN, {Field::u32(me), Field::u32(3)});
    EXPECT_EQ(expectHint(*c), "装备强化等级不能超过角色等级") << "level 1 wears strengthen level 1";
    // Raises the level past the limit without earning it. The piece starts at strengthening 1, so
    // at role level 1 the step to 2 was refused before its price mattered.
    setRole("level", 10);
    c->send(PT_STRENGTHEN, {Field::u32(me), Field::u32(3)});
    auto info = expectNext(*c, ST_STRENGTHEN_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readUint(), 3u);
    EXPECT_EQ(info->readUint(), static_cast<uint32_t>(*KzIdConst::resolve("II_EQUIP_WEAPON_QINGFENG_06")));
    // The packet names the slot, the item and the new strengthening level, 2 after the first step.
    EXPECT_EQ(info->readUint(), 2u);
    auto paid = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(paid);
    EXPECT_EQ(money(*paid).first, kStartSilver - 700) << "reaching level 2 costs 500 + 2 x 100";
    EXPECT_FALSE(partnerValues(*c).empty()) << "the melee attack and the combat power grow";
    c->send(PT_STRENGTHEN, {Field::u32(me), Field::u32(2)});
    EXPECT_EQ(expectHint(*c), "该位置没有装备");
    // One coin short of the price, which tests the border of the comparison; with exactly 1000
    // further down the step succeeds and leaves 0.
    setRole("silver", 999);
    c->send(PT_STRENGTHEN, {Field::u32(me), Field::u32(3)});
    EXPECT_EQ(expectHint(*c), "金币不足") << "level 3 costs 1000";
    // A refused step changed nothing: the next one still starts from level 2.
    setRole("silver", 1000);
    c->send(PT_STRENGTHEN, {Field::u32(me), Field::u32(3)});
    auto again = expectNext(*c, ST_STRENGTHEN_INFO);
    ASSERT_TRUE(again);
    again->readUint();
    again->readUint();
    // Level 3 and not 4: the refused attempt in between has not advanced the piece.
    EXPECT_EQ(again->readUint(), 3u);
    auto last = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(last);
    EXPECT_EQ(money(*last).first, 0);
}

TEST_F(WorldGrowthTest, HolesTakeGemsRiseWithThreeOfALevelAndGemsMerge) {
    auto c = join("gems", "宝石匠");
    const uint32_t me = static_cast<uint32_t>(role);
    c->send(PT_EQUIP_ITEM, {Field::i8(WEAPON), Field::i8(3), Field::u32(me)});
    ASSERT_TRUE(expectNext(*c, ST_EQUIP_ITEM));
    partnerValues(*c);
    struct Hole {
        int status;
        uint32_t current, gem;
        int level;
    };
    // Reads the holes of each worn piece, two for each slot, into a map by slot. Asking the map
    // for slots[slot] also creates the pair of holes that the loop then fills in place.
    auto readHoles = [&](Answer& p) {
        EXPECT_EQ(p.readUint(), me);
        std::map<uint32_t, std::array<Hole, 2>> slots;
        const int n = p.readUbyte();
        for (int i = 0; i < n; ++i) {
            const uint32_t slot = p.readUint();
            for (auto& h : slots[slot]) {
                h.status = p.readUbyte();
                h.current = p.readUint();
                h.gem = p.readUint();
                h.level = p.readUbyte();
            }
        }
        EXPECT_EQ(p.remaining(), 0u);
        return slots;
    };
    c->send(PT_INLAY_INFO, {Field::u32(me)});
    auto info = expectNext(*c, ST_INLAY_INFO);
    ASSERT_TRUE(info);
    auto holes = readHoles(*info);
    // The weapon is the one piece worn, so a single slot is listed. Empty slots do not appear.
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_EQ(holes[3][0].status, 1) << "a yellow gem fits the weapon";
    EXPECT_EQ(holes[3][0].gem, 11001u);
    // Five gems of the fitting kind lie in the bag. After the inlay the same field still says 5,
    // as the gem in the hole is counted with the four left.
    EXPECT_EQ(holes[3][0].current, 5u);

    c->send(PT_INLAY_UPGRADE, {Field::u32(me), Field::u32(3), Field::i8(1)});
    EXPECT_EQ(expectHint(*c), "升级所需要的宝石不足") << "an empty hole has nothing to raise";
    c->send(PT_INLAY, {Field::u32(me), Field::u32(3), Field::i8(1)});
    auto inlaid = expectNext(*c, ST_INLAY);
    ASSERT_TRUE(inlaid);
    EXPECT_EQ(inlaid->readUint(), me);
    EXPECT_EQ(inlaid->readUint(), 3u);
    EXPECT_EQ(inlaid->readUbyte(), 1);
    EXPECT_EQ(inlaid->readUint(), 11001u);
    EXPECT_EQ(inlaid->readUbyte(), 1);
    auto left = expectNext(*c, ST_CREATE_ITEM);  // the stack of cell YELLOW, one gem less
    ASSERT_TRUE(left);
    auto paid = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(paid);
    // Half the starting silver goes for this gem. The rest of 50000 is less than the 150000 for
    // the next level, which the refusal below makes use of.
    EXPECT_EQ(money(*paid).first, kStartSilver - 50000) << "a level-1 gem costs 50000";
    auto after = expectNext(*c, ST_INLAY_INFO);
    ASSERT_TRUE(after);
    holes = readHoles(*after);
    EXPECT_EQ(holes[3][0].status, 3) << "four in the bag and the one in the hole: it can rise";
    EXPECT_EQ(holes[3][0].current, 5u);
    EXPECT_EQ(holes[3][0].gem, 11001u);
    // Three parts add up: the value without equipment, 36 from the weapon and 75 from the gem.
    EXPECT_EQ(partnerValues(*c)[KzAttrCode::MELEE_ATK], values[KzAttrCode::MELEE_ATK] + 36 + 75);

    c->send(PT_INLAY_UPGRADE, {Field::u32(me), Field::u32(3), Field::i8(1)});
    EXPECT_EQ(expectHint(*c), "金币不足") << "a level-2 gem costs 150000";
    setRole("silver", 150000);
    c->send(PT_INLAY_UPGRADE, {Field::u32(me), Field::u32(3), Field::i8(1)});
    auto raised = expectNext(*c, ST_INLAY_UPGRADE);
    ASSERT_TRUE(raised);
    // The first three fields repeat the request. The gem in the hole is now 11002, the next level
    // of 11001.
    raised->readUint(), raised->readUint(), raised->readUbyte();
    EXPECT_EQ(raised->readUint(), 11002u);
    auto stack = expectNext(*c, ST_CREATE_ITEM);
    ASSERT_TRUE(stack);
    for (int i = 0; i < 2; ++i) stack->readUbyte();
    stack->readUint(), stack->readUint(), stack->readUint(), stack->readUint();
    EXPECT_EQ(stack->readUbyte(), YELLOW);
    // Raising takes three gems of a level. The one in the hole is one of them, so the stack of
    // four gives two and two are left.
    EXPECT_EQ(stack->readUint(), 2u) << "two gems of the level join the one in the hole";
    ASSERT_TRUE(expectNext(*c, ST_SET_NVAL));
    ASSERT_TRUE(expectNext(*c, ST_INLAY_INFO));
    partnerValues(*c);

    // Merging: three gems of a level make one of the next.
    c->send(PT_INLAY_STONE_MERGE, {Field::u32(YELLOW), Field::u32(1)});
    // The two gems left from the raise are one short of a merge. Here no hole lends a third one,
    // unlike in the raise before.
    EXPECT_EQ(expectHint(*c), "宝石不足") << "two left";
    c->send(PT_INLAY_STONE_MERGE, {Field::u32(WEAPON_RUNE), Field::u32(1)});
    EXPECT_EQ(expectHint(*c), "只有宝石可以合成");
    c->send(PT_INLAY_STONE_MERGE, {Field::u32(PURPLE), Field::u32(1)});
    auto gone = expectNext(*c, ST_DELETE_ITEM);
    ASSERT_TRUE(gone);
    gone->readUbyte(), gone->readUbyte();
    EXPECT_EQ(gone->readUbyte(), PURPLE);
    // The purple stack is used up completely by one merge, which is reported as a cell with
    // nothing left; the new gem then comes as an item of its own.
    EXPECT_EQ(gone->readInt(), 0);
    auto made = expectNext(*c, ST_CREATE_ITEM);
    ASSERT_TRUE(made);
    made->readUbyte(), made->readUbyte();
    EXPECT_EQ(made->readUint(), 14002u);
    auto merged = expectNext(*c, ST_INLAY_STONE_MERGE);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->readUint(), 1u);
}

TEST_F(WorldGrowthTest, EngravingFillsLevelsWithStonesOrWithTheDaysGold) {
    auto c = join("rune", "刻印师");
    const uint32_t me = static_cast<uint32_t>(role);
    c->send(PT_EQUIP_ITEM, {Field::i8(WEAPON), Field::i8(3), Field::u32(me)});
    ASSERT_TRUE(expectNext(*c, ST_EQUIP_ITEM));
    partnerValues(*c);
    c->send(PT_ENGRAVE, {Field::u32(me), Field::u32(3), Field::u32(1), Field::u32(21)});
    // One more than the twenty stones in the bag. The request is refused as a whole and does not
    // use the stones that are there, as the next request with all twenty shows.
    EXPECT_EQ(expectHint(*c), "没有足够符石") << "twenty in the bag";
    // Twenty stones: 200 experience fill level 1 (80) and level 2 (120).
    c->send(PT_ENGRAVE, {Field::u32(me), Field::u32(3), Field::u32(1), Field::u32(20)});
    auto used = expectNext(*c, ST_DELETE_ITEM);
    ASSERT_TRUE(used);
    auto engraved = expectNext(*c, ST_ENGRAVE);
    ASSERT_TRUE(engraved);
    EXPECT_EQ(engraved->readUint(), me);
    EXPECT_EQ(engraved->readUint(), 3u);
    // Each stone gives 10 experience, so twenty give 200: 80 fill the first level and 120 the
    // second. The engraving stands at level 3 with 0 experience towards the next.
    EXPECT_EQ(engraved->readUbyte(), 3);
    EXPECT_EQ(engraved->readUint(), 0u);
    partnerValues(*c);  // a bonus of 2 % of 36 moves no whole point yet

    c->send(PT_ENGRAVE, {Field::u32(me), Field::u32(3), Field::u32(2), Field::u32(0)});
    EXPECT_EQ(expectHint(*c), "元宝不足");
    // Enough for the first two engravings of the day, 2 + 4, and nothing for the third. The gold
    // starts at 0, as the refusal above shows.
    setRole("gold", 6);
    for (int t = 1; t <= 2; ++t) {
        c->send(PT_ENGRAVE, {Field::u32(me), Field::u32(3), Field::u32(2), Field::u32(0)});
        auto counter = expectNext(*c, ST_SEND_ONE_CNT_CTRL);
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->readUint(), 219u);
        EXPECT_EQ(counter->readUint(), static_cast<uint32_t>(t));
        auto paid = expectNext(*c, ST_SET_NVAL);
        ASSERT_TRUE(paid);
        // The price rises with the number of times today: 6 - 2 leaves 4, and 4 - 4 leaves 0. The
        // counter sent before carries that number, and must be stored for the next price to be
        // right.
        EXPECT_EQ(money(*paid).second, t == 1 ? 4 : 0) << "2 x t gold for the t-th of the day";
        auto step = expectNext(*c, ST_ENGRAVE);
        ASSERT_TRUE(step);
        step->readUint(), step->readUint();
        EXPECT_EQ(step->readUbyte(), 3);
        // Each payment gives 30 experience, on top of what the stage already has: 30, then 60,
        // both within level 3.
        EXPECT_EQ(step->readUint(), 30u * t);
        partnerValues(*c);
    }
    c->send(PT_ENGRAVE, {Field::u32(me), Field::u32(3), Field::u32(2), Field::u32(0)});
    EXPECT_EQ(expectHint(*c), "元宝不足") << "the third costs 6";
    c->send(PT_ENGRAVE, {Field::u32(me), Field::u32(3), Field::u32(7), Field::u32(0)});
    EXPECT_EQ(expectHint(*c), "刻印方式无效");
}

TEST_F(WorldGrowthTest, TheBagIsSortedAndDiscardedFromAndOtherPlayersAreLookedAt) {
    auto c = join("sort", "整理者");
    const uint32_t me = static_cast<uint32_t>(role);
    c->send(PT_DELETE_ITEM, {Field::i8(BACKPACK_TYPE_BAG), Field::i8(YELLOW), Field::i32(2)});
    auto fewer = expectNext(*c, ST_DELETE_ITEM);
    ASSERT_TRUE(fewer);
    EXPECT_EQ(fewer->readUbyte(), 1);
    EXPECT_EQ(fewer->readUbyte(), BACKPACK_TYPE_BAG);
    EXPECT_EQ(fewer->readUbyte(), YELLOW);
    // The answer has the number that remains, 5 - 2 = 3. The refusals below build on it: 4 is now
    // more than the stack.
    EXPECT_EQ(fewer->readInt(), 3);
    struct Refused {
        const char* what;
        int container, cell;
        int32_t count;
        const char* text;
    } refusals[] = {
        {"equipment cannot be dropped", BACKPACK_TYPE_BAG, WEAPON, 1, "该物品不能丢弃"},
        {"more than the stack", BACKPACK_TYPE_BAG, YELLOW, 4, "数量无效"},
        {"none", BACKPACK_TYPE_BAG, YELLOW, 0, "数量无效"},
        {"the equipment list", BACKPACK_TYPE_EQUIP, 3, 1, "只能丢弃背包中的物品"},
    };
    for (const auto& r : refusals) {
        c->send(PT_DELETE_ITEM, {Field::i8(static_cast<int8_t>(r.container)),
                                 Field::i8(static_cast<int8_t>(r.cell)), Field::i32(r.count)});
        EXPECT_EQ(expectHint(*c), r.text) << r.what;
    }
    // Sorting packs the bag from cell 1, equipment first, then by item id.
    c->send(PT_DELETE_ITEM, {Field::i8(BACKPACK_TYPE_BAG), Field::i8(CAP_RUNE), Field::i32(10)});
    // The ten cap runes are the whole stack, so cell 10 is emptied in the middle of the bag.
    // Sorting has to close that gap, which leaves cells 1 to 11 filled without a hole.
    ASSERT_TRUE(expectNext(*c, ST_DELETE_ITEM));
    c->send(PT_ADJUST_ITEM, {Field::i8(BACKPACK_TYPE_BAG)});
    auto sorted = expectNext(*c, ST_ITEM_BAG);
    ASSERT_TRUE(sorted);
    const ItemList l = readItemList(*sorted);
    ASSERT_EQ(l.byCell.size(), 11u);
    // The walk through the sorted bag keeps the id before it and whether equipment is still
    // running. At the first other item the id starts over from 0, since the second group is
    // ordered by itself; from then on equipment may not appear again. Equal ids would fail too, as
    // stacks of one item belong together.
    int32_t previous = 0;
    bool equipment = true;
    for (int cell = 1; cell <= 11; ++cell) {
        ASSERT_TRUE(l.byCell.count(cell)) << cell;
        const Block& b = l.byCell.at(cell);
        if (b.saveType != ITEM_ST_EQUIP) {
            if (equipment) previous = 0;
            equipment = false;
        }
        EXPECT_EQ(b.saveType == ITEM_ST_EQUIP, equipment) << cell;
        EXPECT_GT(b.id, previous) << cell;
        previous = b.id;
    }

    // Another player's details: its character with its values and what it wears.
    auto other = join("other", "路人甲", 1);
    // join() has overwritten `role` with the newcomer, so the id is taken here for looking it up
    // from the first player's link.
    const uint32_t them = static_cast<uint32_t>(role);
    ASSERT_TRUE(expectNext(*c, ST_PLAYER_ENTER_AOI)) << "the newcomer in the town";
    other->send(PT_EQUIP_ITEM, {Field::i8(NECK), Field::i8(1), Field::u32(them)});
    ASSERT_TRUE(expectNext(*other, ST_EQUIP_ITEM));
    c->send(PT_GET_PLAYER_DETAILS, {Field::u32(them)});
    auto details = expectNext(*c, ST_OTHER_ALL_PTN);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->readUbyte(), 1) << "job";
    details->readUbyte();
    details->readUint();
    details->readString();
    ASSERT_EQ(details->readUbyte(), 1);
    // The entry of another player's character has the same layout as the one in its own join, so
    // the same reader serves for both and stops before the orbs.
    const auto v = readPartnerEntry(*details);
    EXPECT_EQ(v.at(KzAttrCode::LV), 1);
    EXPECT_GT(v.at(KzAttrCode::GS), 0);
    EXPECT_EQ(details->readUbyte(), 0) << "orbs";
    details->readUbyte();
    details->readUbyte();
    ASSERT_EQ(details->readUbyte(), 1);
    // The worn piece uses the layout of a bag block, with the slot in the place of the cell.
    const Block neck = readBlock(*details);
    EXPECT_EQ(neck.cell, 1);
    EXPECT_EQ(neck.id, *KzIdConst::resolve("II_EQ_NECK_01"));
    EXPECT_EQ(details->remaining(), 0u);
    c->send(PT_GET_PLAYER_DETAILS, {Field::u32(999999)});
    EXPECT_EQ(expectHint(*c), "玩家不存在");
    (void)me;
}

TEST_F(WorldGrowthTest, TheCostumeIsKeptAndMalformedGrowthRequestsAreRefused) {
    auto c = join("dress", "时装");
    c->send(PT_DRESS_UP);
    ASSERT_TRUE(expectNext(*c, ST_DRESS_UP));
    c->send(PT_DRESS_TAKE_OFF);
    ASSERT_TRUE(expectNext(*c, ST_DRESS_TAKE_OFF));
    c->send(PT_PTN_INVITE, {Field::u32(3)});
    EXPECT_EQ(expectHint(*c), "没有可招募的伙伴");
    // As in the test of malformed requests: a correct frame around a body that ends too early, so
    // the reading of the fields is what fails.
    auto frame = [](uint16_t type, std::vector<uint8_t> body) {
        return korin::Packet(type, std::move(body)).encode();
    };
    // Numbers take four bytes, high byte first. The first body gives cell 1 and slot 3 and then
    // two of the partner's four bytes; the merge has a complete cell, 7, and no count.
    const std::pair<const char*, std::vector<uint8_t>> cut[] = {
        {"equip cut in the partner", frame(PT_EQUIP_ITEM, {1, 3, 0, 0})},
        {"strengthen cut in the slot", frame(PT_STRENGTHEN, {0, 0, 0, 1, 0})},
        {"inlay without its hole", frame(PT_INLAY, {0, 0, 0, 1, 0, 0, 0, 3})},
        {"engrave cut in the count", frame(PT_ENGRAVE, {0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1})},
        {"merge cut", frame(PT_INLAY_STONE_MERGE, {0, 0, 0, 7})},
    };
    for (const auto& [what, bytes] : cut) {
        c->sendBytes(bytes);
        EXPECT_FALSE(expectHint(*c).empty()) << what;
    }
    // The five refusals must not have cost the link, which the ping on the same connection shows.
    c->send(PT_PING);
    EXPECT_TRUE(expectNext(*c, SPT_PING));
}

// Companions: bought once for their gold, then set to fight or rest; every change answers with
// the whole list, and the list is kept for the role.
TEST_F(WorldGrowthTest, CompanionsAreBoughtOnceForGoldAndEveryChangeRefreshesTheList) {
    auto c = join("brothers", "结义");
    struct List {
        std::vector<uint32_t> owned, fighting;
    };
    // The list is two counted lists in one packet, the owned companions and those set to fight.
    // The strict read also makes sure that it comes directly behind the answer or the money it
    // belongs to.
    auto readList = [&]() {
        List l;
        auto p = expectNext(*c, ST_BROTHER_LIST);
        EXPECT_TRUE(p);
        if (!p) return l;
        for (int32_t n = p->readInt(); n > 0; --n) l.owned.push_back(p->readUint());
        for (int32_t n = p->readInt(); n > 0; --n) l.fighting.push_back(p->readUint());
        EXPECT_EQ(p->remaining(), 0u);
        return l;
    };
    using Ids = std::vector<uint32_t>;
    c->send(PT_BROTHER_LIST);
    EXPECT_EQ(readList().owned, Ids{});

    constexpr uint32_t kCheap = 95;   // 588 gold
    constexpr uint32_t kDear = 111;   // 5888 gold
    // Enough gold for the cheap companion and not for the dear one, so one amount serves for both
    // the refusal and the purchase.
    setRole("gold", 1000);
    c->send(PT_BROTHER_BUY, {Field::u32(kDear)});
    EXPECT_EQ(expectHint(*c), "元宝不足");
    c->send(PT_BROTHER_BUY, {Field::u32(4242)});
    // An id outside the table is refused by its own text and not by the price, so the lookup comes
    // before the payment.
    EXPECT_EQ(expectHint(*c), "伙伴不存在");
    c->send(PT_BROTHER_FIGHT, {Field::u32(kCheap), Field::u32(1)});
    EXPECT_EQ(expectHint(*c), "尚未拥有该伙伴");

    c->send(PT_BROTHER_BUY, {Field::u32(kCheap)});
    EXPECT_TRUE(expectNext(*c, ST_BROTHER_BUY));
    auto paid = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(paid);
    // The purchase is answered in three packets: the confirmation, the new gold and the whole
    // list. The new companion is owned but not set to fight by itself.
    EXPECT_EQ(money(*paid).second, 1000 - 588);
    List after = readList();
    EXPECT_EQ(after.owned, Ids{kCheap});
    EXPECT_EQ(after.fighting, Ids{});
    c->send(PT_BROTHER_BUY, {Field::u32(kCheap)});
    EXPECT_EQ(expectHint(*c), "已拥有该伙伴") << "and it is not paid twice";

    c->send(PT_BROTHER_FIGHT, {Field::u32(kCheap), Field::u32(1)});
    EXPECT_TRUE(expectNext(*c, ST_BROTHER_FIGHT));
    EXPECT_EQ(readList().fighting, Ids{kCheap});
    c->send(PT_BROTHER_FIGHT, {Field::u32(kCheap), Field::u32(0)});
    EXPECT_TRUE(expectNext(*c, ST_BROTHER_FIGHT));
    after = readList();
    EXPECT_EQ(after.owned, Ids{kCheap});
    EXPECT_EQ(after.fighting, Ids{});

    // The body has the companion's number and ends before the flag. The constant 95 may stand in a
    // list of bytes because it is a compile-time value that fits into one.
    c->sendBytes(korin::Packet(PT_BROTHER_FIGHT, {0, 0, 0, kCheap}).encode());
    EXPECT_FALSE(expectHint(*c).empty()) << "a fight request without its flag";
    c->send(PT_BROTHER_LIST);
    EXPECT_EQ(readList().owned, Ids{kCheap});
}

}  // namespace

// ---- quests, daily quests, sweeps and practice ----

class WorldQuestTest : public WorldTownTest {
protected:
    // A request answered with a hint refusal; the refusal's text.
    std::string refused(TestClient& c, uint16_t type, std::vector<Field> fields = {}) {
        // Sends a request that has to be refused and returns the hint, so a test can compare
        // request and reason in one line. Leftover packets on the link would be taken for the
        // answer.
        c.send(type, fields);
        return expectHint(c);
    }
    // Requests name an NPC by the object id it has in the town and not by its id in the tables;
    // the server's own function converts the one into the other.
    static uint32_t npcObject(int64_t npc) { return tools::world::objectIdOfNpc(npc); }
    // The account's role logged in on a new link and its join asked for; the join's packets
    // are left to read.
    std::unique_ptr<TestClient> join(const std::string& account) {
        // The counterpart of play(): it stops right after the join request. The tests that look at
        // what a join brings behind the NPC list need these packets unread.
        auto c = connect();
        const auto roles = roleList(*c, account);
        EXPECT_EQ(roles.size(), 1u);
        if (roles.empty()) return c;
        c->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str(account)});
        EXPECT_TRUE(gameStart(*c));
        c->send(PT_JOIN_GAME);
        return c;
    }
    // ST_DAILY_QUEST_UPDATE as (finished, kind, status).
    std::tuple<uint32_t, uint32_t, uint32_t> dailyState(TestClient& c) {
        // Reads the update strictly, as the very next packet. Where a reward's values come first,
        // the tests use after() and take the fields one by one. A missing packet gives three
        // zeros, and the failure is recorded.
        auto p = expectNext(c, ST_DAILY_QUEST_UPDATE);
        if (!p) return {};
        const uint32_t n = p->readUint(), kind = p->readUint(), status = p->readUint();
        EXPECT_EQ(p->remaining(), 0u);
        return {n, kind, status};
    }
    // Reads past the value updates of a reward until the packet of that type.
    std::unique_ptr<Answer> after(TestClient& c, uint16_t type) {
        // Gives up after twenty packets or two seconds of silence. What it passes over is gone, so
        // values that matter have to be checked in the store instead.
        for (int i = 0; i < 20; ++i) {
            auto p = c.receive(2000ms);
            if (!p) break;
            if (p->getType() == type) return std::make_unique<Answer>(std::move(*p));
        }
        ADD_FAILURE() << protocol::name(type) << " never came";
        return nullptr;
    }
};

TEST_F(WorldQuestTest, QuestRequestsAreRefusedOutsideTheirRules) {
    auto w = seed();
    const int64_t id = w.role("tang", "唐僧", 1, kFirstTown, 20, 12);
    // The progress is arranged so that each refusal has a quest that fits it: 1 is finished, 2 is
    // the next in line but asks for a higher level, 3 is under way, and 4 lies too far ahead.
    w.finished(id, 1);
    w.quest(id, 3, 0, 0);
    auto c = play("tang");
    const uint32_t npc = npcObject(101);
    struct Case {
        const char* what;
        uint16_t type;
        std::vector<Field> fields;
        const char* why;
    };
    const std::vector<Case> cases{
        {"no such quest", PT_ACCEPT_QUEST, {Field::u32(npc), Field::u32(99999)}, "任务不存在"},
        {"an NPC that does not give it",
         PT_ACCEPT_QUEST,
         {Field::u32(npcObject(102)), Field::u32(2)},
         "请到任务NPC处"},
        {"a main quest already finished", PT_ACCEPT_QUEST, {Field::u32(npc), Field::u32(1)}, "任务已完成"},
        {"an accepted quest again", PT_ACCEPT_QUEST, {Field::u32(npc), Field::u32(3)}, "任务已接受"},
        {"a main quest ahead of the line",
         PT_ACCEPT_QUEST,
         {Field::u32(npc), Field::u32(4)},
         "请先完成前面的任务"},
        {"the next quest below its level", PT_ACCEPT_QUEST, {Field::u32(npc), Field::u32(2)}, "等级不足"},
        {"handing in a quest not accepted",
         PT_COMPLETE_QUEST,
         {Field::u32(npc), Field::u32(2)},
         "任务未接受"},
        {"handing in a quest under way", PT_COMPLETE_QUEST, {Field::u32(npc), Field::u32(3)}, "任务尚未完成"},
        {"giving up a quest not accepted", PT_CANCEL_QUEST, {Field::u32(2)}, "任务未接受"},
        {"giving up no such quest", PT_CANCEL_QUEST, {Field::u32(99999)}, "任务不存在"},
    };
    // All on one link without a pause: a refusal consists of the two packets that expectHint()
    // reads, so nothing is left over for the next case.
    for (const auto& k : cases) EXPECT_EQ(refused(*c, k.type, k.fields), k.why) << k.what;
    // Nothing of it was stored: quest 3 is still under way, quest 2 not accepted.
    EXPECT_EQ(w.questState(id, 3), std::make_pair(0, 0));
    EXPECT_EQ(w.questState(id, 2), std::make_pair(-1, -1));
    // A quest request before the role has joined the world.
    auto d = connect();
    // The link has neither an account nor a role. The request is refused with a hint and does not
    // reach the quest rules.
    EXPECT_EQ(refused(*d, PT_ACCEPT_QUEST, {Field::u32(npc), Field::u32(2)}), "请先进入游戏");
}

TEST_F(WorldQuestTest, DailyQuestsRunTenADayForTheRewardsOfTheLevel) {
    auto w = seed();
    const int64_t low = w.role("zhu", "猪八戒", 1, 102, 20, 12);  // out of the other's view
    const int64_t id = w.role("sha", "沙僧", 2, kFirstTown, 21, 12);
    // One role just below level 50, where the daily quests open, and one above it. The gold of 150
    // pays for one new set at 100 and not for a second.
    w.level(low, 49);
    w.level(id, 55);
    w.gold(id, 150);
    auto young = play("zhu");
    EXPECT_EQ(refused(*young, PT_DAILY_QUEST_UPDATE), "日常任务尚未开启");

    // From level 50 the join reports the day's state: the first quest offered.
    auto c = join("sha");
    ASSERT_TRUE(after(*c, ST_ALL_NPC));
    // The state is (finished today, kind, status). Status 2 is a quest on offer; the steps below
    // show 1 for one under way, and later 3 stands for one that is done and 4 for a completed set.
    EXPECT_EQ(dailyState(*c), std::make_tuple(0u, 7u, 2u));

    // A step is either a refusal, with its text in `why`, or an accepted request, with the state
    // that must come back. The steps run in order on one role, each starting from the state the
    // one before it left.
    struct Step {
        const char* what;
        uint16_t request;
        const char* why;  // the refusal, or nothing for an answer
        std::tuple<uint32_t, uint32_t, uint32_t> state;
    };
    const std::vector<Step> steps{
        {"claimed before it is done", PT_DAILY_QUEST_FINISH, "日常任务尚未完成", {}},
        {"given up before it is accepted", PT_DAILY_QUEST_GIVEUP, "没有进行中的日常任务", {}},
        {"a new set while quests are left", PT_DAILY_QUEST_REFRERSH, "今天的日常任务还没有完成", {}},
        {"accepted", PT_DAILY_QUEST_ACCEPT, nullptr, {0, 7, 1}},
        {"accepted twice", PT_DAILY_QUEST_ACCEPT, "没有可接的日常任务", {}},
        {"given up", PT_DAILY_QUEST_GIVEUP, nullptr, {0, 7, 2}},
        {"accepted again", PT_DAILY_QUEST_ACCEPT, nullptr, {0, 7, 1}},
    };
    for (const auto& s : steps) {
        // A null text means that the request is to be accepted. The state of a refused step is
        // empty and not compared.
        if (s.why) {
            EXPECT_EQ(refused(*c, s.request), s.why) << s.what;
        } else {
            c->send(s.request);
            EXPECT_EQ(dailyState(*c), s.state) << s.what;
        }
    }
    // Done (as a stage pass leaves it), the claim pays the day's first reward of level 55.
    const auto* reward = propDailyTask().get(55);
    ASSERT_TRUE(reward);
    // Status 3 is written straight into the store, so the test needs no stage battle to fulfil the
    // quest. The test of the daily kinds covers the way there.
    w.daily(id, 0, 7, 3);
    const int64_t silver = w.silver(id);
    c->send(PT_DAILY_QUEST_FINISH);
    auto state = after(*c, ST_DAILY_QUEST_UPDATE);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->readUint(), 1u);
    state->readUint();
    EXPECT_EQ(state->readUint(), 2u) << "the second quest is offered";
    // The first of the rewards in the row of level 55 belongs to the day's first quest. The row is
    // taken from the table, so other amounts in the data do not break the test.
    EXPECT_EQ(seed().silver(id), silver + reward->Silver[0]);

    // The tenth claim ends the day's set; a new set costs 100 gold, which the role has once.
    w.daily(id, 9, 7, 3);
    c->send(PT_DAILY_QUEST_FINISH);
    state = after(*c, ST_DAILY_QUEST_UPDATE);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->readUint(), 10u);
    state->readUint();
    // After the tenth claim no further quest is offered and the status is 4. This is the state in
    // which a new set can be bought, which an earlier step was refused for.
    EXPECT_EQ(state->readUint(), 4u);
    c->send(PT_DAILY_QUEST_REFRERSH);
    state = after(*c, ST_DAILY_QUEST_UPDATE);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->readUint(), 0u);
    EXPECT_EQ(seed().roleValue(id, "gold"), 50);
    // The completed set is written back with 50 gold left, so the same request now fails by its
    // price.
    w.daily(id, 10, 7, 4);
    EXPECT_EQ(refused(*c, PT_DAILY_QUEST_REFRERSH), "元宝不足");
}

TEST_F(WorldQuestTest, ASweepRunsOnTheClockAndIsResumedAfterTheLogin) {
    auto w = seed();
    const int64_t id = w.role("niu", "牛魔王", 1, kFirstTown, 20, 12);
    // Twelve points of power allow two runs at 5 each, with 2 left over. A request for three runs
    // is refused as a whole at the start, not after the second run.
    w.power(id, 12);
    w.values(id, 0, 1);  // VIP: a run a second
    auto c = play("niu");
    struct Case {
        const char* what;
        uint32_t stage, runs;
        const char* why;
    };
    // The first stage can be swept but has not been passed; the second is of a kind that cannot be
    // swept at all.
    const std::vector<Case> refusals{
        {"a stage not passed", 10101, 1, "通关后才能扫荡"},
        {"a mode battle", 10001, 1, "此副本不能扫荡"},
    };
    for (const auto& k : refusals)
        EXPECT_EQ(refused(*c, PT_HOOK_START, {Field::u32(k.stage), Field::u32(k.runs)}), k.why) << k.what;
    w.stage(id, 10101, 1);
    // Asked for after the stage has been entered as passed, so zero runs and too little power are
    // the only things wrong with these two requests.
    EXPECT_EQ(refused(*c, PT_HOOK_START, {Field::u32(10101), Field::u32(0)}), "请选择扫荡次数");
    EXPECT_EQ(refused(*c, PT_HOOK_START, {Field::u32(10101), Field::u32(3)}), "体力不足") << "15 of 12 power";

    c->send(PT_HOOK_OPEN, {Field::u32(10101)});
    EXPECT_TRUE(expectNext(*c, ST_HOOK_OPEN));
    c->send(PT_HOOK_START, {Field::u32(10101), Field::u32(2)});
    EXPECT_TRUE(expectNext(*c, ST_HOOK_START));
    // One sweep at a time: the second start is refused, and the first one keeps running.
    EXPECT_EQ(refused(*c, PT_HOOK_START, {Field::u32(10101), Field::u32(1)}), "正在扫荡中");
    // A run asked for before it is due waits for the clock.
    w.hook(id, 10101, 2, 0, 1, tools::world::Context::now() + 30);
    c->send(PT_HOOK_DO);
    c->send(PT_PING);
    // The run is due in about thirty seconds, so the server says nothing. The ping sent behind the
    // request turns that silence into something that can be read at once.
    EXPECT_TRUE(expectNext(*c, SPT_PING)) << "nothing answers an early run";
    // Due: the run pays the stage's amounts for 5 power.
    w.hook(id, 10101, 2, 0, 1, tools::world::Context::now() - 1);
    const auto* stage = propStage().get(10101);
    c->send(PT_HOOK_DO);
    auto line = expectNext(*c, ST_HOOK_BATTLE_INFO);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->readUint(), 10101u);
    EXPECT_EQ(line->readUint(), 1u);
    // The amounts are those of the lowest grade in the stage's row. The seeded pass has rank 1,
    // and a sweep pays what that rank earns.
    EXPECT_EQ(line->readUint(), static_cast<uint32_t>(stage->Gold_1));
    EXPECT_EQ(line->readUint(), static_cast<uint32_t>(stage->Xiuwei_1));
    EXPECT_EQ(line->readUint(), static_cast<uint32_t>(stage->StageExp_1));
    EXPECT_EQ(seed().roleValue(id, "power"), 7);
    // The second run, asked for a second early, comes when it is due; the sweep ends with it.
    c->send(PT_HOOK_DO);
    // Nothing is sent at the request; the answer comes when the run's second is over, and after()
    // waits for it. The second run is also the last, so the end of the sweep follows it.
    line = after(*c, ST_HOOK_BATTLE_INFO);
    ASSERT_TRUE(line);
    line->readUint();
    EXPECT_EQ(line->readUint(), 2u);
    EXPECT_TRUE(after(*c, ST_HOOK_FINISH));
    EXPECT_EQ(seed().roleValue(id, "power"), 2);

    // A new login reports a sweep still running, with the runs left counted from the login.
    c.reset();
    w.power(id, 50);
    // Three runs of 60 seconds, one done, started 100 seconds ago. If time away from the game
    // counted, part of the next run would already be over at the login.
    w.hook(id, 10101, 3, 1, 60, tools::world::Context::now() - 100);
    auto d = join("niu");
    auto query = after(*d, ST_HOOK_QUERY);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->readUint(), 10101u);
    EXPECT_EQ(query->readUint(), 3u);
    EXPECT_EQ(query->readUint(), 1u);
    // The start is reported as 60 seconds before now: one finished run of 60 seconds counted back
    // from the login. The time spent offline is thereby dropped, and the second run begins afresh.
    // Two seconds of tolerance cover the time the login takes.
    EXPECT_NEAR(static_cast<double>(query->readUint()),
                static_cast<double>(tools::world::Context::now() - 60), 2);
    // The speed-up runs what is left at once for a gold piece a whole minute left, and finishes.
    EXPECT_EQ(refused(*d, PT_HOOK_SPEED_UP), "元宝不足") << "two minutes left";
    w.gold(id, 10);
    d->send(PT_HOOK_SPEED_UP);
    // The two runs that were left are settled at once, numbered on from the one already done.
    for (uint32_t run : {2u, 3u}) {
        line = after(*d, ST_HOOK_BATTLE_INFO);
        ASSERT_TRUE(line);
        line->readUint();
        EXPECT_EQ(line->readUint(), run);
    }
    EXPECT_TRUE(after(*d, ST_HOOK_FINISH));
    // Two runs of a minute each are left, which makes two gold pieces: 10 - 2 = 8.
    EXPECT_EQ(seed().roleValue(id, "gold"), 8);
    EXPECT_EQ(seed().number("SELECT COUNT(*) FROM role_hook WHERE role_id = ?", id), 0);
    EXPECT_EQ(refused(*d, PT_HOOK_SPEED_UP), "没有进行中的扫荡");
}

TEST_F(WorldQuestTest, PracticeTimeCountsOnTheClockUpToTheCapAndIsDrawn) {
    auto w = seed();
    const int64_t id = w.role("hong", "红孩儿", 3, kFirstTown, 20, 12);
    w.level(id, 35);
    auto c = play("hong");
    // Asks for the seconds collected so far. A missing answer gives 0 and records a failure.
    const auto practice = [&] {
        c->send(PT_PRACTICE_TIME);
        auto p = expectNext(*c, ST_PRACTICE_TIME);
        return p ? p->readUint() : 0u;
    };
    const int64_t now = tools::world::Context::now();
    w.practiceSince(id, now - 300);
    // The time runs on between writing the start and asking, so two seconds of tolerance are
    // allowed. Five minutes are under the ten that a drawing needs, which the next line shows.
    EXPECT_NEAR(practice(), 300, 2);
    EXPECT_EQ(refused(*c, PT_DRAW_PRACTICE_EXP), "你当前修炼时间不足十分钟，暂时无法领取经验");
    w.practiceSince(id, now - 100000);
    // More than 27 hours have passed since the start, and the answer is 18000 seconds: the time
    // stops counting at the cap instead of being refused.
    EXPECT_EQ(practice(), 5u * 3600) << "VIP 0 keeps five hours";
    // Drawn: 300 minutes at level 35's rate; the time starts again.
    const int64_t level = w.roleValue(id, "level"), exp = w.roleValue(id, "exp");
    // The drawing starts the time again, which the answer confirms with 0 before the amounts are
    // compared in the store.
    c->send(PT_DRAW_PRACTICE_EXP);
    auto time = after(*c, ST_PRACTICE_TIME);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->readUint(), 0u);
    // A fresh reader: the seed's own statements keep the snapshot they read.
    auto now_stored = seed();
    // Level and experience change together: 300 minutes at 520 make 156000 points. If these had
    // filled the level, the rest alone would remain as experience, so a higher level is accepted
    // as well.
    EXPECT_TRUE(now_stored.roleValue(id, "level") > level ||
                now_stored.roleValue(id, "exp") == exp + 300 * 520)
        << "300 minutes at 520 a minute";
    EXPECT_LE(practice(), 2u);
}

// Every gain of experience reaches the character and its main partner, whose values the HUD's
// bar and combat power follow. A gain that raises the level brings every value the new level
// moves, combat power included, and the player standing by sees the new level and power.
TEST_F(WorldQuestTest, ExperienceReachesTheMainPartnerAndALevelUpEveryValueItMoves) {
    using namespace KzAttrCode;
    auto w = seed();
    const int64_t id = w.role("hong", "红孩儿", 3, kFirstTown, 20, 12);
    const auto partner = static_cast<uint32_t>(id);
    w.level(id, 35);
    const int64_t watcher = w.role("niu", "牛魔王", 1, kFirstTown, 22, 12);
    auto c = play("hong");
    auto other = play("niu");
    // Both links are read up to the arrival of the other player. Each has now been shown its
    // neighbour, and the packets that follow belong to the gain of experience.
    hearUntil(*other, ST_PLAYER_ENTER_AOI);
    hearUntil(*c, ST_PLAYER_ENTER_AOI);
    tools::world::Store store(server.data() / "world.sqlite", tools::world::World::schemaText());
    // What the role wears goes into the calculation of its values. The list is taken before the
    // gain, and the equipment does not change in this test.
    const auto worn = tools::world::items::list(store, id, tools::world::items::kEquip);

    // Ten minutes of practice at level 35 (520 a minute): experience within the level.
    const int64_t now = tools::world::Context::now();
    // Whole minutes are paid: 630 seconds give ten minutes with 30 seconds to spare, so the delay
    // until the drawing does not change the amount. 10 times 520 make 5200.
    w.practiceSince(id, now - 630);
    c->send(PT_DRAW_PRACTICE_EXP);
    auto gain = hearUntil(*c, ST_PRACTICE_TIME);
    EXPECT_EQ(gain.own[EXP], 5200);
    EXPECT_EQ(gain.partners[partner][EXP], 5200) << "the main partner's experience, which the bar shows";
    // A gain within the level changes nothing but the experience, and no other value of the
    // partner may be sent along.
    EXPECT_EQ(gain.partners[partner].size(), 1u);
    EXPECT_FALSE(gain.levelUp);

    // Ten more with the level all but full: level 36, and what the level moved.
    w.values(id, tools::world::Content::levelUpExp(35) - 100, 0);
    // The same `now` is used again, so the time that has passed since then adds to the 630
    // seconds. It stays at ten minutes as long as the steps before took less than the spare 30
    // seconds.
    w.practiceSince(id, now - 630);
    c->send(PT_DRAW_PRACTICE_EXP);
    auto up = hearUntil(*c, ST_PRACTICE_TIME);
    EXPECT_TRUE(up.levelUp);
    EXPECT_EQ(up.own[LV], 36);
    // The level lacked 100 points and the gain is 5200, so 5100 are carried into level 36.
    // Starting the new level at 0 would lose them.
    EXPECT_EQ(up.own[EXP], 5100);
    auto& main = up.partners[partner];
    EXPECT_EQ(main[LV], 36);
    EXPECT_EQ(main[EXP], 5100);
    EXPECT_EQ(main[LEVEL_UP_EXP], tools::world::Content::levelUpExp(36));
    // The server's functions give the character's values at both levels, and changed() the codes
    // in which they differ. Each of these has to have been sent, so a value added to the
    // calculation later is covered without touching the test.
    const auto moved = tools::world::values::changed(tools::world::values::character(35, worn),
                                                     tools::world::values::character(36, worn));
    ASSERT_FALSE(moved.empty());
    for (const auto& [code, value] : moved) EXPECT_EQ(main[code], value) << "attribute " << code;
    const int64_t power = seed().combatPower(id);
    EXPECT_EQ(main[GS], power);

    other->send(PT_PING);
    // Reading up to the ping's answer bounds the search on the neighbour's link. The neighbour
    // must see the new level of the other, and no change of its own partner.
    auto seen = hearUntil(*other, SPT_PING);
    EXPECT_EQ(seen.others[partner][LV], 36) << "the level of the player in view";
    EXPECT_EQ(seen.others[partner][GS], power);
    EXPECT_FALSE(seen.partners.count(static_cast<uint32_t>(watcher))) << "nothing of its own changed";
}

class WorldSkillTest : public WorldTownTest {
protected:
    // ST_SKILL_GET_LIST: (kind, skill -> level).
    static std::pair<uint32_t, std::map<uint32_t, uint32_t>> readSkillList(Answer& p) {
        std::map<uint32_t, uint32_t> levels;
        const uint32_t kind = p.readUint();
        for (uint32_t n = p.readUint(); n > 0 && !p.isBad(); --n) {
            // Skill and level are read in separate statements, in the order of the packet, since
            // an assignment would evaluate the read on its right side first.
            const uint32_t id = p.readUint();
            levels[id] = p.readUint();
        }
        EXPECT_EQ(p.remaining(), 0u);
        return {kind, levels};
    }
    std::pair<uint32_t, std::map<uint32_t, uint32_t>> skillList(TestClient& c) {
        c.send(PT_SKILL_GET_LIST);
        auto p = expectNext(c, ST_SKILL_GET_LIST);
        if (!p) return {};
        return readSkillList(*p);
    }
    // ST_SKILL_UPGRADE's (id, level); a refusal's hint follows its id 0.
    std::pair<uint32_t, uint32_t> upgrade(TestClient& c, uint32_t skill, std::string* hint = nullptr) {
        // A refusal answers with the skill id 0 and then a hint, without the overlay's removal
        // that other refusals begin with, so expectHint() cannot be used. The text is copied out
        // only when the caller asks for it.
        c.send(PT_SKILL_UPGRADE, {Field::u32(skill)});
        auto p = expectNext(c, ST_SKILL_UPGRADE);
        if (!p) return {0, 0};
        const uint32_t id = p->readUint();
        if (id == 0) {
            auto h = expectNext(c, SPT_HINT_TEXT);
            if (hint && h) *hint = h->readString();
            return {0, 0};
        }
        return {id, p->readUint()};
    }
};

TEST_F(WorldSkillTest, UpgradesPayTheRowsCostsWithinTheLevelAndTheNextBattleCarriesThem) {
    auto w = seed();
    const int64_t id = w.role("tang", "唐僧", 1, kFirstTown, 24, 10);
    // Enough for the first upgrade and hardly more: 1000 - 300 leaves 700 silver and 100 - 80
    // leaves 20 cultivation. The 20 are too little for the next skill, which the refusal for 310
    // uses.
    w.money(id, 1000, 100);
    auto c = play("tang");
    const auto [kind, levels] = skillList(*c);
    EXPECT_EQ(kind, 1u) << "the job";
    const std::map<uint32_t, uint32_t> start{{210, 0}, {310, 1}, {320, 1}, {330, 1}, {340, 1}};
    EXPECT_EQ(levels, start) << "the normal attack at 0, the main skills at 1";

    // 210 from level 0 costs 300 silver and 80 cultivation.
    EXPECT_EQ(upgrade(*c, 210), std::make_pair(210u, 1u));
    auto paid = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->readUint(), static_cast<uint32_t>(id));
    std::map<uint16_t, int32_t> money;
    for (uint8_t n = paid->readUbyte(); n > 0; --n) {
        const uint16_t code = paid->readUshort();
        money[code] = paid->readInt();
    }
    EXPECT_EQ(money[KzAttrCode::SILVER], 700);
    EXPECT_EQ(money[KzAttrCode::XIUWEI], 20);
    EXPECT_EQ(seed().skillLevel(id, 210), 1);

    struct Refusal {
        uint32_t skill;
        const char* why;
    };
    // Skill 210 has reached level 1, the level of the role, and may not pass it, whatever the role
    // owns. 990 is not in the table.
    for (const Refusal& r : {Refusal{210, "技能等级不能超过角色等级"}, Refusal{990, "技能不存在"}}) {
        std::string hint;
        EXPECT_EQ(upgrade(*c, r.skill, &hint).first, 0u) << r.skill;
        EXPECT_EQ(hint, r.why);
    }
    seed().level(id, 5);
    std::string hint;
    EXPECT_EQ(upgrade(*c, 310, &hint).first, 0u);
    EXPECT_EQ(hint, "修为不足") << "310 from level 1 needs 180";
    // Silver and cultivation are swapped in scarcity: now there is enough cultivation and too
    // little silver, so each of the two checks is seen by itself.
    seed().money(id, 100, 1000);
    EXPECT_EQ(upgrade(*c, 310, &hint).first, 0u);
    EXPECT_EQ(hint, "金币不足");
    EXPECT_EQ(seed().skillLevel(id, 310), 1) << "refusals change nothing";
    EXPECT_EQ(seed().roleValue(id, "xiuwei"), 1000);

    // The next battle's character record carries the upgraded level, and with it the ratio.
    c->send(PT_ENTER_STAGE, {Field::u32(10101), Field::u32(0)});
    ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
    c->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    auto data = expectNext(*c, ST_ENTER_STAGE);
    ASSERT_TRUE(data);
    // The head of the battle data is skipped in the order in which the stage test reads it, down
    // to the character's attribute pairs. Behind them come the skills, which are the point here.
    data->readUint();
    data->readUint();
    data->readUint();
    data->readInt();
    data->readUint();
    data->readString();
    for (int i = 0; i < 4; ++i) data->readUint();
    data->readInt();
    data->readUint();
    for (uint8_t n = data->readUbyte(); n > 0; --n) data->readUshort(), data->readInt();
    std::map<uint32_t, uint32_t> fighting;
    for (uint32_t n = data->readUint(); n > 0 && !data->isBad(); --n) {
        const uint32_t skill = data->readUint();
        fighting[skill] = data->readUint();
    }
    ASSERT_EQ(fighting.count(210), 1u);
    EXPECT_EQ(fighting[210], 1u);
    const auto* row = propSkill().get(prop_skill_key(1, 210));
    ASSERT_TRUE(row);
    // The ratio comes from the client's own function and the row of job 1. At level 1 it must be
    // exactly 1, so an upgrade that did not reach the battle data would show as a weaker attack.
    EXPECT_DOUBLE_EQ(skill_ratio_at(*row, fighting[210]), 1.0) << "0.985 before the upgrade";
}

// A login brings the stored skills right after the values, without the skill window's request:
// the client's cross-server registration carries the skills it knows, and it knows them only
// from a list.
TEST_F(WorldSkillTest, TheJoinBringsTheStoredSkillsUnasked) {
    auto w = seed();
    const int64_t id = w.role("tang", "唐僧", 1, kFirstTown, 24, 10);
    w.money(id, 1000, 100);
    {
        // The link lives in its own block and is closed before the next login. The upgraded level
        // can then come only from the store.
        auto first = play("tang");
        ASSERT_EQ(upgrade(*first, 210), std::make_pair(210u, 1u));
    }
    auto c = connect();
    const auto roles = roleList(*c, "tang");
    ASSERT_EQ(roles.size(), 1u);
    c->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str("tang")});
    ASSERT_TRUE(gameStart(*c));
    c->send(PT_JOIN_GAME);
    for (uint16_t t : {ST_JOIN_GAME_END, ST_ALL_PARTNER_NVAL, ST_ITEM_BAG, ST_ITEM_BAG, ST_SET_NVAL})
        ASSERT_TRUE(expectNext(*c, t)) << protocol::name(t);
    // Read at its place right behind the values and without a request having been sent. play()
    // would have consumed this packet.
    auto list = expectNext(*c, ST_SKILL_GET_LIST);
    ASSERT_TRUE(list);
    const auto [kind, levels] = readSkillList(*list);
    EXPECT_EQ(kind, 1u) << "the job";
    const std::map<uint32_t, uint32_t> stored{{210, 1}, {310, 1}, {320, 1}, {330, 1}, {340, 1}};
    EXPECT_EQ(levels, stored) << "the normal attack as upgraded";
}

class WorldDayRewardTest : public WorldStagePassTest {
protected:
    // Into a daily stage past the counter and values that come before the teleport.
    void enterDailyStage(TestClient& c, uint32_t stage) {
        c.send(PT_ENTER_STAGE, {Field::u32(stage), Field::u32(0)});
        ASSERT_TRUE(nextOf(c, ST_NTF_TELEPORT));
        c.send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
        auto data = expectNext(c, ST_ENTER_STAGE);
        ASSERT_TRUE(data);
        // The number of bytes left in the unread battle data; the test of the money tree uses it
        // as a sign that a wave of monsters is included.
        stageData_ = data->remaining();
    }
    static void sendTree(TestClient& c, uint32_t hp, uint32_t maxHp, std::optional<std::string> digest = {}) {
        // The tree's result is its remaining and its full hit points, signed as one text: 250 of
        // 1000 becomes "2501000". The stage number has its own digest, as in the other results.
        c.send(PT_STAGE_PASS, {Field::u32(MONEY_TREE_RES_ID), Field::str(keyed(std::to_string(MONEY_TREE_RES_ID))),
                               Field::u32(hp), Field::u32(maxHp),
                               Field::str(digest.value_or(keyed(std::to_string(hp) + std::to_string(maxHp))))});
    }
    static void sendDevil(TestClient& c, uint32_t flag) {
        c.send(PT_STAGE_PASS, {Field::u32(XINMO_RES_ID), Field::str(keyed(std::to_string(XINMO_RES_ID))),
                               Field::u32(flag), Field::str(keyed(std::to_string(flag)))});
    }
    static uint32_t resultOf(TestClient& c, uint16_t type) {
        // The overlay's removal comes first, then the result, whose first word is the amount paid.
        // 0 stands for a missing packet and is no amount these tests expect.
        EXPECT_TRUE(expectNext(c, ST_REMOVE_WAIT));
        auto p = expectNext(c, type);
        return p ? p->readUint() : 0;
    }
    size_t stageData_ = 0;
};

// The money tree: its entry counts a use of the day; its result pays the share of the stage's
// top silver the tree lost, once, signed like the client signs it; its cool-down follows.
TEST_F(WorldDayRewardTest, TheMoneyTreePaysTheShareOfTheTreeFelledOnce) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 40);
    const int64_t silver = w.silver(id);
    auto c = play("sha");
    enterDailyStage(*c, MONEY_TREE_RES_ID);
    EXPECT_GT(stageData_, 150u) << "the tree's wave is sent";
    // Counted at the entry, before any result: a player who leaves the stage has used up one of
    // the day's entries.
    EXPECT_EQ(seed().number("SELECT value FROM role_counter WHERE role_id = ? AND counter_id = 214", id), 1);

    // The digest belongs to the text of 1001 full hit points while the request says 1000. Changing
    // a value without signing it again must not pass.
    sendTree(*c, 250, 1000, keyed("2501001"));
    EXPECT_EQ(expectHint(*c), "战斗数据校验失败");
    // This one is signed correctly, so the refusal comes from the values themselves: a tree cannot
    // have more hit points left than it had.
    sendTree(*c, 1001, 1000);
    EXPECT_EQ(expectHint(*c), "战斗数据校验失败") << "more hit points than the tree has";

    const int64_t top = tools::world::moneyTreePay(40);
    sendTree(*c, 250, 1000);
    // 250 of 1000 hit points are left, so three quarters of the tree are gone and three quarters
    // of the top amount are paid, in whole numbers.
    EXPECT_EQ(resultOf(*c, ST_MONEY_TREE_RESULT), static_cast<uint32_t>(top * 3 / 4));
    auto info = expectNext(*c, ST_MONEY_TREE_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readInt(), 0) << "the first entry of the day has no cool-down";
    drain(*c);
    EXPECT_EQ(seed().silver(id), silver + top * 3 / 4);

    // A felled tree would earn the full amount if the result were looked at anew. The first result
    // stands, and its answer is repeated without paying.
    sendTree(*c, 0, 1000);
    EXPECT_EQ(resultOf(*c, ST_MONEY_TREE_RESULT), static_cast<uint32_t>(top * 3 / 4)) << "the kept answer";
    drain(*c);
    EXPECT_EQ(seed().silver(id), silver + top * 3 / 4);
    c->send(PT_EXIT_STAGE);
    ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
}

// The entries a day (six at VIP 0), the cool-down of the heart demon (ten seconds after the
// first), the level the feature opens at; a won trial pays the stage's top experience.
TEST_F(WorldDayRewardTest, DailyStagesAreRefusedPastTheirUsesTheirCoolDownOrBelowTheirLevel) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 20);
    auto c = play("sha");
    c->send(PT_ENTER_STAGE, {Field::u32(MONEY_TREE_RES_ID), Field::u32(0)});
    // One level below the feature's opening. The same request is tried again at level 40, where
    // the uses decide.
    EXPECT_EQ(expectHint(*c), "等级不足") << "the money tree opens at 21";

    seed().level(id, 40);
    // The counter is set to the six entries allowed, which spares the test six battles. The heart
    // demon has a counter of its own, so its entry further down is not affected.
    seed().counter(id, COUNT_CTRL_MONEY_TREE, 6);
    c->send(PT_ENTER_STAGE, {Field::u32(MONEY_TREE_RES_ID), Field::u32(0)});
    EXPECT_EQ(expectHint(*c), "今日次数已用完");

    enterDailyStage(*c, XINMO_RES_ID);
    sendDevil(*c, 1);
    EXPECT_EQ(resultOf(*c, ST_XINMO_RESULT), static_cast<uint32_t>(tools::world::xinmoPay(40)));
    auto info = expectNext(*c, ST_XINMO_INFO);
    ASSERT_TRUE(info);
    const int32_t coolDown = info->readInt();
    // The answer gives the seconds left. One of the ten may have passed between the result and
    // this packet, so 9 is right as well.
    EXPECT_TRUE(coolDown == 10 || coolDown == 9) << coolDown;
    drain(*c);
    c->send(PT_EXIT_STAGE);
    ASSERT_TRUE(expectNext(*c, ST_NTF_TELEPORT));
    c->send(PT_ENTER_STAGE, {Field::u32(XINMO_RES_ID), Field::u32(0)});
    // The uses are not exhausted, so the cool-down alone refuses this entry. The counter below
    // must still say 1.
    EXPECT_EQ(expectHint(*c), "冷却中，请稍后再来");
    EXPECT_EQ(seed().number("SELECT value FROM role_counter WHERE role_id = ? AND counter_id = 220", id), 1)
        << "a refused entry counts nothing";
}

// The exchange: the day's allowance by VIP level at the rising price, the level's silver each.
TEST_F(WorldDayRewardTest, GoldBuysSilverAtTheDaysPriceUpToTheAllowance) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 30);
    w.gold(id, 100);
    const int64_t silver = w.silver(id);
    auto c = play("sha");
    // Taken from the client's table for level 30, because the client shows the amount before the
    // exchange and the server has to pay the same.
    const int64_t each = buy_gold_silver(propBuyGold(), 30);
    // The price goes up by 2 with each exchange of the day, 2 + 4 + 6 = 12 gold in all, while the
    // silver stays the same each time.
    for (int32_t price : {2, 4, 6}) {
        c->send(PT_GOLD_TO_SILVER, {Field::i8(1)});
        auto p = expectNext(*c, ST_GOLD_TO_SILVER);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->readInt(), price);
        EXPECT_EQ(p->readInt(), each);
        // Both packets are read strictly so that the next exchange finds its answer first on the
        // link.
        ASSERT_TRUE(expectNext(*c, ST_SEND_ONE_CNT_CTRL));
        ASSERT_TRUE(expectNext(*c, ST_SET_NVAL));
    }
    c->send(PT_GOLD_TO_SILVER, {Field::i8(1)});
    EXPECT_EQ(expectHint(*c), "今日点石成金次数已用完") << "three a day at VIP 0";
    EXPECT_EQ(seed().roleValue(id, "gold"), 100 - 12);
    EXPECT_EQ(seed().silver(id), silver + 3 * each);
}

// The sign-in: today's day of the cycle once a day; its ordinary gifts go into the money and
// the bag; the claimed bit and the signed flag come back.
TEST_F(WorldDayRewardTest, TheDaysSignInIsClaimedOnceWithItsGifts) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 10);
    // WorldSeed::role() marks its roles as signed in for today, which keeps other tests quiet.
    // This test needs the opposite and removes that row again before the login.
    w.notSignedIn(id);
    auto c = play("sha");
    const int64_t gold = seed().roleValue(id, "gold"), xiuwei = seed().roleValue(id, "xiuwei");
    c->send(PT_REPORT_DONE, {Field::i32(2)});
    // The cycle counts the days on which the role logged in, and this is its first. Claiming a
    // later day ahead is refused.
    EXPECT_EQ(expectHint(*c), "不是今天的签到") << "the first login day is day 1";
    c->send(PT_REPORT_DONE, {Field::i32(1)});
    auto info = expectNext(*c, ST_REPORT_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readInt(), 1) << "signed today";
    // One bit for each day of the cycle: day 1 is the lowest bit, so the value is 1.
    EXPECT_EQ(info->readInt(), 1) << "day 1's bit";
    info->readInt();
    EXPECT_EQ(info->readUint(), 1u);
    drain(*c);
    const KzPropReportRow* day1 = propReport().get(1);
    ASSERT_TRUE(day1);
    // The gifts grow with the level, so count_at() is asked for level 10. The row of day 1 holds
    // gold, xiuwei and an item, and each of the three is looked up where it belongs.
    EXPECT_EQ(seed().roleValue(id, "gold"), gold + day1->Report_1.count_at(10));
    EXPECT_EQ(seed().roleValue(id, "xiuwei"), xiuwei + day1->Report_2.count_at(10));
    EXPECT_EQ(seed().bagCount(id, day1->Report_3.item_id), day1->Report_3.count_at(10));
    c->send(PT_REPORT_DONE, {Field::i32(1)});
    EXPECT_EQ(expectHint(*c), "今日已签到");
}

// The banquet: a ready host refreshes and opens one (each for its fee), one a day at VIP 0;
// closing it pays the host's silver of its level.
TEST_F(WorldDayRewardTest, AHostedBanquetIsOpenedForItsFeeAndPaysOnClosing) {
    auto w = seed();
    const int64_t id = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(id, 45);
    // Enough for a refresh and an opening, which leave 10 together. Both are paid before the
    // closing, which pays in silver.
    w.gold(id, 30);
    const int64_t silver = w.silver(id);
    auto c = play("sha");
    c->send(PT_BANQUET_INFO);
    auto info = expectNext(*c, ST_BANQUET_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(words(*info), (std::vector<uint32_t>{0, KzDRBanquetDefine::BANQUET_STATE_READY, 1, 1}));

    c->send(PT_BANQUET_REFRESH);
    auto refreshed = expectNext(*c, ST_BANQUET_REFRESH);
    ASSERT_TRUE(refreshed);
    const uint32_t result = refreshed->readUint(), level = refreshed->readUint();
    // The refresh may succeed or fail by chance. The test accepts both and only demands that the
    // level fits the result: 2 after a success, 1 otherwise. The level is then used for the
    // duration's companion value and the harvest.
    EXPECT_EQ(level, result == KzDRBanquetDefine::SUCCESS ? 2u : 1u);
    drain(*c);

    c->send(PT_BANQUET_OPEN);
    auto opened = nextOf(*c, ST_BANQUET_OPEN);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->readUint(), KzDRBanquetDefine::BANQUET_STATE_OPEN);
    EXPECT_EQ(opened->readString(), "沙悟净");
    EXPECT_EQ(opened->readUint(), 180u);
    EXPECT_EQ(opened->readUint(), level);
    drain(*c);
    // The refresh has been paid whatever its outcome was, so the sum does not depend on chance.
    EXPECT_EQ(seed().roleValue(id, "gold"), 10);
    c->send(PT_BANQUET_REFRESH);
    EXPECT_EQ(expectHint(*c), "宴会已开始");

    c->send(PT_BANQUET_CLOSE);
    auto closed = nextOf(*c, ST_BANQUET_CLOSE);
    ASSERT_TRUE(closed);
    EXPECT_EQ(words(*closed), (std::vector<uint32_t>{KzDRBanquetDefine::BANQUET_STATE_READY, 1, 0}));
    auto money = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(money) << "the harvest's silver";
    drain(*c);
    // The harvest follows the host's level, 45, and the level of the banquet that chance has
    // given. There were no guests, so no further factor applies.
    EXPECT_EQ(seed().silver(id), silver + propGoldPeach().get(45)->silver(level));
    c->send(PT_BANQUET_OPEN);
    // Closing sets the banquet back to ready but does not give the day's use back.
    EXPECT_EQ(expectHint(*c), "今日宴会次数已用完");
}

// Banquets between players: a host's banquet is offered to the others; a guest joins it (the
// host and the guest both hear the guest list), is at no other banquet until its cool-down
// after this one's end, and both harvest by their own level when the host ends it.
TEST_F(WorldDayRewardTest, AGuestJoinsAnotherPlayersBanquetAndBothHarvest) {
    namespace BD = KzDRBanquetDefine;
    auto w = seed();
    const int64_t host = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    const int64_t guest = w.role("zhu", "猪八戒", 2, kFirstTown, 25, 10);
    w.level(host, 45);
    w.vip(host, 1, 10);  // two banquets a day
    w.gold(host, 30);
    w.level(guest, 42);  // the banquet's unlock level: it could host one of its own
    // Both amounts are read before the banquet, as both players are paid at its end and the gain
    // has to be told from what they had.
    const int64_t hostSilver = w.silver(host), guestSilver = w.silver(guest);
    auto h = play("sha");
    auto g = play("zhu");
    drain(*h);

    h->send(PT_BANQUET_OPEN);
    auto opened = nextOf(*h, ST_BANQUET_OPEN);
    ASSERT_TRUE(opened);
    opened->readUint();
    opened->readString();
    // The time the banquet runs, taken from the opening. The guest's remaining time and cool-down
    // are compared with it further down.
    const uint32_t seconds = opened->readUint();
    auto invited = nextOf(*g, ST_BANQUET_ID_BROADCAST);
    ASSERT_TRUE(invited);
    // The banquet's number is given to the other players in the invitation; the host is told none
    // in what is read here. Joining needs this number.
    const uint32_t id = invited->readUint();
    EXPECT_EQ(invited->readString(), "沙悟净");
    drain(*h);
    drain(*g);

    // Refusals: a banquet that is not running, the host's own, a full one is below.
    g->send(PT_BANQUET_PARTICIPATE, {Field::u32(id + 1)});
    // No banquet has this number. The answer is the same as for one that is over, since the server
    // keeps none that has ended.
    EXPECT_EQ(expectHint(*g), "宴会已经结束");
    h->send(PT_BANQUET_PARTICIPATE, {Field::u32(id)});
    EXPECT_EQ(expectHint(*h), "不能参加自己的宴会");

    g->send(PT_BANQUET_PARTICIPATE, {Field::u32(id)});
    auto joined = expectNext(*g, ST_BANQUET_PARTICIPATE);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->readUint(), BD::BANQUET_STATE_ASSIST);
    EXPECT_EQ(joined->readString(), "沙悟净");
    EXPECT_EQ(joined->readUint(), 1u) << "the banquet's level";
    // Some of the time may have passed since the opening, so the guest is told at most the full
    // duration.
    EXPECT_LE(joined->readUint(), seconds);
    EXPECT_EQ(joined->readUint(), 1u) << "one guest";
    EXPECT_EQ(joined->readString(), "猪八戒");
    EXPECT_EQ(joined->readUint(), static_cast<uint32_t>(guest));
    EXPECT_EQ(joined->readUint(), 2u);
    EXPECT_EQ(joined->readUint(), 2u) << "the guest's job";
    auto cd = expectNext(*g, ST_BANQUET_PARTICIPATE_CD);
    ASSERT_TRUE(cd);
    const uint32_t cooldown = cd->readUint();
    // The cool-down is counted to a moment after the banquet's end, so it is about as long as the
    // banquet still runs plus the wait of level 1. A few seconds are allowed for the time the test
    // has used.
    EXPECT_GT(cooldown, seconds - 5) << "from the banquet's end";
    EXPECT_LE(cooldown, seconds + propBanquet().get(1)->ParticipateCooldown);
    auto told = expectNext(*h, ST_BANQUET_PARTICIPATE);
    ASSERT_TRUE(told);
    // The same packet goes to host and guest, but the state in it is the receiver's own: open for
    // the one, assisting for the other. Sending one copy to both would give one of them the wrong
    // state.
    EXPECT_EQ(told->readUint(), BD::BANQUET_STATE_OPEN) << "the host hears it in its own state";
    told->readString();
    told->readUint();
    told->readUint();
    EXPECT_EQ(told->readUint(), 1u);
    EXPECT_EQ(told->readString(), "猪八戒");

    // The guest's banquet state names the host and the guests.
    g->send(PT_BANQUET_INFO);
    auto info = expectNext(*g, ST_BANQUET_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readUint(), 0u);
    EXPECT_EQ(info->readUint(), BD::BANQUET_STATE_ASSIST);
    info->readUint();
    info->readUint();
    EXPECT_EQ(info->readUint(), static_cast<uint32_t>(host));
    EXPECT_EQ(info->readString(), "沙悟净");
    info->readUint();
    info->readUint();
    EXPECT_EQ(info->readUint(), 1u);
    g->send(PT_BANQUET_PARTICIPATE, {Field::u32(id)});
    EXPECT_EQ(expectHint(*g), "你正在宴会中");
    g->send(PT_BANQUET_OPEN);
    // The guest's level would allow a banquet of its own, so it is the running one that stands in
    // the way.
    EXPECT_EQ(expectHint(*g), "宴会已开始") << "a guest hosts nothing meanwhile";

    // The host ends it: both harvest, both are ready again, everyone hears it is gone.
    h->send(PT_BANQUET_CLOSE);
    auto closed = nextOf(*h, ST_BANQUET_CLOSE);
    ASSERT_TRUE(closed);
    EXPECT_EQ(words(*closed), (std::vector<uint32_t>{BD::BANQUET_STATE_READY, 1, 1}));
    // Sent to the guest without a request: the host's closing ends the banquet for everyone in it.
    auto guestClosed = nextOf(*g, ST_BANQUET_CLOSE);
    ASSERT_TRUE(guestClosed);
    EXPECT_EQ(guestClosed->readUint(), BD::BANQUET_STATE_READY);
    auto gone = nextOf(*g, ST_BANQUET_ID_DELETE);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->readUint(), id);
    drain(*h);
    drain(*g);
    const auto* hostPeach = propGoldPeach().get(45);
    // One guest adds a tenth to the host's silver. The product is cut down to whole coins, as in
    // the server's calculation, so the test must not round.
    EXPECT_EQ(seed().silver(host),
              hostSilver + static_cast<int64_t>(static_cast<double>(hostPeach->silver(1)) * 1.1))
        << "the host's silver times the factor of one guest";
    // The guest is paid from the row of its own level, 42, by the amount for joining and not by
    // the one for hosting.
    EXPECT_EQ(seed().silver(guest), guestSilver + propGoldPeach().get(42)->join(1));

    // The host's second banquet of the day: the guest is still cooling down.
    h->send(PT_BANQUET_OPEN);
    // A second banquet on the same day is possible because of the VIP level set at the start.
    ASSERT_TRUE(nextOf(*h, ST_BANQUET_OPEN));
    auto again = nextOf(*g, ST_BANQUET_ID_BROADCAST);
    ASSERT_TRUE(again);
    const uint32_t second = again->readUint();
    EXPECT_NE(second, id);
    drain(*h);
    drain(*g);
    g->send(PT_BANQUET_PARTICIPATE, {Field::u32(second)});
    EXPECT_EQ(expectHint(*g), "参加宴会冷却中，请稍后再来");

    // Its time runs out between requests: the host is paid and told, the invitation withdrawn.
    const int64_t before = seed().silver(host);
    // Sets the end of the banquet into the past, directly in the store. No client asks for
    // anything, so the server has to notice it by its own clock.
    seed().banquetTimeUp(host);
    auto ended = nextOf(*h, ST_BANQUET_CLOSE);
    ASSERT_TRUE(ended);
    EXPECT_EQ(words(*ended), (std::vector<uint32_t>{BD::BANQUET_STATE_READY, 1, 0}));
    auto withdrawn = nextOf(*g, ST_BANQUET_ID_DELETE);
    ASSERT_TRUE(withdrawn);
    EXPECT_EQ(withdrawn->readUint(), second);
    drain(*h);
    // The pay of a banquet without guests. The one before had a factor for its guest, which must
    // not carry over.
    EXPECT_EQ(seed().silver(host), before + hostPeach->silver(1));
}

// Four guests fill a banquet: the fifth is refused, and the banquet is no longer offered.
TEST_F(WorldDayRewardTest, AFullBanquetTakesNoFifthGuest) {
    auto w = seed();
    const int64_t host = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    w.level(host, 45);
    w.gold(host, 30);
    // Five guests for four places. Their level of 10 is below the level needed for hosting, and
    // taking part is open to them all the same.
    const std::vector<std::string> accounts{"g1", "g2", "g3", "g4", "g5"};
    for (size_t i = 0; i < accounts.size(); ++i)
        w.level(w.role(accounts[i], "客" + std::to_string(i + 1), 1, kFirstTown, 24, 11), 10);
    auto h = play("sha");
    std::vector<std::unique_ptr<TestClient>> guests;
    // The links are kept in a vector so that all five stay in play during the whole test; a player
    // who leaves would no longer receive the invitation.
    for (const auto& a : accounts) guests.push_back(play(a));
    h->send(PT_BANQUET_OPEN);
    ASSERT_TRUE(nextOf(*h, ST_BANQUET_OPEN));
    uint32_t id = 0;
    for (auto& c : guests) {
        auto invited = nextOf(*c, ST_BANQUET_ID_BROADCAST);
        ASSERT_TRUE(invited);
        // The same banquet is offered to everyone, so the variable simply ends up with its number
        // from the last invitation.
        id = invited->readUint();
        drain(*c);
    }
    for (size_t i = 0; i < 4; ++i) {
        guests[i]->send(PT_BANQUET_PARTICIPATE, {Field::u32(id)});
        auto joined = expectNext(*guests[i], ST_BANQUET_PARTICIPATE);
        ASSERT_TRUE(joined);
        joined->readUint();
        joined->readString();
        joined->readUint();
        joined->readUint();
        EXPECT_EQ(joined->readUint(), i + 1) << "the guest list grows by one";
    }
    // Sent when the fourth guest joins. The fifth loses the invitation before it asks, and its
    // request afterwards is refused by the number of guests.
    auto full = nextOf(*guests[4], ST_BANQUET_ID_DELETE);
    ASSERT_TRUE(full) << "a full banquet is withdrawn from the others";
    EXPECT_EQ(full->readUint(), id);
    guests[4]->send(PT_BANQUET_PARTICIPATE, {Field::u32(id)});
    EXPECT_EQ(expectHint(*guests[4]), "宴会人数已满");
}

// The treasure hunt's stored state on request: the rings, the own finds and everyone's; a
// find is told to the other players whose panel is open, and a refused search is answered
// without a prize.
class WorldTreasureTest : public WorldStagePassTest {
protected:
    void SetUp() override {
        WorldStagePassTest::SetUp();
        // The token is looked up by its name in the item table, which is known only once the table
        // is loaded.
        propItem();  // the token's item constant
    }
};

TEST_F(WorldTreasureTest, TheTreasureHuntAnswersItsStateAndTellsOnlyOpenPanels) {
    auto w = seed();
    const int64_t finder = w.role("sha", "沙悟净", 1, kFirstTown, 24, 10);
    const int64_t viewer = w.role("zhu", "猪八戒", 1, kFirstTown, 25, 10);
    w.role("niu", "牛魔王", 1, kFirstTown, 26, 10);
    w.vip(finder, 1, 10);
    const auto tokenId = KzIdConst::resolve("II_DAOJU_XUNBAOFU_01");
    ASSERT_TRUE(tokenId);
    const int64_t token = *tokenId;
    // One token means one search. The second search below is then refused for the missing token
    // without further preparation.
    w.give(finder, token, 1);
    ASSERT_EQ(w.bagCount(finder, token), 1);
    (void)viewer;
    auto f = play("sha");
    auto v = play("zhu");
    auto n = play("niu");
    for (auto* c : {f.get(), v.get(), n.get()}) drain(*c);
    // Opening the panel is what makes a player hear of the finds of others. Its two answers are
    // read, so the next thing on this link can be the news.
    v->send(PT_VIP_TREASURE_ENTER);
    ASSERT_TRUE(expectNext(*v, ST_VIP_TREASURE_STATUS));
    ASSERT_TRUE(expectNext(*v, ST_VIP_TREASURE_SELF_RECORD));

    f->send(PT_VIP_TREASURE_SEARCH, {Field::u32(1)});
    auto found = nextOf(*f, ST_VIP_TREASURE_SEARCH);
    ASSERT_TRUE(found);
    const uint32_t prize = found->readUint();
    // A prize of 0 is the sign of a refused search, so a real find must have another value. Which
    // prize it is depends on chance, and the test follows it through the other packets.
    EXPECT_NE(prize, 0u);
    auto told = nextOf(*v, ST_VIP_TREASURE_BROADCAST);
    ASSERT_TRUE(told);
    for (int k = 0; k < 2; ++k) told->readUint();
    EXPECT_EQ(told->readUint(), prize);
    told->readUint();
    EXPECT_EQ(told->readString(), "沙悟净");
    // The third player is in the same town with its panel closed. The time to receive something
    // was there, as the viewer had its news before.
    EXPECT_FALSE(n->receive(300ms)) << "no panel open, no news";

    // The last token is spent: the next search is refused with its hint and an empty prize.
    f->send(PT_VIP_TREASURE_SEARCH, {Field::u32(1)});
    // A refusal with two parts: the usual hint, then an answer of the search with an empty prize,
    // so a panel waiting for the wheel to stop gets its end.
    EXPECT_EQ(expectHint(*f), "寻宝符不足");
    auto none = expectNext(*f, ST_VIP_TREASURE_SEARCH);
    ASSERT_TRUE(none);
    EXPECT_EQ(words(*none), (std::vector<uint32_t>{0, 0}));

    f->send(PT_VIP_TREASURE_STATUS);
    auto status = expectNext(*f, ST_VIP_TREASURE_STATUS);
    ASSERT_TRUE(status);
    // Checked before reading: one leading word, then a page for each VIP level with its number and
    // twelve cells of three words, 4 + 144 bytes a page.
    EXPECT_EQ(status->remaining(), 4u + MAX_VIP_LV * (4u + 12u * 12u));
    status->readUint();
    EXPECT_EQ(status->readUint(), 1u) << "page 1 first";
    uint32_t remains = 0, prizes = 0;
    // Empty cells have prize 0 and are not counted. The second word of a cell is how often its
    // prize can still be drawn.
    for (int cell = 0; cell < 12; ++cell) {
        prizes += status->readUint() != 0 ? 1 : 0;
        remains += status->readUint();
        status->readUint();
    }
    ASSERT_GT(prizes, 0u);
    // Each prize starts with ten draws, so a ring of eight prizes would have 80 and now 79. The
    // sum is used because chance decides which prize lost one.
    EXPECT_EQ(remains, prizes * 10u - 1u) << "one draw taken from the ring";
    f->send(PT_VIP_TREASURE_SELF_RECORD);
    auto mine = expectNext(*f, ST_VIP_TREASURE_SELF_RECORD);
    ASSERT_TRUE(mine);
    EXPECT_EQ(words(*mine), (std::vector<uint32_t>{1, prize, 1}));
    n->send(PT_VIP_TREASURE_ALL_RECORD);
    auto all = expectNext(*n, ST_VIP_TREASURE_ALL_RECORD);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->readUint(), 1u);
    EXPECT_EQ(all->readString(), "沙悟净");
    EXPECT_EQ(all->readUint(), prize);
    EXPECT_EQ(all->readUint(), 1u);

    // After leaving, the viewer hears nothing more.
    v->send(PT_VIP_TREASURE_LEAVE);
    // The finder gets a second token through the store, and searches again after the viewer has
    // closed its panel.
    w.give(finder, token, 1);
    drain(*f);
    f->send(PT_VIP_TREASURE_SEARCH, {Field::u32(1)});
    ASSERT_TRUE(nextOf(*f, ST_VIP_TREASURE_SEARCH));
    EXPECT_FALSE(v->receive(300ms));
}

// ---- fate orbs and the stores ----

class WorldOrbTest : public WorldTownTest {
protected:
    struct OrbBlock {
        uint32_t id = 0, level = 0, exp = 0;
        // The comparison is generated member by member, which lets a test compare an orb with a
        // whole expected block in one line.
        bool operator==(const OrbBlock&) const = default;
    };
    using Orbs = std::map<uint32_t, OrbBlock>;  // by cell or slot
    // Reads a counted list of orbs into a map by their place, a cell of the bag or a slot of the
    // orbit. The same layout is used in both answers, so the caller has to know which of the two
    // it asked for.
    static Orbs readOrbs(Answer& p) {
        Orbs out;
        for (uint32_t n = p.readUint(); n > 0 && !p.isBad(); --n) {
            const uint32_t index = p.readUint();
            OrbBlock b;
            b.id = p.readUint();
            b.level = p.readUint();
            b.exp = p.readUint();
            out[index] = b;
        }
        return out;
    }
    struct Info {
        int stage = 0;
        uint32_t fragments = 0;
        Orbs bag;
    };
    static Info readInfo(Answer& p) {
        Info i;
        i.stage = p.readUbyte();
        i.fragments = p.readUint();
        i.bag = readOrbs(p);
        EXPECT_EQ(p.remaining(), 0u);
        return i;
    }
    static uint32_t orbId(const char* name) {
        // Called for its effect: the orbs' names can be resolved once their table has been loaded.
        // An unknown name gives 0, which no stored orb has.
        propDestiny();
        return static_cast<uint32_t>(KzIdConst::resolve(name).value_or(0));
    }
    // PT_STORE_BUY answered: its ST_STORE_BUY, or the refusal's hint.
    bool buy(TestClient& c, uint32_t store, uint32_t good, std::string* hint = nullptr) {
        c.send(PT_STORE_BUY, {Field::u32(store), Field::u32(good)});
        // Received without expectNext(), since a purchase may be answered in two ways and neither
        // is a failure by itself. A refusal is read to its end; after a purchase, the money and
        // goods that follow are left for the test.
        auto p = c.receive(2000ms);
        if (!p) return false;
        if (p->getType() == ST_REMOVE_WAIT) {
            auto h = expectNext(c, SPT_HINT_TEXT);
            if (hint && h) *hint = h->readString();
            return false;
        }
        Answer a(std::move(*p));
        EXPECT_EQ(a.getType(), ST_STORE_BUY);
        EXPECT_EQ(a.readUbyte(), 1);
        EXPECT_EQ(a.readUint(), store);
        EXPECT_EQ(a.readUint(), good);
        return true;
    }
};

TEST_F(WorldOrbTest, StoreGoodsArePaidByTheirFirstPriceAndDeliveredToTheirBag) {
    auto w = seed();
    const int64_t id = w.role("shop", "买家", 1, kFirstTown, 24, 10);
    w.level(id, 20);
    w.money(id, 30000, 0);
    w.gold(id, 100);
    w.gazing(id, 2, 70);
    // Cell 1 is taken beforehand, so the bought orb must land in cell 2; in an empty bag the
    // search for a free cell would not be seen.
    w.orb(id, 1, 1, orbId("II_DI_05"), 1, 10);
    auto c = play("shop");

    // Goods 61 is the orb II_DI_01 for 25 star stones: it lands in the lowest free orb cell.
    ASSERT_TRUE(buy(*c, 4, 61));
    auto info = expectNext(*c, ST_DESTINY_INFO);
    ASSERT_TRUE(info);
    const Info after = readInfo(*info);
    EXPECT_EQ(after.stage, 2);
    // 70 - 25 = 45 star stones. The new orb starts at level 1 with the experience its row gives
    // it.
    EXPECT_EQ(after.fragments, 45u);
    EXPECT_EQ(after.bag.at(2), (OrbBlock{orbId("II_DI_01"), 1, 10})) << "level 1 with its SelfExp";
    EXPECT_EQ(seed().fragments(id), 45);
    EXPECT_EQ(seed().orbCount(id, 1), 2);

    // Goods 1 is a weapon for 25000 silver: the money, then the new bag cell.
    ASSERT_TRUE(buy(*c, 1, 1));
    auto paid = expectNext(*c, ST_SET_NVAL);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->readUint(), static_cast<uint32_t>(id));
    std::map<uint16_t, int32_t> money;
    for (uint8_t n = paid->readUbyte(); n > 0; --n) {
        const uint16_t code = paid->readUshort();
        money[code] = paid->readInt();
    }
    // Silver goes from 30000 to 5000, and the gold comes along unchanged. The next weapon is then
    // too expensive, which one of the refusals uses.
    EXPECT_EQ(money[KzAttrCode::SILVER], 5000);
    EXPECT_EQ(money[KzAttrCode::GOLD], 100);
    ASSERT_TRUE(expectNext(*c, ST_CREATE_ITEM));
    EXPECT_EQ(seed().silver(id), 5000);

    struct Refusal {
        uint32_t store, good;
        const char* why;
    };
    // Good 1 exists, but in store 1, so asking store 4 for it is refused like an unknown number.
    // The other two are on sale in the store named and fail by the price, one in silver and one in
    // star stones.
    for (const Refusal& r : {Refusal{4, 1, "商品不存在"}, Refusal{4, 999, "商品不存在"},
                             Refusal{1, 2, "金币不足"}, Refusal{4, 70, "星石不足"}}) {
        std::string hint;
        EXPECT_FALSE(buy(*c, r.store, r.good, &hint)) << r.good;
        EXPECT_EQ(hint, r.why) << r.good;
    }
    EXPECT_EQ(seed().fragments(id), 45) << "refusals change nothing";

    // Goods 101 may be bought once a day, for 20 gold.
    ASSERT_TRUE(buy(*c, 20, 101));
    ASSERT_TRUE(expectNext(*c, ST_SET_NVAL));
    // Reads away the rest of the purchase, since buy() looks at the very next packet to tell an
    // answer from a refusal.
    while (c->receive(300ms)) {
    }
    std::string hint;
    EXPECT_FALSE(buy(*c, 20, 101, &hint));
    EXPECT_EQ(hint, "购买次数已用完");
    // Paid once: 100 - 20. The refused second purchase of the day took nothing.
    EXPECT_EQ(seed().roleValue(id, "gold"), 80);

    // A full orb bag takes no bought orb, and the star stones stay.
    for (int cell = 1; cell <= 15; ++cell) seed().orb(id, 1, cell, orbId("II_DI_51"), 1, 100);
    // All fifteen cells are filled by now. The orb cannot be stored, so the payment must not
    // happen either, and the 45 stones are still there.
    EXPECT_FALSE(buy(*c, 4, 61, &hint));
    EXPECT_EQ(hint, "星魂背包已满");
    EXPECT_EQ(seed().fragments(id), 45);
}

// ---- operations activities ----

class WorldActivityTest : public WorldTownTest {
protected:
    // ST_REWARD_INFO's two texts: the claimable levels and the recharge rows' flags.
    std::pair<std::string, std::string> rewardInfo(Answer& p) {
        // Two strings in one declaration are read from left to right: the levels as a list of
        // numbers, then a flag for each recharge row.
        std::string levels = p.readString(), flags = p.readString();
        EXPECT_EQ(p.remaining(), 0u);
        return {levels, flags};
    }
    // A claim's answer: the paid values and cells, then the new lists.
    std::pair<std::string, std::string> claim(TestClient& c, uint16_t request, uint32_t key) {
        // Passes over the values and bag cells of the gift until the renewed lists arrive, and
        // returns them. A hint on the way means that the claim was refused; its text becomes the
        // message of the failure.
        c.send(request, {Field::u32(key)});
        for (int i = 0; i < 20; ++i) {
            auto p = c.receive(2000ms);
            if (!p) break;
            if (p->getType() == ST_REWARD_INFO) {
                Answer a(std::move(*p));
                return rewardInfo(a);
            }
            EXPECT_NE(p->getType(), SPT_HINT_TEXT) << korin::PacketReader(*p).readString();
        }
        ADD_FAILURE() << "ST_REWARD_INFO never came";
        return {};
    }
    // ST_CDKEY_VALID's result after the gift's values and cells.
    int cdkey(TestClient& c, const std::string& code) {
        // The gift's values come before the result, and they are passed over. The result is
        // returned as a number, since a refused code is a normal outcome here; -1 means that no
        // result came.
        c.send(PT_CDKEY_REQUEST, {Field::str(code)});
        for (int i = 0; i < 20; ++i) {
            auto p = c.receive(2000ms);
            if (!p) break;
            if (p->getType() == ST_CDKEY_VALID) {
                korin::PacketReader in(*p);
                const int result = in.readUbyte();
                in.readUbyte();
                EXPECT_FALSE(in.isBad());
                return result;
            }
        }
        ADD_FAILURE() << "ST_CDKEY_VALID never came";
        return -1;
    }
    // The role joined, with the join's ST_REWARD_INFO read.
    std::unique_ptr<TestClient> joinWithGifts(const std::string& account, std::pair<std::string, std::string>* info) {
        auto c = connect();
        const auto roles = roleList(*c, account);
        c->send(PT_LOGIN_ROLE, {Field::i32(roles.at(0).id), Field::str(account)});
        EXPECT_TRUE(gameStart(*c));
        c->send(PT_JOIN_GAME);
        for (uint16_t t : {ST_JOIN_GAME_END, ST_ALL_PARTNER_NVAL, ST_ITEM_BAG, ST_ITEM_BAG, ST_SET_NVAL,
                           ST_SKILL_GET_LIST})
            EXPECT_TRUE(expectNext(*c, t)) << protocol::name(t);
        // The join is read strictly around the gift lists, which play() would have thrown away. A
        // caller without interest in them passes a null pointer.
        auto gifts = expectNext(*c, ST_REWARD_INFO);
        if (gifts && info) *info = rewardInfo(*gifts);
        for (uint16_t t : {ST_VIP_GIFT_INFO, ST_QUEST_LIST, ST_ALL_NPC}) EXPECT_TRUE(expectNext(*c, t)) << protocol::name(t);
        return c;
    }
};

TEST_F(WorldActivityTest, LevelAndRechargeGiftsAreClaimedOnceWithinTheirThresholds) {
    auto w = seed();
    const int64_t id = w.role("bai", "白骨精", 2, kFirstTown, 20, 12);
    // Level 35 reaches the gifts of 10, 20 and 30 and not the one of 40. The 5000 paid in reach
    // the first two recharge rows.
    w.level(id, 35);
    w.payGold(id, 5000);
    std::pair<std::string, std::string> info;
    auto c = joinWithGifts("bai", &info);
    const int64_t silver = seed().silver(id);
    EXPECT_EQ(info.first, "10,20,30");
    EXPECT_EQ(info.second, "1,1,0,0,0,0,0,0") << "1988 and 3888 reached by 5000";

    // Level 20's gift: 500000 silver among other things; the list loses 20.
    EXPECT_EQ(claim(*c, PT_LEVEL_REWARD, 20), std::make_pair(std::string("10,30"), info.second));
    // Claims may be made in any order: 20 is taken while 10 is still open, and the remaining list
    // keeps both neighbours.
    EXPECT_EQ(seed().silver(id), silver + 500000);
    EXPECT_EQ(seed().number("SELECT COUNT(*) FROM role_activity_claim WHERE role_id = ?", id), 1);

    // The second recharge row.
    EXPECT_EQ(claim(*c, PT_PAY_REWARD, 2), std::make_pair(std::string("10,30"), std::string("1,0,0,0,0,0,0,0")));
    // The amount after the second claim is kept as the mark for the refusals below, none of which
    // may change it.
    const int64_t paid = seed().silver(id);
    EXPECT_GT(paid, silver + 500000) << "the row's silver";

    struct Refusal {
        uint16_t request;
        uint32_t key;
        const char* why;
    };
    // Each kind of claim is tried three ways: taken already, not reached yet, and not existing.
    // There are eight recharge rows counted from 1, so both 0 and 9 fall outside.
    for (const auto& r : {Refusal{PT_LEVEL_REWARD, 20, "已领取"}, Refusal{PT_LEVEL_REWARD, 40, "等级不足"},
                          Refusal{PT_LEVEL_REWARD, 15, "没有这个等级的礼包"}, Refusal{PT_PAY_REWARD, 2, "已领取"},
                          Refusal{PT_PAY_REWARD, 3, "累积充值不足"}, Refusal{PT_PAY_REWARD, 9, "没有这个充值礼包"},
                          Refusal{PT_PAY_REWARD, 0, "没有这个充值礼包"}}) {
        c->send(r.request, {Field::u32(r.key)});
        EXPECT_EQ(expectHint(*c), r.why) << protocol::name(r.request) << " " << r.key;
    }
    EXPECT_EQ(seed().silver(id), paid) << "refusals pay nothing";

    // The claims are kept: a new login lists the rest only.
    c.reset();
    // The returned link is not kept and closes at once; what counts are the lists written to info
    // during the join.
    joinWithGifts("bai", &info);
    EXPECT_EQ(info, std::make_pair(std::string("10,30"), std::string("1,0,0,0,0,0,0,0")));
}

TEST_F(WorldActivityTest, GiftCodesComeFromTheDataFolderAndAreTakenOncePerRole) {
    auto w = seed();
    const int64_t first = w.role("zhu", "猪八戒", 1, kFirstTown, 20, 12);
    w.role("sha", "沙悟净", 3, kFirstTown, 22, 12);
    auto c = joinWithGifts("zhu", nullptr);
    const int64_t silver = seed().silver(first);
    // Loads the item table, because the check below looks up a gift's item by its name.
    propItem();
    // A fresh data folder holds the sample code.
    EXPECT_EQ(cdkey(*c, "KZ-WELCOME"), NET_RET_SUCC);
    EXPECT_TRUE(fs::exists(server.data() / "gift_codes.json"));
    // The sample code gives 50000 silver and five stones. Further amounts in this test are
    // measured from here.
    EXPECT_EQ(seed().silver(first), silver + 50000);
    EXPECT_EQ(seed().bagCount(first, *KzIdConst::resolve("II_STONE_02")), 5);
    EXPECT_NE(cdkey(*c, "KZ-WELCOME"), NET_RET_SUCC) << "once per role";
    // Two different refusals: a code the role has used and a code that does not exist. The client
    // shows a different text for each, so they must not be mixed up.
    EXPECT_NE(cdkey(*c, "KZ-WELCOME"), NET_RET_FAIL_TYPE) << "a taken code is not an unknown one";

    // The file is read at each request: a new code works at once; codes are matched exactly.
    {
        // Replaces the whole file, so the sample code is gone from it. The stream is a temporary
        // and is closed with the statement, before the next request reads the file.
        std::ofstream(server.data() / "gift_codes.json")
            << R"({"SPRING": [["II_MONEY_SILVER_1", 7]], "BROKEN": [["II_NO_SUCH_ITEM", 1]]})";
    }
    // Codes are compared letter by letter: another case or a trailing space is another code.
    // KZ-WELCOME is no longer in the file, and BROKEN names an item that does not exist, so it is
    // treated as unknown instead of paying a part.
    for (const char* code : {"", "spring", "SPRING ", "KZ-WELCOME", "BROKEN", "' OR 1=1 --"})
        EXPECT_EQ(cdkey(*c, code), NET_RET_FAIL_TYPE) << "\"" << code << "\"";
    EXPECT_EQ(cdkey(*c, "SPRING"), NET_RET_SUCC);
    EXPECT_EQ(seed().silver(first), silver + 50000 + 7);

    // Another role takes the same code for itself.
    auto d = joinWithGifts("sha", nullptr);
    // The use of a code is stored for the role that took it, so the same code is new for another
    // role.
    EXPECT_EQ(cdkey(*d, "SPRING"), NET_RET_SUCC);

    // A file that does not parse gives no code, and the server goes on.
    { std::ofstream(server.data() / "gift_codes.json") << "{not json"; }
    // An unreadable file counts as one without codes. The answer is that of an unknown code, even
    // for a role that has used SPRING before.
    EXPECT_EQ(cdkey(*c, "SPRING"), NET_RET_FAIL_TYPE);
    EXPECT_TRUE(answersPing());
}

// Guilds and leaderboards between two roles in play: founding, applying, approving, members,
// contributions, positions, expelling and disbanding, with each refusal's flag; the boards
// worked out from the stored roles and the day's five worships.
class WorldGuildTest : public WorldGrowthTest {
protected:
    // The next packet of the type; others that come first (arrivals, values) are passed over.
    std::unique_ptr<Answer> next(TestClient& c, uint16_t type) {
        // Guild messages reach a player in the middle of arrivals, values and mails of others, so
        // up to fifty packets are passed over. What is skipped is lost: a test has to ask for
        // packets in the order in which they were sent.
        for (int i = 0; i < 50; ++i) {
            auto p = c.receive();
            if (!p) break;
            if (p->getType() == type) return std::make_unique<Answer>(std::move(*p));
        }
        ADD_FAILURE() << protocol::name(type) << " expected, nothing came";
        return nullptr;
    }
    void setOf(int64_t id, const std::string& column, int64_t value) {
        // Takes the role's id, unlike setRole(), which changes the role that joined last. With
        // several players in a test, this is the one that hits the right row.
        write("UPDATE role SET " + column + " = " + std::to_string(value) + " WHERE id = " + std::to_string(id));
    }
    // The flag of the next ST_GUILD_STATUS of the type (others are passed over).
    uint32_t status(TestClient& c, uint32_t type) {
        // Statuses of other kinds come in between, for instance when another member's action is
        // announced. The flag returned belongs to the first status of the kind asked for; 0 with a
        // recorded failure means that none came.
        for (int i = 0; i < 10; ++i) {
            auto p = next(c, ST_GUILD_STATUS);
            if (!p) break;
            if (p->readUint() == type) return p->readUint();
        }
        ADD_FAILURE() << "no status of type " << type;
        return 0;
    }
    // The text of the next hint.
    std::string hint(TestClient& c) {
        auto p = next(c, SPT_HINT_TEXT);
        return p ? p->readString() : "";
    }
    uint32_t createFlag(TestClient& c, const std::string& name) {
        // The answer is the flag alone, for success as well as for a refusal, so both are compared
        // through this one function.
        c.send(PT_GUILD_CREATE, {Field::u32(0), Field::str(name), Field::str("")});
        auto p = next(c, ST_GUILD_CREATE);
        return p ? p->readUint() : 0;
    }
    // The guild id and position the client was last told (ST_SET_NVAL of codes 71 and 72).
    std::pair<int32_t, int32_t> guildValues(TestClient& c) {
        // Several packets of this type carry money or other values. Only one with the guild's id
        // in it counts, and the position is read from the same packet, so the two fit together.
        for (int i = 0; i < 50; ++i) {
            auto p = next(c, ST_SET_NVAL);
            if (!p) break;
            p->readUint();
            const int n = p->readUbyte();
            std::map<uint16_t, int32_t> v;
            for (int k = 0; k < n; ++k) {
                const uint16_t code = p->readUshort();
                v[code] = p->readInt();
            }
            if (v.count(KzAttrCode::GUILD_ID)) return {v[KzAttrCode::GUILD_ID], v[KzAttrCode::GUILD_POSITION]};
        }
        return {-1, -1};
    }
};

TEST_F(WorldGuildTest, AGuildIsFoundedJoinedContributedToAndDisbanded) {
    using namespace guild_data;
    auto chief = join("tang", "唐僧");
    const int64_t chiefId = role;
    // The second player finds one already in the town. `role` is overwritten by this call, which
    // is why the chief's id was kept before it.
    auto member = join("sha", "沙悟净", 1);
    const int64_t memberId = role;
    setOf(chiefId, "level", 34);
    // One coin short, and one level short as well. The answer names the level, so that condition
    // is checked first.
    setOf(chiefId, "silver", GUILD_VALUE_CREATE_SILVER - 1);
    EXPECT_EQ(createFlag(*chief, "取经团"), FLAG_LEVEL_LOW);
    setOf(chiefId, "level", 40);
    EXPECT_EQ(createFlag(*chief, "取经团"), FLAG_NO_SILVER);
    // At this moment the silver is still one short, and the answer is about the name. The name is
    // therefore examined before the payment.
    EXPECT_EQ(createFlag(*chief, ""), FLAG_NAME_INVALID);
    setOf(chiefId, "silver", GUILD_VALUE_CREATE_SILVER);
    EXPECT_EQ(createFlag(*chief, "取经团"), SUCCESS);
    EXPECT_EQ(guildValues(*chief).second, static_cast<int32_t>(GUILD_CHIEF));
    setOf(memberId, "level", 35);
    setOf(memberId, "silver", GUILD_VALUE_CREATE_SILVER);
    // The member now fulfils level and silver, so the name that is taken is the one thing left to
    // refuse.
    EXPECT_EQ(createFlag(*member, "取经团"), FLAG_NAME_TAKEN);

    // The list: one guild, the founder's.
    member->send(PT_GUILD_LIST, {Field::u32(1), Field::u32(10)});
    auto list = next(*member, ST_GUILD_LIST);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->readUint(), 1u);
    EXPECT_EQ(list->readUint(), 1u);
    EXPECT_EQ(list->readUint(), 1u);
    // The id is learnt from the list, as a client does that looks for a guild. The requests below
    // need it.
    const uint32_t guildId = list->readUint();
    EXPECT_EQ(list->readUint(), 1u) << "rank";
    EXPECT_EQ(list->readString(), "取经团");

    // Applying twice, then the chief's approval.
    member->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*member, STATUS_APPLY), SUCCESS);
    member->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*member, STATUS_APPLY), FLAG_APPLIED);
    member->send(PT_GUILD_APPLY_CONFIRM, {Field::u32(static_cast<uint32_t>(chiefId)), Field::u32(1)});
    // The member tries to approve the chief's id, without being in the guild. The refusal is about
    // its own right, whatever the id it names.
    EXPECT_EQ(status(*member, STATUS_ACCEPTED), FLAG_NO_RIGHT) << "only an officer approves";
    chief->send(PT_GUILD_APPLY_CONFIRM, {Field::u32(static_cast<uint32_t>(memberId)), Field::u32(1)});
    EXPECT_EQ(status(*chief, STATUS_ACCEPTED), SUCCESS);
    // The new member is told its guild and position without asking, since the approval came from
    // the chief's link.
    EXPECT_EQ(guildValues(*member), std::make_pair(static_cast<int32_t>(guildId), static_cast<int32_t>(GUILD_MEMBER)));

    // Members: the chief first; a contribution of coins counts a point per thousand.
    setOf(memberId, "silver", 150000);
    member->send(PT_GUILD_ADD_CONTRIBUTION, {Field::u32(CONTRIBUTION_TYPE_SILVER), Field::u32(0), Field::u32(200000)});
    // 150000 coins are not enough for 200000. The request is refused as a whole and does not give
    // what is there.
    EXPECT_EQ(status(*member, STATUS_CONTRIBUTION), FLAG_NO_SILVER);
    member->send(PT_GUILD_ADD_CONTRIBUTION, {Field::u32(CONTRIBUTION_TYPE_SILVER), Field::u32(0), Field::u32(100000)});
    EXPECT_EQ(status(*member, STATUS_CONTRIBUTION), SUCCESS);
    member->send(PT_GUILD_CONTRIBUTION_LIST, {Field::u32(guildId)});
    auto rows = next(*member, ST_GUILD_CONTRIBUTION_LIST);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->readUint(), 2u);
    std::map<uint32_t, uint32_t> totals;
    for (int i = 0; i < 2; ++i) {
        const uint32_t id = rows->readUint();
        rows->readString();
        totals[id] = rows->readUint();
    }
    // 100000 coins at a point for each thousand make 100. The rows are collected by id because
    // their order is not what this test is about.
    EXPECT_EQ(totals[static_cast<uint32_t>(memberId)], 100u);
    chief->send(PT_GUILD_MEMBER_LIST);
    auto members = next(*chief, ST_GUILD_MEMBER_LIST);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->readUint(), 2u);
    EXPECT_EQ(members->readUint(), static_cast<uint32_t>(chiefId));
    EXPECT_EQ(members->readString(), "唐僧");

    // Positions: the member cannot expel the chief; the chief promotes it and expels it.
    member->send(PT_GUILD_KICK_MEMBER, {Field::u32(static_cast<uint32_t>(chiefId))});
    // A plain member has no right to expel anyone. The same request from the chief succeeds
    // further down, against a deputy.
    EXPECT_EQ(status(*member, STATUS_KICK_DONE), FLAG_NO_RIGHT);
    chief->send(PT_GUILD_CHANGE_POSITION, {Field::u32(static_cast<uint32_t>(memberId)), Field::u32(GUILD_DEPUTY_CHIEF)});
    EXPECT_EQ(status(*chief, STATUS_POSITION), SUCCESS);
    EXPECT_EQ(guildValues(*member).second, static_cast<int32_t>(GUILD_DEPUTY_CHIEF));
    chief->send(PT_GUILD_EXIT_MEMBER);
    // A guild must not be left without its chief. Disbanding is the chief's way out, which comes
    // last in the test.
    EXPECT_EQ(status(*chief, STATUS_EXIT), FLAG_CHIEF_STAYS);
    chief->send(PT_GUILD_KICK_MEMBER, {Field::u32(static_cast<uint32_t>(memberId))});
    EXPECT_EQ(status(*chief, STATUS_KICK_DONE), SUCCESS);
    // A guild id of 0 means that the role belongs to none. The values come before the status, and
    // both are read in that order since next() drops what it skips.
    EXPECT_EQ(guildValues(*member).first, 0);
    EXPECT_EQ(status(*member, STATUS_KICKED), SUCCESS);

    // Disbanding leaves no guild.
    chief->send(PT_GUILD_DISBAND);
    EXPECT_EQ(status(*chief, STATUS_EXIT), SUCCESS);
    chief->send(PT_GUILD_INFO);
    auto info = next(*chief, ST_GUILD_INFO);
    ASSERT_TRUE(info);
    // For a role without a guild the answer is a single -1 and nothing behind it.
    EXPECT_EQ(info->readInt(), -1);
    EXPECT_EQ(info->remaining(), 0u);
}

TEST_F(WorldGuildTest, AnApplicationIsMailedToEachOfficerWhoApprovesItFromTheMail) {
    using namespace guild_data;
    auto chief = join("tang", "唐僧");
    const int64_t chiefId = role;
    setOf(chiefId, "level", 40);
    setOf(chiefId, "silver", GUILD_VALUE_CREATE_SILVER);
    ASSERT_EQ(createFlag(*chief, "取经团"), SUCCESS);
    // Taken from the values the founder is told, before others join the town and more packets
    // reach this link.
    const uint32_t guildId = static_cast<uint32_t>(guildValues(*chief).first);
    // The number of others grows with each join, as everyone stays in the town. The ids are kept
    // one by one because `role` follows the latest join.
    auto sha = join("sha", "沙悟净", 1);
    const int64_t shaId = role;
    auto bai = join("bai", "白龙马", 2);
    const int64_t baiId = role;
    auto lng = join("long", "敖烈", 3);
    const int64_t longId = role;
    for (int64_t id : {shaId, baiId}) setOf(id, "level", 35);
    // One level short of applying, for the refused application further down; the other two can
    // apply at once.
    setOf(longId, "level", 34);

    // The guild mails of a mailbox, and the applicant a mail's operation text names (the
    // second field of its last entry, as the mail window reads it).
    const auto guildMails = [&](TestClient& c) {
        // Reads the mailbox and returns the guild mails in the order listed. The fields between
        // the id and the next entry are skipped by width; the type decides afterwards whether the
        // mail counts, so mails of other kinds do no harm.
        c.send(PT_GET_MAIL_LIST);
        std::vector<int32_t> ids;
        auto p = next(c, ST_MAIL_LIST);
        if (!p) return ids;
        p->readUbyte();
        p->readUbyte();
        p->readInt();
        const int32_t n = p->readInt();
        for (int32_t i = 0; i < n; ++i) {
            const int32_t id = p->readInt();
            const int type = p->readUbyte();
            p->readUbyte();
            p->readUbyte();
            p->readInt();
            p->readString();
            p->readInt();
            p->readInt();
            p->readString();
            p->readUbyte();
            // Entries of other types have been read completely by now, so leaving them out does
            // not shift the reader.
            if (type == MAIL_TYPE_PARTY) ids.push_back(id);
        }
        EXPECT_FALSE(p->isBad());
        return ids;
    };
    const auto applicantOf = [&](TestClient& c, int32_t mail, std::string* content = nullptr) -> uint32_t {
        c.send(PT_GET_MAIL_INFO, {Field::i32(mail)});
        auto p = next(c, ST_MAIL_INFO);
        if (!p) return 0;
        EXPECT_EQ(p->readUbyte(), 1);
        EXPECT_EQ(p->readInt(), mail);
        const std::string text = p->readString();
        if (content) *content = text;
        p->readInt();
        p->readString();
        const std::string op = p->readString();
        const auto comma = op.rfind(',');
        // Takes what stands behind the last comma of the operation text: a text ending in ",1007"
        // gives 1007. Without a comma the answer is 0, which is no role's id. stoul() throws on a
        // text that is not a number, which would end the test with that message.
        return comma == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(op.substr(comma + 1)));
    };

    // 沙悟净 applies: the chief, in play, hears of the mail, which names the applicant; the
    // approval with that id makes it a member.
    sha->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*sha, STATUS_APPLY), SUCCESS);
    // The notice reaches the chief at the moment of the application, without the mailbox having
    // been asked for.
    EXPECT_TRUE(next(*chief, ST_NOTIFY_NEW_MAIL));
    auto mails = guildMails(*chief);
    ASSERT_EQ(mails.size(), 1u);
    std::string content;
    const uint32_t named = applicantOf(*chief, mails[0], &content);
    EXPECT_EQ(named, static_cast<uint32_t>(shaId));
    EXPECT_NE(content.find("沙悟净"), std::string::npos) << content;
    // The id comes from the mail and not from the test's own variable, so the whole way of an
    // officer is followed: notice, list, mail, approval.
    chief->send(PT_GUILD_APPLY_CONFIRM, {Field::u32(named), Field::u32(1)});
    EXPECT_EQ(status(*chief, STATUS_ACCEPTED), SUCCESS);
    EXPECT_EQ(guildValues(*sha).first, static_cast<int32_t>(guildId));
    EXPECT_TRUE(guildMails(*sha).empty()) << "a plain member gets no application";

    // A deputy gets the applications too and approves from its own mail.
    chief->send(PT_GUILD_CHANGE_POSITION,
                {Field::u32(static_cast<uint32_t>(shaId)), Field::u32(GUILD_DEPUTY_CHIEF)});
    EXPECT_EQ(status(*chief, STATUS_POSITION), SUCCESS);
    bai->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*bai, STATUS_APPLY), SUCCESS);
    // Both officers are told, the new deputy and the chief. The notices are read from each link
    // before the mailboxes are asked.
    EXPECT_TRUE(next(*sha, ST_NOTIFY_NEW_MAIL));
    EXPECT_TRUE(next(*chief, ST_NOTIFY_NEW_MAIL));
    // The chief still has the mail of the first application, which has been dealt with. Mails are
    // not removed by the approval, so the numbers below count all that have come.
    EXPECT_EQ(guildMails(*chief).size(), 2u);
    mails = guildMails(*sha);
    ASSERT_EQ(mails.size(), 1u);
    sha->send(PT_GUILD_APPLY_CONFIRM, {Field::u32(applicantOf(*sha, mails[0])), Field::u32(1)});
    EXPECT_EQ(status(*sha, STATUS_ACCEPTED), SUCCESS);
    EXPECT_EQ(guildValues(*bai).first, static_cast<int32_t>(guildId));
    // The chief's copy of the same application now finds none.
    chief->send(PT_GUILD_APPLY_CONFIRM, {Field::u32(static_cast<uint32_t>(baiId)), Field::u32(1)});
    // One application, two mails: the deputy's approval has used it up, and the chief's copy leads
    // to nothing. The mail alone must not be able to bring a member in twice.
    EXPECT_EQ(status(*chief, STATUS_ACCEPTED), FLAG_NO_APPLY);

    // A refused application and a second one mail nothing; a rejection leaves the role out.
    lng->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*lng, STATUS_APPLY), FLAG_LEVEL_LOW);
    setOf(longId, "level", 35);
    lng->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*lng, STATUS_APPLY), SUCCESS);
    lng->send(PT_GUILD_APPLY, {Field::u32(guildId)});
    EXPECT_EQ(status(*lng, STATUS_APPLY), FLAG_APPLIED);
    mails = guildMails(*chief);
    // Three and not four or five: neither the application refused for its level nor the repeated
    // one has sent a mail. The third entry is the newest, so the list runs from old to new.
    ASSERT_EQ(mails.size(), 3u);
    chief->send(PT_GUILD_APPLY_CONFIRM, {Field::u32(applicantOf(*chief, mails[2])), Field::u32(0)});
    EXPECT_EQ(status(*chief, STATUS_REJECTED), SUCCESS);
    // The deputy has two, as the first application was before its time as an officer.
    EXPECT_EQ(guildMails(*sha).size(), 2u);
    lng->send(PT_GUILD_INFO);
    auto info = next(*lng, ST_GUILD_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readInt(), -1);
}

TEST_F(WorldGuildTest, TheBoardsFollowTheStoredRolesAndWorshipsStopAtFive) {
    auto low = join("hong", "红孩儿");
    const int64_t lowId = role;
    auto high = join("niu", "牛魔王", 1);
    const int64_t highId = role;
    // The two roles are ordered differently by level and by silver: one leads the level board, the
    // other the wealth board. A board that used the wrong column would put them the wrong way
    // round.
    setOf(lowId, "level", 20);
    setOf(highId, "level", 45);
    setOf(lowId, "silver", 90000);
    setOf(highId, "silver", 10);
    // Answers the asking player's own place and the rows with the value this table shows: silver
    // for table 3, the level otherwise. The answer has to name the table that was asked for.
    const auto board = [&](TestClient& c, uint32_t table) {
        c.send(PT_RANK_REQ, {Field::u32(table)});
        std::vector<std::pair<uint32_t, uint32_t>> rows;  // id, shown value
        auto p = next(c, ST_RANK_ANS);
        if (!p) return std::make_pair(0u, rows);
        EXPECT_EQ(p->readUint(), table);
        const uint32_t own = p->readUint();
        const uint32_t n = p->readUint();
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t id = p->readUint();
            p->readString();
            const uint32_t level = p->readUint();
            p->readUint();
            const uint32_t gold = p->readUint();
            rows.emplace_back(id, table == 3 ? gold : level);
        }
        EXPECT_EQ(p->remaining(), 0u);
        return std::make_pair(own, rows);
    };
    const auto [ownLevel, levels] = board(*low, 2);
    EXPECT_EQ(ownLevel, 2u);
    // Asserted because the first row is indexed right below; an empty board would otherwise be
    // read out of range.
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0], std::make_pair(static_cast<uint32_t>(highId), 45u));
    const auto [ownWealth, wealth] = board(*low, 3);
    EXPECT_EQ(ownWealth, 1u);
    EXPECT_EQ(wealth[0], std::make_pair(static_cast<uint32_t>(lowId), 90000u));
    low->send(PT_RANK_REQ, {Field::u32(5)});
    EXPECT_EQ(hint(*low), "排行榜不存在");

    // Worships: not oneself, not an empty place, five a day, 20000 coins each.
    low->send(PT_RANK_KISS, {Field::u32(3), Field::u32(1)});
    // On the wealth board the first place is the asking player's own, which makes this a worship
    // of oneself. The place and not a player's id is what the request names.
    EXPECT_EQ(hint(*low), "不能膜拜自己");
    low->send(PT_RANK_KISS, {Field::u32(3), Field::u32(40)});
    EXPECT_EQ(hint(*low), "该位置没有玩家");
    // The answer carries the number of worships used today, from 1 to 5. The sixth is refused
    // below.
    for (uint32_t n = 1; n <= 5; ++n) {
        low->send(PT_RANK_KISS, {Field::u32(2), Field::u32(1)});
        auto kiss = next(*low, ST_RANK_KISS);
        ASSERT_TRUE(kiss);
        EXPECT_EQ(kiss->readUint(), n);
    }
    low->send(PT_RANK_KISS, {Field::u32(2), Field::u32(1)});
    EXPECT_EQ(hint(*low), "今日膜拜次数已用完");
    tools::world::Store store(server.data() / "world.sqlite", tools::world::World::schemaText());
    // The worshipper receives the coins: 90000 and five times 20000 make 190000. The two refused
    // attempts at the beginning have paid nothing.
    EXPECT_EQ(store.number("SELECT silver FROM role WHERE id = ?", lowId), 90000 + 5 * 20000);
    EXPECT_EQ(store.number("SELECT COUNT(*) FROM rank_worship WHERE target_id = ?", highId), 5);
}

// ST_DESTINY_MOVE: (result, orb, partner); a refusal's hint follows its result 0.
struct MoveAnswer {
    // -1 says that no answer came, 0 a refusal, 1 an orb placed in the bag and 2 one placed in the
    // orbit. The orb's fields stay at 0 after a refusal.
    int result = -1;
    uint32_t index = 0, id = 0, level = 0, exp = 0, partner = 0;
    std::string hint;
};

class WorldDestinyTest : public WorldOrbTest {
protected:
    MoveAnswer move(TestClient& c, int type, uint32_t src, uint32_t dst, uint32_t partner) {
        c.send(PT_DESTINY_MOVE, {Field::u8(static_cast<uint8_t>(type)), Field::u32(src), Field::u32(dst),
                                 Field::u32(partner)});
        MoveAnswer a;
        auto p = expectNext(c, ST_DESTINY_MOVE);
        if (!p) return a;
        a.result = p->readUbyte();
        // The orb is part of the packet only when the move was made. Reading it after a refusal
        // would take the partner's bytes for a cell.
        if (a.result != 0) {
            a.index = p->readUint();
            a.id = p->readUint();
            a.level = p->readUint();
            a.exp = p->readUint();
        }
        a.partner = p->readUint();
        if (a.result == 0) {
            // The refusal's hint comes in a packet of its own behind the answer. Reading it here
            // leaves the link clean for the next move, also where the caller does not look at the
            // text.
            expectNext(c, ST_REMOVE_WAIT);
            if (auto h = expectNext(c, SPT_HINT_TEXT)) a.hint = h->readString();
        }
        return a;
    }
    Info info(TestClient& c) {
        c.send(PT_DESTINY_INFO);
        auto p = expectNext(c, ST_DESTINY_INFO);
        return p ? readInfo(*p) : Info{};
    }
    Orbs orbit(TestClient& c, uint32_t partner) {
        c.send(PT_DESTINY_EQUIP_INFO, {Field::u32(partner)});
        auto p = expectNext(c, ST_DESTINY_EQUIP_INFO);
        if (!p) return {};
        // The partner is repeated in the answer. Another partner than the character is answered
        // with an empty orbit and not refused.
        EXPECT_EQ(p->readUint(), partner);
        return readOrbs(*p);
    }
    void skipMoney(TestClient& c) { EXPECT_TRUE(expectNext(c, ST_SET_NVAL)); }
    // A role of the daily quests' level gets their state after the join too.
    std::unique_ptr<TestClient> playQuietly(const std::string& account) {
        // The additional packets come at some point after the NPC list, so the link is read until
        // it is quiet for 300 ms.
        auto c = play(account);
        while (c->receive(300ms)) {
        }
        return c;
    }
};

TEST_F(WorldDestinyTest, OrbsExperienceRaisesLevelsByTheDoublingRequirement) {
    using tools::world::destiny::Orb;
    // The rules of growth are called directly, without a request to the server, which the fixture
    // has started all the same. The orb is made for owner values that do not matter in the
    // calculations below.
    const Orb fresh = tools::world::destiny::fresh(orbId("II_DI_01"), 1, 1);
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.exp, 10);
    struct Case {
        int level;
        int64_t exp, gain;
        int toLevel;
        int64_t toExp;
    };
    // Grade 1: 240 to level 2, 480 to level 3, ... 2^(L-1) x 240.
    for (const Case& c : {Case{1, 10, 100, 1, 110}, Case{1, 10, 230, 2, 0}, Case{1, 0, 240 + 480 + 5, 3, 5},
                          Case{9, 0, 256 * 240, 10, 0}, Case{9, 0, 1000000, 10, 0}}) {
        // The orb is varied from one starting point, so kind and grade stay those of II_DI_01. 10
        // + 230 reach the 240 of level 1 exactly and give level 2 with 0; 725 pass levels 1 and 2
        // and leave 5. From level 9 it takes 256 times 240, and at level 10 anything beyond is
        // dropped.
        Orb o = fresh;
        o.level = c.level;
        o.exp = c.exp;
        const Orb g = tools::world::destiny::grown(o, c.gain);
        EXPECT_EQ(g.level, c.toLevel) << c.level << "+" << c.gain;
        EXPECT_EQ(g.exp, c.toExp) << c.level << "+" << c.gain;
    }
    Orb three = fresh;
    three.level = 3;
    three.exp = 7;
    // What an orb gives when it is swallowed: 240 and 480 for the two levels it passed, and its
    // own 7, together 727.
    EXPECT_EQ(tools::world::destiny::worth(three), 240 + 480 + 7) << "its experience and the levels it passed";
    struct Slots {
        int level, open;
    };
    // The first slot opens at level 50 and another every five levels: 54 still has one, 55 has two
    // and 95 has ten. Level 99 shows that the number stays there until the next step.
    for (const Slots& s : {Slots{49, 0}, Slots{50, 1}, Slots{54, 1}, Slots{55, 2}, Slots{95, 10}, Slots{99, 10}})
        EXPECT_EQ(tools::world::destiny::openSlots(s.level), s.open) << s.level;
}

TEST_F(WorldDestinyTest, MovesAndMergesKeepTheOrbitsRules) {
    auto w = seed();
    const int64_t id = w.role("orbs", "星君", 1, kFirstTown, 24, 10);
    // Level 55 opens exactly two slots. The third one is used below for a refusal.
    w.level(id, 55);
    w.orb(id, 1, 1, orbId("II_DI_01"), 1, 10);   // 初.太阳, MAX_HP
    w.orb(id, 1, 2, orbId("II_DI_11"), 1, 20);   // 中.太阳, MAX_HP
    w.orb(id, 1, 3, orbId("II_DI_51"), 1, 100);  // experience
    w.orb(id, 1, 4, orbId("II_DI_53"), 1, 300);  // experience
    w.orb(id, 1, 5, orbId("II_DI_02"), 10, 0);   // 初.武曲 at the top level
    auto c = playQuietly("orbs");
    const uint32_t me = static_cast<uint32_t>(id);

    const Info start = info(*c);
    // The seeded role has no gazing row, and the server answers with a default instead of an
    // error.
    EXPECT_EQ(start.stage, 1) << "a role without a gazing row starts at stage 1";
    EXPECT_EQ(start.bag.size(), 5u);
    EXPECT_EQ(start.bag.at(3), (OrbBlock{orbId("II_DI_51"), 1, 100}));
    EXPECT_TRUE(orbit(*c, me).empty());
    EXPECT_TRUE(orbit(*c, 999).empty()) << "only the character has an orbit";

    struct Refusal {
        int type;
        uint32_t src, dst, partner;
        const char* why;
    };
    // Type 1 moves within the bag and 2 from the bag to the orbit; type 4, used further down, goes
    // the other way, and 7 does not exist. Each case fails at one rule: experience orbs cannot be
    // worn, two of them do not merge, an orb at the top level takes no more, cell 9 is empty and
    // cell 16 lies beyond the fifteen.
    for (const Refusal& r : {Refusal{2, 3, 1, me, "经验星魂1不能装备"}, Refusal{2, 1, 3, me, "星魂位未开启"},
                             Refusal{2, 1, 1, 999, "伙伴不存在"}, Refusal{1, 3, 4, 0, "不能合并"},
                             Refusal{1, 5, 1, 0, "等级已达到最高级"}, Refusal{1, 9, 10, 0, "星魂不存在"},
                             Refusal{1, 1, 16, 0, "位置错误"}, Refusal{7, 1, 2, 0, "移动类型错误"}}) {
        const auto a = move(*c, r.type, r.src, r.dst, r.partner);
        EXPECT_EQ(a.result, 0) << r.why;
        EXPECT_EQ(a.hint, r.why);
    }
    EXPECT_EQ(seed().orbCount(id, 1), 5) << "refusals change nothing";

    // Bag to orbit: result 2 with the orb at its slot, the partner named.
    auto a = move(*c, 2, 1, 1, me);
    // The result tells where the orb is now, and the fields behind it describe the orb at its new
    // place, so the client can show it without asking for the lists.
    EXPECT_EQ(a.result, 2);
    EXPECT_EQ(a.index, 1u);
    EXPECT_EQ(a.id, orbId("II_DI_01"));
    EXPECT_EQ(a.partner, me);
    // Another orb of the same attribute may not go into the second slot...
    a = move(*c, 2, 2, 2, me);
    // Both orbs raise hit points. Slot 2 is open and empty, so the attribute alone stands in the
    // way.
    EXPECT_EQ(a.hint, "你已经装备了同种属性星魂");
    // ... but may swallow the one worn: 中.太阳 (grade 2) wins, at slot 1.
    a = move(*c, 2, 2, 1, me);
    EXPECT_EQ(a.result, 2);
    // Moving onto a worn orb merges the two, and the higher grade survives, whichever of them was
    // worn. The experience of both is added: 20 + 10.
    EXPECT_EQ(a.id, orbId("II_DI_11"));
    EXPECT_EQ(a.exp, 30u) << "20 and the swallowed orb's 10";
    // An experience orb feeds the worn orb.
    a = move(*c, 2, 3, 1, me);
    EXPECT_EQ(a.result, 2);
    // The experience orb disappears into the worn one and gives its 100. 130 are still below the
    // first level's requirement.
    EXPECT_EQ(a.exp, 130u);
    // Orbit to bag, and bag to bag.
    a = move(*c, 4, 1, 6, me);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.index, 6u);
    // For an orb that ends in the bag the partner is 0, even though the request named the one it
    // was taken from.
    EXPECT_EQ(a.partner, 0u);
    a = move(*c, 1, 6, 7, 0);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.index, 7u);
    const Info now = info(*c);
    // Of the five orbs, two have been swallowed and the merged one has moved to cell 7. The orbit
    // is empty again, as the last line checks.
    EXPECT_EQ(now.bag.size(), 3u) << "cells 4, 5 and 7";
    EXPECT_EQ(now.bag.at(7), (OrbBlock{orbId("II_DI_11"), 1, 130}));
    EXPECT_EQ(seed().orbCount(id, 2), 0);
}

TEST_F(WorldDestinyTest, GazingPaysTheStageAndFillsTheBag) {
    auto w = seed();
    const int64_t id = w.role("gaze", "观星", 1, kFirstTown, 24, 10);
    w.level(id, 50);
    w.money(id, 1000000, 0);
    w.gold(id, 250);
    // Thirteen cells are filled so that two are free. Gazing then fills the bag after a few draws,
    // whatever chance brings.
    for (int cell = 3; cell <= 15; ++cell) w.orb(id, 1, cell, orbId("II_DI_51"), 1, 100);
    auto c = playQuietly("gaze");
    propDestinyPrac();
    const int64_t stone = KzIdConst::resolve("II_DI_52").value_or(0);

    // Cells 1 and 2 are free: gazes go on until both hold an orb.
    int stage = 1, orbs = 0;
    // The test keeps its own account of stones and silver from the answers and compares it with
    // the store at the end.
    int64_t stones = 0, silver = 1000000;
    // A gaze gives star stones or an orb by chance, so the number of draws is open. The loop ends
    // with the second orb, and the limit of forty keeps a run of bad luck from going on without
    // end.
    for (int i = 0; i < 40 && orbs < 2; ++i) {
        c->send(PT_DESTINY_GAZE_STAR);
        auto p = expectNext(*c, ST_DESTINY_GAZE_STAR);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->readUbyte(), 1);
        const int next = p->readUbyte();
        const uint32_t kind = p->readUint(), index = p->readUint();
        skipMoney(*c);
        // The price belongs to the stage the gaze started from, so it is taken off before the
        // stage is changed below.
        silver -= propDestinyPrac().get(stage)->RefreshSilver;
        // A gaze either lights the next stage or falls back, or stays; it cannot skip one. Normal
        // gazing ends at stage 5, and the sixth is reached by gold alone.
        EXPECT_TRUE(next == stage + 1 || next <= stage) << stage << " to " << next;
        EXPECT_LE(next, 5);
        // The index has two meanings: for star stones it is the new total, for an orb the cell it
        // went to. The kind decides which one it is.
        if (kind == stone) {
            stones += 5 * stage;
            EXPECT_EQ(index, stones) << "the new total";
        } else {
            ++orbs;
            EXPECT_EQ(index, static_cast<uint32_t>(orbs)) << "the lowest free cell";
            EXPECT_TRUE(propDestiny().get(kind)) << kind;
            EXPECT_NE(propDestiny().get(kind)->Color, 0) << "gazes give graded orbs";
        }
        stage = next;
    }
    ASSERT_EQ(orbs, 2);
    EXPECT_EQ(seed().silver(id), silver);
    EXPECT_EQ(seed().fragments(id), stones);
    c->send(PT_DESTINY_GAZE_STAR);
    expectNext(*c, ST_REMOVE_WAIT);
    auto hint = expectNext(*c, SPT_HINT_TEXT);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->readString(), "星魂背包已满");

    // The gold stage: 200 gold lights stage 6 from below stage 5, once.
    seed().gazing(id, 2, stones);
    c->send(PT_DESTINY_GOLD_STAGE);
    auto lit = expectNext(*c, ST_DESTINY_GOLD_STAGE);
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->readUbyte(), 6);
    skipMoney(*c);
    // 250 - 200 = 50. The second request is refused because the stage is lit already, which is
    // checked before the price, as the text shows.
    EXPECT_EQ(seed().roleValue(id, "gold"), 50);
    c->send(PT_DESTINY_GOLD_STAGE);
    expectNext(*c, ST_REMOVE_WAIT);
    hint = expectNext(*c, SPT_HINT_TEXT);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->readString(), "天之痕已点亮");

    // A one-key gaze into a bag with one free cell: it stops once the cell holds an orb.
    seed().removeOrb(id, 1, 15);
    c->send(PT_DESTINY_ONEKEY_GAZESTAR);
    auto many = expectNext(*c, ST_DESTINY_ONEKEY_GAZESTAR_NEW);
    ASSERT_TRUE(many);
    const int n = many->readUbyte();
    ASSERT_GE(n, 1);
    // The many gazes of one request are listed one by one. Stones may come any number of times,
    // but an orb just once, because a single cell is free.
    int cells = 0;
    for (int i = 0; i < n; ++i) {
        many->readUbyte();
        const uint32_t kind = many->readUint(), index = many->readUint();
        // Cell 15 was emptied before, so it is the one place an orb can go to.
        if (kind != stone) {
            ++cells;
            EXPECT_EQ(index, 15u);
        }
    }
    EXPECT_EQ(cells, 1);
    skipMoney(*c);
    EXPECT_EQ(seed().orbCount(id, 1), 15);
    // Full now: the refusal ends the chart's gazing.
    c->send(PT_DESTINY_ONEKEY_GAZESTAR);
    // A refusal of the one-key request ends the series first and then gives the hint. The client
    // would otherwise go on showing the gazing.
    EXPECT_TRUE(expectNext(*c, ST_DESTINY_ONEKEY_GAZE_END));
    expectNext(*c, ST_REMOVE_WAIT);
    hint = expectNext(*c, SPT_HINT_TEXT);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->readString(), "星魂背包已满");
}

TEST_F(WorldDestinyTest, AOneKeyMergeGathersTheBagIntoItsBestOrb) {
    auto w = seed();
    const int64_t id = w.role("merge", "吞噬", 1, kFirstTown, 24, 10);
    // Two experience orbs in cells that are not neighbours. They have nothing to be merged into,
    // so the request is refused at first.
    w.orb(id, 1, 2, orbId("II_DI_51"), 1, 100);
    w.orb(id, 1, 4, orbId("II_DI_53"), 1, 300);
    auto c = play("merge");
    c->send(PT_DESTINY_ONEKEY_MERGE);
    auto none = expectNext(*c, ST_DESTINY_ONEKEY_MERGE);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->readUbyte(), 0) << "experience orbs alone do not merge";
    expectNext(*c, ST_REMOVE_WAIT);
    expectNext(*c, SPT_HINT_TEXT);

    seed().orb(id, 1, 6, orbId("II_DI_01"), 1, 10);
    seed().orb(id, 1, 9, orbId("II_DI_12"), 1, 20);  // 中.武曲, grade 2: the best
    c->send(PT_DESTINY_ONEKEY_MERGE);
    auto merged = expectNext(*c, ST_DESTINY_ONEKEY_MERGE);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->readUbyte(), 1);
    // The best orb stays where it is, in cell 9, and the others are gathered into it. Neither the
    // lowest cell nor the first graded orb is what decides.
    EXPECT_EQ(merged->readUint(), 9u);
    EXPECT_EQ(merged->readUint(), orbId("II_DI_12"));
    // 20 + 100 + 300 + 10 = 430, below the 480 that grade 2's first level needs.
    EXPECT_EQ(merged->readUint(), 1u);
    EXPECT_EQ(merged->readUint(), 430u);
    EXPECT_EQ(seed().orbCount(id, 1), 1);
}

// ---- the offline arena ----

class WorldArenaTest : public WorldStagePassTest {
protected:
    // The stage number under which the arena's battles are entered and their results are sent.
    static constexpr uint32_t kArena = 10001;
    // Three roles past the arena's level, created in the order 甲, 乙, 丙.
    void seedThree() {
        // The order of creation is the order of the first places on the ladder, so the index into
        // ids_ tells the place: 0 for the first, 2 for the third. The jobs 1, 2, 3 and the columns
        // 20, 22, 24 come from the number of ids stored so far.
        auto w = seed();
        // The first pair is written with its type, the others take it over from the list. The
        // texts stay pointers to literals, which live as long as the program.
        for (const auto& [account, name] : {std::pair{"jia", "甲"}, {"yi", "乙"}, {"bing", "丙"}}) {
            ids_.push_back(w.role(account, name, 1 + static_cast<int>(ids_.size()), kFirstTown,
                                  20 + 2 * static_cast<int>(ids_.size()), 12));
            w.level(ids_.back(), 30);
        }
    }
    struct Own {
        uint32_t rank, series, cd, gs, records;
    };
    struct Entry {
        uint32_t id;
        std::string name;
        uint32_t level, rank, sn, gs;
    };
    struct State {
        // One complete answer of the arena. The two lists have the same form: the top of the
        // ladder and the opponents this role may challenge.
        Own own{};
        std::vector<std::string> recordNames;
        std::vector<Entry> top, offered;
        uint32_t left = 0, buys = 0, rewardIn = 0, silver = 0, xiuwei = 0;
        uint8_t status = 0;
    };
    static std::vector<Entry> entries(Answer& p) {
        std::vector<Entry> out(p.readUint());
        // The braces are needed: in a braced list the reads are carried out from left to right, so
        // the members get their values in wire order. Arguments in parentheses would have no fixed
        // order.
        for (auto& e : out)
            e = {p.readUint(), p.readString(), p.readUint(), p.readUint(), p.readUint(), p.readUint()};
        return out;
    }
    static State info(TestClient& c) {
        // Asking for the arena has an effect beside the answer: roles that have no place yet are
        // put on the ladder. nextOf() passes over the packets that report this.
        c.send(PT_ATHLETIC_INFO);
        auto p = nextOf(c, ST_ATHLETIC_INFO);
        State s;
        if (!p) return s;
        EXPECT_EQ(p->readUbyte(), 1);
        // Again a braced list, because the five words have to be read in order. The last of them
        // is the number of fight records that follow.
        s.own = {p->readUint(), p->readUint(), p->readUint(), p->readUint(), p->readUint()};
        for (uint32_t i = 0; i < s.own.records; ++i) {
            p->readUint();
            p->readUint();
            s.recordNames.push_back(p->readString());
            for (int k = 0; k < 4; ++k) p->readUint();
        }
        s.top = entries(*p);
        s.offered = entries(*p);
        s.left = p->readUint();
        s.buys = p->readUint();
        s.rewardIn = p->readUint();
        s.silver = p->readUint();
        s.xiuwei = p->readUint();
        s.status = p->readUbyte();
        EXPECT_FALSE(p->isBad());
        EXPECT_EQ(p->remaining(), 0u);
        return s;
    }
    void challenge(TestClient& c, uint32_t opponent) {
        // An arena entry has a third field, the opponent's id. The battle data lists the opponent
        // before the role itself, on side -1, so that its character is known as the one to beat.
        c.send(PT_ENTER_STAGE, {Field::u32(kArena), Field::u32(0), Field::u32(opponent)});
        ASSERT_TRUE(nextOf(c, ST_NTF_TELEPORT));
        c.send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
        auto data = nextOf(c, ST_ENTER_STAGE);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->readUint(), kArena);
        EXPECT_EQ(data->readUint(), 2u) << "the role and its opponent";
        EXPECT_EQ(data->readUint(), opponent) << "the opponent's entry first";
        EXPECT_EQ(data->readInt(), 1) << "its character";
        EXPECT_EQ(data->readUint(), opponent);
        data->readString();
        EXPECT_EQ(data->readUint(), opponent) << "its character is its main partner";
        EXPECT_EQ(data->readUint(), 1u) << "a player";
        data->readUint();
        data->readUint();
        EXPECT_EQ(data->readInt(), -1) << "on the other side";
    }
    static void result(TestClient& c, uint32_t opponent, uint32_t flag,
                       std::optional<std::string> digest = {}) {
        // An arena result names the opponent and a flag, 1 for a win and 0 for a loss, signed as
        // one text: opponent 12 and a win give "121".
        c.send(PT_STAGE_PASS,
               {Field::u32(kArena), Field::str(keyed(std::to_string(kArena))), Field::u32(opponent),
                Field::u32(flag),
                Field::str(digest.value_or(keyed(std::to_string(opponent) + std::to_string(flag))))});
    }
    std::vector<int64_t> ids_;
};

// Every role gets a place in the order the roles were created; the offer is the places above
// (the settings' step 1 below 100); a won challenge swaps the two places and is recorded for
// both; the result sent again gets the same answer and moves nothing; the cool-down then
// refuses the next challenge until it is cleared for its started minutes.
TEST_F(WorldArenaTest, AWonChallengeSwapsThePlacesOnceAndStartsTheCoolDown) {
    seedThree();
    // For clearing the cool-down later: it will cost 100 of these 500.
    seed().gold(ids_[2], 500);
    auto c = play("bing");
    c->send(PT_ATHLETIC_INFO);
    ASSERT_TRUE(expectNext(*c, ST_ATHLETIC_ADD_OPPONENT)) << "the ladder gained its roles";
    // The places are given out at the first question, not at the login, and the player in town is
    // told of the new opponents before the state arrives.
    drain(*c);
    State s = info(*c);
    EXPECT_EQ(s.own.rank, 3u);
    EXPECT_EQ(s.own.cd, 0u);
    // The third place is offered both places above it. A role further down would see a selection,
    // but with three roles the list is complete.
    ASSERT_EQ(s.offered.size(), 2u);
    EXPECT_EQ(s.offered[0].name, "甲");
    EXPECT_EQ(s.offered[0].rank, 1u);
    EXPECT_EQ(s.offered[1].rank, 2u);
    EXPECT_EQ(s.top.size(), 3u);
    EXPECT_EQ(s.left, 10u);
    EXPECT_EQ(s.buys, 5u);
    EXPECT_EQ(s.status, 0) << "a role placed now waits for the next reward time";
    // The seeded roles have no ladder rows of their own; this one has been written by the server
    // while answering another role's question.
    EXPECT_EQ(seed().arenaRank(ids_[0]), 1);

    challenge(*c, static_cast<uint32_t>(ids_[0]));
    // The digest is made with the right key from another text. The battle stays open after the
    // refusal, so the true result can follow.
    result(*c, static_cast<uint32_t>(ids_[0]), 1, keyed("x"));
    EXPECT_EQ(expectHint(*c), "战斗数据校验失败");
    result(*c, static_cast<uint32_t>(ids_[0]), 1);
    auto answer = nextOf(*c, ST_CHALLENGE);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->readUbyte(), 1);
    const uint32_t xiuwei = answer->readUint(), silver = answer->readUint();
    EXPECT_GT(silver, 0u);
    drain(*c);
    // The winner takes the place of the beaten one and the beaten one gets the winner's old place,
    // 3. The role in second place is not touched.
    EXPECT_EQ(seed().arenaRank(ids_[2]), 1);
    EXPECT_EQ(seed().arenaRank(ids_[0]), 3);

    result(*c, static_cast<uint32_t>(ids_[0]), 1);
    auto again = nextOf(*c, ST_CHALLENGE);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->readUbyte(), 1);
    EXPECT_EQ(again->readUint(), xiuwei);
    EXPECT_EQ(again->readUint(), silver);
    drain(*c);
    // Applying the swap a second time would send the winner back to the third place, which is what
    // makes a repeated result dangerous here.
    EXPECT_EQ(seed().arenaRank(ids_[2]), 1) << "nothing moves twice";
    c->send(PT_EXIT_STAGE);
    ASSERT_TRUE(nextOf(*c, ST_NTF_TELEPORT));
    drain(*c);

    s = info(*c);
    EXPECT_EQ(s.own.rank, 1u);
    EXPECT_EQ(s.own.series, 1u);
    EXPECT_EQ(s.left, 9u);
    // Ten minutes are 600 seconds. A few of them have passed while the test drained the link and
    // left the stage.
    EXPECT_GT(s.own.cd, 590u);
    EXPECT_EQ(s.recordNames, std::vector<std::string>{"甲"});
    c->send(PT_ENTER_STAGE, {Field::u32(kArena), Field::u32(0), Field::u32(static_cast<uint32_t>(ids_[1]))});
    EXPECT_EQ(expectHint(*c), "处于冷却时间");
    c->send(PT_CLEAR_CHALLENGE_CD);
    ASSERT_TRUE(nextOf(*c, ST_CLEAR_CHALLENGE_CD));
    // The time left is just under ten minutes, and the tenth has been started, so ten minutes are
    // paid at 10 gold each.
    EXPECT_EQ(seed().roleValue(ids_[2], "gold"), 500 - 10 * 10) << "ten started minutes";
    EXPECT_EQ(info(*c).own.cd, 0u);

    // The other side sees the fight from its end.
    auto other = play("jia");
    State theirs = info(*other);
    // The beaten role was not in play during the fight. Its place and its record are there at its
    // next login, with the challenger's name in it.
    EXPECT_EQ(theirs.own.rank, 3u);
    EXPECT_EQ(theirs.recordNames, std::vector<std::string>{"丙"});
}

TEST_F(WorldArenaTest, ChallengesAreRefusedOutsideTheirRules) {
    seedThree();
    // Lowered after the seeding, so that this role is below the arena's level while the other two
    // are above it.
    seed().level(ids_[1], 20);
    auto low = play("yi");
    low->send(PT_ATHLETIC_INFO);
    EXPECT_EQ(expectHint(*low), "等级不足");

    auto c = play("jia");
    // Places the roles on the ladder, without which there would be no opponents to refuse.
    info(*c);
    // 甲 is first: 丙 (third) is offered below; 乙 second; an unknown id and 甲 itself are not.
    struct Case {
        int64_t opponent;
        const char* hint;
    };
    // No attempts left, with an opponent that could otherwise be chosen. The number of attempts is
    // looked at before the opponent.
    seed().counter(ids_[0], COUNT_CTRL_DAILY_CHALLENGE, 0);
    c->send(PT_ENTER_STAGE, {Field::u32(kArena), Field::u32(0), Field::u32(static_cast<uint32_t>(ids_[1]))});
    EXPECT_EQ(expectHint(*c), "剩余挑战次数为0");
    seed().counter(ids_[0], COUNT_CTRL_DAILY_CHALLENGE, 3);
    for (const Case& k : std::vector<Case>{{ids_[0], "对手不存在"}, {99999, "对手不存在"}}) {
        c->send(PT_ENTER_STAGE,
                {Field::u32(kArena), Field::u32(0), Field::u32(static_cast<uint32_t>(k.opponent))});
        EXPECT_EQ(expectHint(*c), k.hint) << k.opponent;
    }
    // None of the refusals may leave a battle behind, since an open battle would block the next
    // entry with another text.
    EXPECT_EQ(seed().number("SELECT COUNT(*) FROM role_battle WHERE role_id = ?", ids_[0]), 0);
}

TEST_F(WorldArenaTest, PurchasesStopAtTheDaysAllowanceAndALostFightKeepsThePlaces) {
    seedThree();
    auto c = play("bing");
    info(*c);
    for (uint32_t k = 1; k <= 5; ++k) {
        c->send(PT_ADD_CHALLENGE_TIME);
        auto bought = nextOf(*c, ST_ADD_CHALLENGE_TIME);
        ASSERT_TRUE(bought);
        // Each purchase adds an attempt to the ten of the day and takes one from the five
        // purchases: 11 and 4 after the first, 15 and 0 after the last.
        EXPECT_EQ(bought->readUint(), 10 + k);
        EXPECT_EQ(bought->readUint(), 5 - k);
    }
    c->send(PT_ADD_CHALLENGE_TIME);
    EXPECT_EQ(expectHint(*c), "今天的购买次数已经用完");

    challenge(*c, static_cast<uint32_t>(ids_[1]));
    result(*c, static_cast<uint32_t>(ids_[1]), 0);
    auto answer = nextOf(*c, ST_CHALLENGE);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->readUbyte(), 0);
    drain(*c);
    // A lost challenge is settled and answered like a won one, but the ladder stays as it was.
    EXPECT_EQ(seed().arenaRank(ids_[2]), 3);
    EXPECT_EQ(seed().arenaRank(ids_[1]), 2);
}

// The rank reward: claimable once a reward time has passed since the last claim, paid by the
// place held, once; the hero board lists the ladder in order with who is online.
TEST_F(WorldArenaTest, TheRankRewardIsClaimedOnceAndTheHeroBoardFollowsTheLadder) {
    seedThree();
    auto c = play("yi");
    info(*c);
    c->send(PT_ATHLETIC_GET_REWARD);
    // A role that has just been given its place cannot claim for it; it has to wait for the next
    // reward time, as if the last one had been claimed.
    EXPECT_EQ(expectHint(*c), "奖励已领取");
    // Sets the last claim far into the past while keeping the second place, so a reward time lies
    // between then and now. The server's clock notices it and tells the role without a request.
    seed().arena(ids_[1], 2, 0, 0);
    ASSERT_TRUE(nextOf(*c, ST_ATHLETIC_REWARD)) << "a role in town is told of a reward it can claim";
    drain(*c);
    State s = info(*c);
    EXPECT_EQ(s.status, 1);
    const int64_t before = seed().silver(ids_[1]);
    c->send(PT_ATHLETIC_GET_REWARD);
    ASSERT_TRUE(nextOf(*c, ST_ATHLETIC_GET_REWARD));
    drain(*c);
    // The amount paid is the one the state had announced for this place, so the panel and the
    // payment agree.
    EXPECT_EQ(seed().silver(ids_[1]), before + s.silver);
    EXPECT_EQ(info(*c).status, 0);

    c->send(PT_HERO_LIST);
    auto heroes = nextOf(*c, ST_HERO_LIST);
    ASSERT_TRUE(heroes);
    EXPECT_EQ(heroes->readUbyte(), 1);
    ASSERT_EQ(heroes->readUbyte(), 3);
    // The board is in the order of the ladder, which is still the order of creation. The last word
    // of a row says whether the role is in play.
    for (uint32_t rank = 1; rank <= 3; ++rank) {
        EXPECT_EQ(heroes->readUint(), static_cast<uint32_t>(ids_[rank - 1]));
        heroes->readString();
        for (int k = 0; k < 3; ++k) heroes->readUint();
        EXPECT_EQ(heroes->readUint(), rank);
        heroes->readUint();
        EXPECT_EQ(heroes->readUint(), rank == 2 ? 1u : 0u) << "only 乙 plays";
    }
}

// ---- the daily quests' kinds ----

class WorldDailyKindsTest : public WorldArenaTest {
protected:
    // The money tree entered and felled to the half, as the client signs its result.
    static void fellMoneyTree(TestClient& c) {
        // Uses nextOf() throughout, because the daily quest's packets and the counter may come
        // between the answers. Half the tree is felled: 500 of 1000, signed as "5001000".
        c.send(PT_ENTER_STAGE, {Field::u32(MONEY_TREE_RES_ID), Field::u32(0)});
        ASSERT_TRUE(nextOf(c, ST_NTF_TELEPORT));
        c.send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
        ASSERT_TRUE(nextOf(c, ST_ENTER_STAGE));
        c.send(PT_STAGE_PASS,
               {Field::u32(MONEY_TREE_RES_ID), Field::str(keyed(std::to_string(MONEY_TREE_RES_ID))),
                Field::u32(500), Field::u32(1000), Field::str(keyed("5001000"))});
        ASSERT_TRUE(nextOf(c, ST_MONEY_TREE_RESULT));
    }
    // A cross-server battle of the role against another fighter, which comes into play on its
    // account for it; lost by the role at the PvP centre.
    void fightAtTheCentre(int64_t role, int64_t other, const std::string& otherAccount) {
        // The centre takes only roles that are in play on the world, so the rival is logged in for
        // the length of this function. Its link closes at the end, when the battle has been
        // settled.
        auto rival = play(otherAccount);
        std::vector<std::unique_ptr<TestClient>> centre;
        for (int64_t fighter : {role, other}) {
            // A connection to the centre's port instead of the game's; the packets of this port
            // are the CTW and WTC types.
            auto c = std::make_unique<TestClient>(server.center);
            std::vector<Field> f{Field::str("花果山"), Field::u32(static_cast<uint32_t>(fighter)),
                                 Field::u32(static_cast<uint32_t>(fighter)), Field::str("x"), Field::u32(1)};
            for (int i = 0; i < 15; ++i) f.push_back(Field::u32(10));
            f.push_back(Field::u32(0));
            // Each fighter is registered before it looks for an opponent, and the second search
            // completes the pair. The battle's number is then read from the first link, and is the
            // same for both.
            c->send(CTW_REGISTER, f);
            ASSERT_TRUE(nextOf(*c, WTC_REGISTER));
            c->send(CTW_PVP_MATCH_FIGHTER);
            centre.push_back(std::move(c));
        }
        auto start = nextOf(*centre[0], WTC_PVP_START);
        ASSERT_TRUE(start);
        start->readInt();
        const uint32_t battle = start->readUint();
        // Both sides report, and their reports fit together: -1 for the role and 1 for its rival.
        // The role loses on purpose, as taking part has to be enough for the quest.
        centre[0]->send(CTW_PVP_END, {Field::u32(battle), Field::i32(-1), Field::u32(0)});
        centre[1]->send(CTW_PVP_END, {Field::u32(battle), Field::i32(1), Field::u32(100)});
        for (auto& c : centre) {
            // The report has no answer that is waited for here. The ping behind it makes sure that
            // the centre has read it before the links are closed.
            c->send(CTW_PING);
            ASSERT_TRUE(nextOf(*c, WTC_PING));
        }
    }
};

// A daily quest of each kind under way is done by its feature's action and by no other: a
// stage cleared, a 100-hit clear, a forge strengthen, a skill upgrade, a gaze at the stars, a
// felled money tree, an arena challenge, a cross-server battle (lost: taking part counts); a
// set goes round the eight kinds from "clear any stage".
TEST_F(WorldDailyKindsTest, EachDailyKindIsDoneByItsOwnAction) {
    // A role made by the server with its starting bag, its weapon put on, then raised to 55;
    // another on the arena's ladder below it.
    auto c = connect();
    roleList(*c, "hou");
    const auto made = create(*c, "hou", "孙行者");
    ASSERT_TRUE(made);
    const int64_t id = made->playerId;
    const uint32_t me = static_cast<uint32_t>(id);
    c->send(PT_JOIN_GAME);
    drain(*c);
    // The weapon lies in cell 1 of the starting bag and goes to slot 3. The strengthening below
    // works on a worn piece, so it must be on before the cases start.
    c->send(PT_EQUIP_ITEM, {Field::i8(1), Field::i8(3), Field::u32(me)});
    ASSERT_TRUE(nextOf(*c, ST_EQUIP_ITEM));
    drain(*c);
    auto w = seed();
    // Raised after the equipment is on: level 55 opens the daily quests, the arena and the
    // strengthening, and the money covers the upgrades of all cases.
    w.level(id, 55);
    w.money(id, 100000, 100000);
    const int64_t rival = w.role("jia", "甲", 2, kFirstTown, 20, 12);
    w.level(rival, 30);
    // Puts both roles on the ladder, the rival below this one. The arena case needs an opponent
    // from the offer.
    const State ladder = info(*c);
    ASSERT_FALSE(ladder.offered.empty());
    const uint32_t opponent = ladder.offered[0].id;
    EXPECT_EQ(opponent, static_cast<uint32_t>(rival));
    drain(*c);

    // Enters the stage and wins it with the given number of combos, which is the single thing that
    // differs between the 100-hit case and its counterpart. The role is still inside the stage
    // afterwards.
    auto clear = [&](uint32_t combos) {
        enterStage(*c, 10101);
        sendPass(*c, 10101, "孙行者", id, 100, combos, 95);
        ASSERT_TRUE(nextOf(*c, ST_STAGE_PASS));
    };
    auto leave = [&] {
        drain(*c);
        c->send(PT_EXIT_STAGE);
        ASSERT_TRUE(nextOf(*c, ST_NTF_TELEPORT));
        drain(*c);
    };
    // The actions are kept as functions, so that one case can use as the right action what another
    // uses as the wrong one. They send and do not wait; the loop reads the answers.
    auto upgradeSkill = [&] { c->send(PT_SKILL_UPGRADE, {Field::u32(210)}); };
    auto strengthen = [&] { c->send(PT_STRENGTHEN, {Field::u32(me), Field::u32(3)}); };
    auto gaze = [&] { c->send(PT_DESTINY_GAZE_STAR); };
    struct Case {
        const char* what;
        int kind;
        std::function<void()> other, own;
    };
    // `other` is an action that must leave the quest alone and `own` the one that fulfils it. For
    // the 100-hit clear the counterpart is a clear with 99, so the border itself is tested. The
    // functions capture by reference and run within this test only.
    const std::vector<Case> cases{
        {"clear any stage", 7, upgradeSkill, [&] { clear(12); }},
        {"a 100-hit clear", 8, [&] { clear(99); }, [&] { clear(100); }},
        {"strengthen", 1, upgradeSkill, strengthen},
        {"a skill upgrade", 2, strengthen, upgradeSkill},
        {"star gazing", 3, upgradeSkill, gaze},
        {"the money tree", 4, gaze, [&] { fellMoneyTree(*c); }},
        {"an arena challenge", 5, gaze,
         [&] {
             challenge(*c, opponent);
             result(*c, opponent, 1);
         }},
        {"a cross-server battle", 6, gaze, [&] { fightAtTheCentre(id, rival, "jia"); }},
    };
    const std::string status = "SELECT status FROM role_daily_quest WHERE role_id = ?";
    for (const auto& k : cases) {
        // Writes a quest of this kind as under way, so each case starts from the same state
        // whatever the case before did.
        w.daily(id, 0, k.kind, 1);
        k.other();
        // Some actions leave the role inside a stage, others do not. The stored battle tells
        // which, so the loop leaves the stage only where there is one; an exit in town would be
        // refused with a hint.
        if (seed().number("SELECT COUNT(*) FROM role_battle WHERE role_id = ?", id) > 0) leave();
        drain(*c);
        EXPECT_EQ(seed().number(status, id), 1) << k.what << ": another action leaves it under way";
        k.own();
        auto done = nextOf(*c, ST_DAILY_QUEST_UPDATE);
        ASSERT_TRUE(done) << k.what;
        // Nothing finished yet, the same kind, and status 3: done and ready to be claimed. The
        // update comes unasked, behind the packets of the action itself.
        EXPECT_EQ(words(*done), (std::vector<uint32_t>{0, static_cast<uint32_t>(k.kind), 3})) << k.what;
        if (seed().number("SELECT COUNT(*) FROM role_battle WHERE role_id = ?", id) > 0) leave();
        drain(*c);
    }

    // Claimed one after the other, the day's quests go round the eight kinds.
    const uint32_t kinds[] = {7, 1, 2, 3, 4, 5, 6, 8};
    for (uint32_t n = 0; n < 9; ++n) {
        // Sets the number of finished quests and marks the current one as done, always with kind
        // 7. The kind offered next depends on the number alone: n = 0 leads to kind 1, and n = 7
        // is back at 7.
        w.daily(id, n, 7, 3);
        c->send(PT_DAILY_QUEST_FINISH);
        auto next = nextOf(*c, ST_DAILY_QUEST_UPDATE);
        ASSERT_TRUE(next);
        EXPECT_EQ(words(*next), (std::vector<uint32_t>{n + 1, kinds[(n + 1) % 8], 2})) << n;
        drain(*c);
    }
}

// ---- cross-server PvP and field duels ----

class WorldPvpTest : public WorldTownTest {
protected:
    // A seeded role of the level joined, with everything its join sent read past but kept.
    std::unique_ptr<TestClient> joined(const std::string& account, std::vector<korin::Packet>& rest) {
        // Nothing is thrown away after the NPC list, because the reward offer of the join is among
        // these packets. Several logins may share one vector; the packets are appended.
        auto c = play(account);
        while (auto p = c->receive(300ms)) rest.push_back(std::move(*p));
        return c;
    }
    // Takes apart a packet that the caller keeps, since the reader works on the packet without
    // consuming it. The caller has to make sure that it is of the value type.
    static std::map<uint16_t, int32_t> values(korin::Packet& p) {
        korin::PacketReader in(p);
        in.readUint();
        std::map<uint16_t, int32_t> out;
        const int n = in.readUbyte();
        for (int i = 0; i < n; ++i) {
            const uint16_t code = in.readUshort();
            out[code] = in.readInt();
        }
        return out;
    }
    // The next packet of the type, passing over others.
    static std::optional<korin::Packet> nextOf(TestClient& c, uint16_t type) {
        // Unlike its namesake in the stage tests, it records no failure and answers an empty
        // optional, so the result has to be tested by the caller.
        for (auto p = c.receive(); p; p = c.receive())
            if (p->getType() == type) return p;
        return std::nullopt;
    }
    // A centre link that sent the role's registration from the address; `dpid` is its centre
    // id, 0 when the centre refused it (the ping behind it is answered first).
    std::unique_ptr<TestClient> atTheCentre(int64_t role, uint32_t& dpid, const char* from = nullptr) {
        // The registration names a server, the role twice, and a list of numbers for the fighter's
        // values; the centre does not compare them with the stored role in these tests. An id of 0
        // in `dpid` tells the caller about a refusal.
        std::vector<Field> f{Field::str("花果山"), Field::u32(static_cast<uint32_t>(role)),
                             Field::u32(static_cast<uint32_t>(role)), Field::str("x"), Field::u32(1)};
        for (int i = 0; i < 15; ++i) f.push_back(Field::u32(10));
        f.push_back(Field::u32(0));
        return kztest::registerAtCentre(server.center, f, dpid, from);
    }
    // A battle of two registered links in which the first wins, both reporting it.
    static void firstWins(TestClient& winner, TestClient& loser) {
        uint32_t battle = 0;
        // Both search before a start is awaited, since the battle begins when two are looking.
        // Other links of the test must not search at the same time, or the pairs could come out
        // differently.
        for (TestClient* c : {&winner, &loser}) c->send(CTW_PVP_MATCH_FIGHTER);
        for (TestClient* c : {&winner, &loser}) {
            auto start = nextOf(*c, WTC_PVP_START);
            ASSERT_TRUE(start);
            korin::PacketReader in(*start);
            in.readInt();
            battle = in.readUint();
        }
        // The reports agree on the outcome. The pings behind them make sure that the centre has
        // dealt with both before the test looks at the rewards.
        winner.send(CTW_PVP_END, {Field::u32(battle), Field::i32(1), Field::u32(500)});
        loser.send(CTW_PVP_END, {Field::u32(battle), Field::i32(-1), Field::u32(0)});
        for (TestClient* c : {&winner, &loser}) {
            c->send(CTW_PING);
            ASSERT_TRUE(nextOf(*c, WTC_PING));
        }
    }
    // Whether a reward came before the answer to a keep-alive sent now.
    static bool rewarded(TestClient& c) {
        // The reward is sent by the world when the centre reports the battle. The keep-alive gives
        // a fixed end to the waiting, so the absence of a reward can be shown without a timeout.
        c.send(PT_PING);
        bool reward = false;
        for (auto p = c.receive(); p; p = c.receive()) {
            if (p->getType() == ST_WORLD_PVP_REWARD) reward = true;
            if (p->getType() == SPT_PING) return reward;
        }
        ADD_FAILURE() << "no keep-alive answer";
        return false;
    }
};

// The centre takes a role in play on this server from the address it plays from, and the
// world pays only a role of the feature's level with fighting spirit left.
TEST_F(WorldPvpTest, TheCentreTakesOnlyPlayingRolesAndTheWorldPaysOnlyTheLevelWithSpirit) {
    // Four roles for four conditions: one that fulfils everything, one below level 40, one without
    // fighting spirit and one that is not logged in. They differ in nothing else that matters
    // here.
    const int64_t a = seed().role("erlang", "二郎神", 1, kFirstTown, 20, 12);
    const int64_t low = seed().role("nezha", "哪吒", 2, kFirstTown, 21, 12);
    const int64_t spent = seed().role("taibai", "太白", 3, kFirstTown, 22, 12);
    const int64_t away = seed().role("leigong", "雷公", 4, kFirstTown, 23, 12);
    seed().level(a, 45);
    seed().level(low, 39);
    seed().level(spent, 45);
    seed().level(away, 45);
    seed().fightingSpirit(spent, 0);
    std::vector<korin::Packet> rest;
    auto ca = joined("erlang", rest);
    auto cl = joined("nezha", rest);
    auto cs = joined("taibai", rest);

    uint32_t dpid = 0;
    // The returned link is not kept. What counts is the id, which stays 0 because this role was
    // seeded but has not logged in.
    atTheCentre(away, dpid);
    EXPECT_EQ(dpid, 0u) << "a role not in play";
    // The role is in play and everything in the registration is right except the address it comes
    // from. The same registration without that address succeeds a few lines further down.
    atTheCentre(a, dpid, "127.0.0.2");
    EXPECT_EQ(dpid, 0u) << "a role registering from another address than it plays from";

    // These three links stay open, because the same winner fights twice and has to remain
    // registered.
    auto fa = atTheCentre(a, dpid);
    ASSERT_NE(dpid, 0u);
    auto fl = atTheCentre(low, dpid);
    ASSERT_NE(dpid, 0u);
    auto fs = atTheCentre(spent, dpid);
    ASSERT_NE(dpid, 0u);
    firstWins(*fa, *fl);
    EXPECT_TRUE(rewarded(*ca));
    // The centre itself lets the role fight; it is the world that refuses the pay. The role's
    // record must stay untouched as well, as the last lines check.
    EXPECT_FALSE(rewarded(*cl)) << "below the feature's level";
    firstWins(*fa, *fs);
    EXPECT_TRUE(rewarded(*ca));
    EXPECT_FALSE(rewarded(*cs)) << "no fighting spirit left";
    // Two wins for the role that was paid twice. For the others the defeat is not even counted, so
    // the pay and the record go together.
    EXPECT_EQ(seed().roleValue(a, "pvp_wins"), 2);
    EXPECT_EQ(seed().roleValue(low, "pvp_losses"), 0);
    EXPECT_EQ(seed().roleValue(spent, "pvp_losses"), 0);
}

TEST_F(WorldPvpTest, TheCrossServerLevelGetsTheDayRewardOfferedAtTheJoinAndPaidOnceADay) {
    const int64_t high = seed().role("erlang", "二郎神", 1, kFirstTown, 20, 12);
    seed().level(high, 45);
    const int64_t low = seed().role("nezha", "哪吒", 2, kFirstTown, 21, 12);
    seed().level(low, 39);

    std::vector<korin::Packet> rest;
    auto c = joined("erlang", rest);
    // Looked for in what joined() has kept, since expectNext() passes over this very packet on its
    // way.
    const auto offer = std::find_if(rest.begin(), rest.end(),
                                    [](const korin::Packet& p) { return p.getType() == ST_GET_PVP_DAYREWARD; });
    ASSERT_NE(offer, rest.end()) << "the join offers today's reward";
    // The byte says whether the packet reports a payment: 0 for the offer at the join, 1 for the
    // claim that was paid.
    EXPECT_EQ(korin::PacketReader(*offer).readUbyte(), 0);

    const int64_t silver = seed().silver(high);
    c->send(PT_GET_PVP_DAYREWARD);
    auto answer = nextOf(*c, ST_GET_PVP_DAYREWARD);
    ASSERT_TRUE(answer);
    EXPECT_EQ(korin::PacketReader(*answer).readUbyte(), 1);
    // The amount of the first claim is kept, and the second claim is measured against it. The
    // second is answered as well, so the check has to be made in the store.
    const int64_t paid = seed().silver(high) - silver;
    EXPECT_EQ(paid, 164580) << "the first realm's daily silver";
    c->send(PT_GET_PVP_DAYREWARD);
    ASSERT_TRUE(nextOf(*c, ST_GET_PVP_DAYREWARD));
    EXPECT_EQ(seed().silver(high) - silver, paid) << "once a day";

    // Below the level nothing is offered, and a claim is refused.
    std::vector<korin::Packet> lowRest;
    auto d = joined("nezha", lowRest);
    // Compared with every packet of the quiet phase after the join, so an offer at any place would
    // be found.
    for (const auto& p : lowRest) EXPECT_NE(p.getType(), ST_GET_PVP_DAYREWARD);
    d->send(PT_GET_PVP_DAYREWARD);
    EXPECT_EQ(expectHint(*d), "40级开启跨服战");
}

TEST_F(WorldPvpTest, ADuelRequestReachesThePlayingRoleAndOnlyAStandingOneCanBeAccepted) {
    const int64_t a = seed().role("erlang", "二郎神", 1, kFirstTown, 20, 12);
    const int64_t b = seed().role("nezha", "哪吒", 2, kFirstTown, 21, 12);
    const int64_t offline = seed().role("taibai", "太白", 3, kFirstTown, 22, 12);
    std::vector<korin::Packet> ra, rb;
    auto ca = joined("erlang", ra);
    auto cb = joined("nezha", rb);
    // The second player's arrival has reached this link after joined() had returned, and would be
    // in the way of the strict reads.
    while (ca->receive(300ms)) {
    }

    ca->send(PT_PLAYER_PK_REQ, {Field::u32(static_cast<uint32_t>(offline))});
    EXPECT_EQ(expectHint(*ca), "对方不在线");
    // Accepting what nobody asked is refused.
    cb->send(PT_PLAYER_PK_ANS, {Field::u32(static_cast<uint32_t>(a))});
    // No request is standing between the two. Without this check a player could draw another into
    // a battle that was never asked for.
    EXPECT_EQ(expectHint(*cb), "对方已取消切磋");

    ca->send(PT_PLAYER_PK_REQ, {Field::u32(static_cast<uint32_t>(b))});
    // The request is passed on with the id and the name of the one who asks. The answer refers to
    // it by this id.
    auto ask = nextOf(*cb, ST_PLAYER_PK_REQ);
    ASSERT_TRUE(ask);
    korin::PacketReader in(*ask);
    EXPECT_EQ(in.readUint(), static_cast<uint32_t>(a));
    EXPECT_EQ(in.readString(), "二郎神");
    cb->send(PT_PLAYER_PK_ANS, {Field::u32(static_cast<uint32_t>(a))});
    cb->send(PT_PING);
    // The first packet behind the acceptance is looked at. A refusal would begin with the
    // overlay's removal; anything else means that the request was found.
    auto p = cb->receive();
    ASSERT_TRUE(p);
    EXPECT_NE(p->getType(), ST_REMOVE_WAIT) << "the standing request is accepted";
    // Accepted once: the request is gone.
    while (cb->receive(300ms)) {
    }
    cb->send(PT_PLAYER_PK_ANS, {Field::u32(static_cast<uint32_t>(a))});
    // The acceptance has used up the request, so the same answer a second time finds none, just as
    // before the request was made.
    EXPECT_EQ(expectHint(*cb), "对方已取消切磋");
}

TEST_F(WorldPvpTest, TheCentresEndOfABattleCostsFightingSpiritPaysAndCountsTheRecordOfEachFighter) {
    const int64_t a = seed().role("erlang", "二郎神", 1, kFirstTown, 20, 12);
    seed().level(a, 45);
    const int64_t b = seed().role("nezha", "哪吒", 2, kFirstTown, 21, 12);
    // Both are above the level of the feature, so both are paid, the loser as well. Their levels
    // differ, but the amounts compared below depend on the result.
    seed().level(b, 42);
    std::vector<korin::Packet> ra, rb;
    auto ca = joined("erlang", ra);
    auto cb = joined("nezha", rb);

    // Both register at the centre and search; each reports its end.
    std::vector<std::unique_ptr<TestClient>> centre;
    // Registered by hand from a plain connection, in the same way as atTheCentre() does it. The
    // order matters for the reports below: index 0 is the winner, index 1 the loser.
    for (int64_t role : {a, b}) {
        auto c = std::make_unique<TestClient>(server.center);
        std::vector<Field> f{Field::str("花果山"), Field::u32(static_cast<uint32_t>(role)),
                             Field::u32(static_cast<uint32_t>(role)), Field::str("x"), Field::u32(1)};
        for (int i = 0; i < 15; ++i) f.push_back(Field::u32(10));
        f.push_back(Field::u32(0));
        c->send(CTW_REGISTER, f);
        ASSERT_TRUE(nextOf(*c, WTC_REGISTER));
        c->send(CTW_PVP_MATCH_FIGHTER);
        centre.push_back(std::move(c));
    }
    uint32_t battle = 0;
    for (auto& c : centre) {
        auto start = nextOf(*c, WTC_PVP_START);
        ASSERT_TRUE(start);
        korin::PacketReader in(*start);
        in.readInt();
        battle = in.readUint();
    }
    // One report from each side, agreeing about the winner. The world learns the result from the
    // centre and pays each role on its own game link.
    centre[0]->send(CTW_PVP_END, {Field::u32(battle), Field::i32(1), Field::u32(500)});
    centre[1]->send(CTW_PVP_END, {Field::u32(battle), Field::i32(-1), Field::u32(0)});

    struct Expected {
        TestClient* client;
        int32_t result;
        uint32_t xinfa, shendan, wins, losses;
    };
    // The winner gets twice the loser's amounts, 200 and 2 against 100 and 1, and each record
    // grows by the one fight.
    for (const Expected& e : {Expected{ca.get(), 1, 200, 2, 1, 0}, Expected{cb.get(), -1, 100, 1, 0, 1}}) {
        std::optional<korin::Packet> valuesAfter;
        std::optional<korin::Packet> reward;
        for (auto p = e.client->receive(); p && !reward; p = e.client->receive()) {
            // Only a value packet that contains the fighting spirit is kept, since other values
            // may be sent at the same time. It has to come before the reward, where the loop ends.
            if (p->getType() == ST_SET_NVAL && values(*p).count(KzAttrCode::ZHANYI)) valuesAfter = *p;
            if (p->getType() == ST_WORLD_PVP_REWARD) reward = *p;
        }
        ASSERT_TRUE(reward) << e.result;
        korin::PacketReader in(*reward);
        EXPECT_EQ(in.readInt(), e.result);
        EXPECT_EQ(in.readUint(), e.xinfa);
        EXPECT_EQ(in.readUint(), e.shendan);
        EXPECT_EQ(in.readUint(), e.wins);
        EXPECT_EQ(in.readUint(), e.losses);
        in.readUint();
        in.readUint();
        EXPECT_EQ(in.remaining(), 0u);
        ASSERT_TRUE(valuesAfter) << e.result;
        auto v = values(*valuesAfter);
        // A day begins with five points, so 4 are left after one fight. The loser pays the same
        // point as the winner.
        EXPECT_EQ(v[KzAttrCode::ZHANYI], 4) << "one fight costs one point";
        EXPECT_EQ(v[KzAttrCode::XINFA], static_cast<int32_t>(e.xinfa));
    }
}


namespace {

// The escort road on the server: two roles in the first town, the robber watching the road.
class WorldEscortTest : public WorldStagePassTest {
protected:
    // The two hours of the day in which the road pays half as much again. The local time of the
    // test process is used, so the server has to run in the same time zone, which it does as its
    // child process.
    static bool bonusNow() {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return local.tm_hour == 12 || local.tm_hour == 19;
    }
    // The next answer of that type, past counters and values.
    static std::unique_ptr<Answer> awaitType(TestClient& c, uint16_t type,
                                             std::chrono::milliseconds quiet = 2000ms) {
        return nextOf(c, type, quiet);
    }
    struct NodeRecord {
        uint32_t pid = 0, left = 0, robber = 0, level = 0, gs = 0, sn = 0, money = 0;
        uint8_t use = 0, robbed = 0, job = 0;
        std::string name;
    };
    static NodeRecord readNode(Answer& p) {
        // Reads one caravan in the order of the packet. The bad-reader check is made here, but not
        // one for leftover bytes, so the function also serves where more caravans follow.
        NodeRecord n;
        n.pid = p.readUint();
        n.use = p.readUbyte();
        n.left = p.readUint();
        n.robbed = p.readUbyte();
        n.robber = p.readUint();
        n.name = p.readString();
        n.level = p.readUint();
        n.gs = p.readUint();
        n.job = p.readUbyte();
        n.sn = p.readUint();
        n.money = p.readUint();
        EXPECT_FALSE(p.isBad());
        return n;
    }
    static void sendRobbery(TestClient& c, uint32_t target, uint32_t flag, std::optional<std::string> digest = {}) {
        // A robbery's result is the caravan's owner and a flag for the win, signed together. The
        // optional digest lets a test send a forged one.
        c.send(PT_STAGE_PASS, {Field::u32(QUJING_RES_ID), Field::str(keyed(std::to_string(QUJING_RES_ID))),
                               Field::u32(target), Field::u32(flag),
                               Field::str(digest.value_or(keyed(std::to_string(target) + std::to_string(flag))))});
    }
};

// An escort starts from the drawn envoy with its silver of the owner's level; the road's
// viewer sees it start; the robber enters the robbery stage against the owner's fighter, its
// forged result is refused, its win takes the gain off the caravan and both sides hear of it;
// a caravan is robbed once.
TEST_F(WorldEscortTest, AnEscortReachesTheRoadsViewersAndIsRobbedOnceWithTheResultToBothSides) {
    auto w = seed();
    const int64_t owner = w.role("tang", "唐僧", 2, kFirstTown, 24, 10);
    const int64_t robber = w.role("wu", "悟空", 1, kFirstTown, 26, 10);
    w.level(owner, 33);
    w.level(robber, 30);
    // Taken before the robbery, as the gain is measured in the store and not just read from the
    // answer.
    const int64_t robberSilver = w.silver(robber);
    auto thief = play("wu");
    auto tang = play("tang");
    drain(*thief);

    // Asking for the information also makes this player a viewer of the road: the start of the
    // other's escort is sent to it later without another request.
    thief->send(PT_QUJING_GET_INFO);
    auto info = awaitType(*thief, ST_QUJING_GET_INFO);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->readUbyte(), 1u) << "the first envoy drawn";
    EXPECT_EQ(info->readUbyte(), 0u) << "no escort under way";
    auto all = awaitType(*thief, ST_QUJING_ALL_NODE);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->readUint(), 0u);
    // The counters come in this order: escorts left, redraws used, robberies left. Nothing has
    // been done today, so the redraws stand at 0 and the other two at 3.
    for (uint32_t id : {COUNT_CTRL_QUJING_LEFT, COUNT_CTRL_QUJING_REFRESH, COUNT_CTRL_QUJING_DAJIE}) {
        auto counter = awaitType(*thief, ST_SEND_ONE_CNT_CTRL);
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->readUint(), id);
        EXPECT_EQ(counter->readUint(), id == COUNT_CTRL_QUJING_REFRESH ? 0u : 3u);
    }

    // The day's first redraw is free; the envoy drawn sets out.
    tang->send(PT_QUJING_STAGE);
    auto drawn = awaitType(*tang, ST_QUJING_STAGE);
    ASSERT_TRUE(drawn);
    // Which envoy is drawn is a matter of chance. The test keeps the number and looks up what
    // belongs to it, instead of expecting a certain one.
    const uint8_t envoy = drawn->readUbyte();
    EXPECT_GE(envoy, 1u);
    EXPECT_LE(envoy, 5u);
    drain(*tang);
    tang->send(PT_QUJING_DO);
    ASSERT_TRUE(awaitType(*tang, ST_QUJING_DO));
    auto own = awaitType(*tang, ST_QUJING_GET_INFO);
    ASSERT_TRUE(own);
    own->readUbyte();
    EXPECT_EQ(own->readUbyte(), envoy);
    // A journey takes 900 seconds, and one of them may have passed between the start and this
    // packet.
    EXPECT_GE(own->readUint(), 899u);
    drain(*tang);
    const auto* row = propProtect().get(33);
    ASSERT_TRUE(row);
    // The caravan's silver follows from the owner's level and the envoy drawn. It is the basis for
    // the share the robber takes.
    const int64_t money = row->silver(envoy);
    tang->send(PT_QUJING_DO);
    EXPECT_EQ(expectHint(*tang), "正在护送中");

    auto start = awaitType(*thief, ST_QUJING_UPDATE_NODE);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->readUbyte(), 1u);
    // The node as another player sees it must agree with what the owner was told: the envoy, the
    // time left and the money.
    const NodeRecord node = readNode(*start);
    EXPECT_EQ(node.pid, static_cast<uint32_t>(owner));
    EXPECT_EQ(node.use, envoy);
    EXPECT_GE(node.left, 899u);
    EXPECT_EQ(node.name, "唐僧");
    EXPECT_EQ(node.level, 33u);
    EXPECT_EQ(node.job, 2u);
    EXPECT_EQ(node.money, static_cast<uint32_t>(money));

    // Into the robbery stage: the battle data holds the owner's fighter on the other side.
    thief->send(PT_ENTER_STAGE, {Field::u32(QUJING_RES_ID), Field::u32(0), Field::u32(static_cast<uint32_t>(robber))});
    // The robber has no caravan on the road, and still the answer is about robbing oneself; this
    // is looked at before the caravan is searched for.
    EXPECT_EQ(expectHint(*thief), "不能打劫自己");
    thief->send(PT_ENTER_STAGE, {Field::u32(QUJING_RES_ID), Field::u32(0), Field::u32(static_cast<uint32_t>(owner))});
    ASSERT_TRUE(awaitType(*thief, ST_NTF_TELEPORT));
    thief->send(PT_NTF_TELEPORT_COMPLETE, {Field::u32(4294967293u)});
    auto data = awaitType(*thief, ST_ENTER_STAGE);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->readUint(), static_cast<uint32_t>(QUJING_RES_ID));
    // The owner takes no part in person. Its character is put into the battle data from the stored
    // state, as in the arena.
    EXPECT_EQ(data->readUint(), 2u) << "the robber and the caravan's owner";

    sendRobbery(*thief, static_cast<uint32_t>(owner), 1, keyed("forged"));
    // The refusal leaves the battle open, so the correct result directly behind it is accepted.
    EXPECT_EQ(expectHint(*thief), "战斗数据校验失败");
    sendRobbery(*thief, static_cast<uint32_t>(owner), 1);
    ASSERT_TRUE(expectNext(*thief, ST_REMOVE_WAIT));
    auto result = expectNext(*thief, ST_QUJING_DAJIE_RESULT);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->readUbyte(), 1u);
    // Three levels above the robber: 13 % of the caravan's money.
    const int64_t taken = std::llround(static_cast<double>(money) * 0.13);
    // In the bonus hours the robber receives half as much again, in whole numbers: 1001 would
    // become 1501. The addition is not taken from the caravan, which loses the plain share in any
    // case.
    const int64_t gain = bonusNow() ? taken * 3 / 2 : taken;
    EXPECT_EQ(result->readUint(), static_cast<uint32_t>(gain));
    drain(*thief);
    EXPECT_EQ(seed().silver(robber), robberSilver + gain);
    // The caravan goes on with what is left, and the mark keeps it from being robbed again.
    EXPECT_EQ(seed().number("SELECT money FROM escort WHERE role_id = ?", owner), money - taken);
    EXPECT_EQ(seed().number("SELECT robbed FROM escort WHERE role_id = ?", owner), 1);
    auto notice = awaitType(*tang, SPT_HINT_TEXT);
    ASSERT_TRUE(notice);
    // The owner hears of it although it did nothing; the text names the robber and the amount the
    // robber has received.
    EXPECT_EQ(notice->readString(), "你的取经队伍被悟空打劫，损失" + std::to_string(gain) + "金币");

    thief->send(PT_EXIT_STAGE);
    ASSERT_TRUE(awaitType(*thief, ST_NTF_TELEPORT));
    drain(*thief);
    thief->send(PT_ENTER_STAGE, {Field::u32(QUJING_RES_ID), Field::u32(0), Field::u32(static_cast<uint32_t>(owner))});
    // Refused at the entry, with the caravan still on the road, so the player does not fight for
    // nothing.
    EXPECT_EQ(expectHint(*thief), "该取经队伍已被打劫过");
}

// An escort whose time is up pays its owner what it still carries, once, and says so.
TEST_F(WorldEscortTest, AnEndedEscortPaysItsOwnerOnce) {
    auto w = seed();
    const int64_t owner = w.role("tang", "唐僧", 2, kFirstTown, 24, 10);
    const int64_t silver = w.silver(owner);
    // It ends a moment after the owner is in.
    const int64_t ends = std::time(nullptr) + 2;
    // Written as if it had set out 898 seconds ago with envoy 3 and 4000 coins. Two seconds are
    // left for the login, so the escort ends while the owner is in play.
    w.escort(owner, 3, ends - 900, ends, 4000);
    auto tang = play("tang");
    // The world's clock pays it on its first look at or after `ends`, which may come well after
    // the login's last answer: the wait covers the time left and a loaded machine's slack.
    const auto left = std::chrono::seconds(std::max<int64_t>(0, ends - std::time(nullptr)));
    auto notice = awaitType(*tang, SPT_HINT_TEXT, left + 5s);
    ASSERT_TRUE(notice);
    // The bonus is decided by the hour in which the escort ends and not by the hour in which it is
    // paid. Around a full hour the two can differ, so the test takes the hour of `ends`.
    std::tm local{};
    const std::time_t at = static_cast<std::time_t>(ends);
    localtime_r(&at, &local);
    // Half as much again in the bonus hours: 6000 for the 4000 coins carried.
    const int64_t pay = local.tm_hour == 12 || local.tm_hour == 19 ? 6000 : 4000;
    EXPECT_EQ(notice->readString(), "护送完成，获得" + std::to_string(pay) + "金币");
    drain(*tang);
    EXPECT_EQ(seed().silver(owner), silver + pay);
    // The mark keeps a later look of the world's clock from paying the same escort again.
    EXPECT_EQ(seed().number("SELECT paid FROM escort WHERE role_id = ?", owner), 1);
}

}  // namespace
