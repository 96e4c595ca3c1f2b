// The role scene against the in-process web service (its patch list) and a scripted game
// server: the pages of three with the login each page sends, the six buttons behind the patch
// check, creation with its name rules, the delete dialog and the confirmed deletion.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/core/Director.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/korin/warn/Warn.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Login/KzCreateRoleLayer.hpp"
#include "src/legacy/Login/KzDeleteDialog.hpp"
#include "src/legacy/Login/KzRandomName.hpp"
#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Login/KzSelectRoleLayer.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzTextFieldTTF.hpp"
#include "src/legacy/Player/KzSelectPlayer.hpp"
#include "tests/legacy/login/LoginSceneFixture.hpp"

namespace login_test {
namespace {

using tools::Field;

// The enumerators are used directly as indices into the layer's button_array_, so their order has
// to match the order in which the layer stores its buttons. ENTER, for example, is index 3.
enum Button { BACK, CREATE, DELETE, ENTER, NEXT_PAGE, PREVIOUS_PAGE };

// Rebuilds a packet from its type and body bytes, so the handler under test reads from a fresh
// object and not from the one the test wrote into.
korin::Packet received(const korin::Packet& p) {
    return korin::Packet(p.getType(), p.body());
}

// Builds n records with ids from 1 upward, and each id also appears in the account and the name.
// The index is added to the level, so roles(2) has levels 11 and 12, and roles(1, 40) has a single
// role of level 41. The last field cycles through 1 to 4, so role 5 gets 1 again.
std::vector<KzRoleRecord> roles(int n, int level = 10) {
    std::vector<KzRoleRecord> list;
    for (int i = 1; i <= n; ++i)
        list.push_back(
            {i, "acc" + std::to_string(i), "角色" + std::to_string(i), level + i, (i - 1) % 4 + 1});
    return list;
}

// Tests that check traffic call connect() with a script first and then open(), because building
// the scene already sends the first page's login. Tests that look only at the screens call open()
// alone. Taps go through the real buttons, so the wait overlay must be down and the button enabled
// before each one.
class SceneRoleTest : public LoginSceneFixture {
protected:
    // The base set-up runs first, and the account is set before any connect(), because "hero" is
    // part of both the expected role-list request and the creation packets.
    void SetUp() override {
        LoginSceneFixture::SetUp();
        korin::Warn::loadWords("坏蛋\n");
        kz_login_controller()->get_login_model().set_account("hero");
    }
    // The word list belongs to the static Warn and not to the fixture, so it outlives the test
    // object and is replaced here before the base tears down.
    void TearDown() override {
        korin::Warn::loadWords("");
        LoginSceneFixture::TearDown();
    }
    // Connects g_socket to the scripted server so the script sees what the screens send after
    // the role-list request that every connect makes.
    void connect(const tools::Script& script) {
        // The caller's steps are copied behind the role-list request, one branch per kind. A new
        // kind of step needs its own branch here, otherwise it is dropped from the script without
        // any failure at this point.
        tools::Script full;
        full.expect(PT_GET_PLAYERLIST, {Field::str("hero"), Field::str(""), Field::u8(0)});
        for (const auto& step : script.steps()) {
            using Kind = tools::Script::Step::Kind;
            if (step.kind == Kind::Expect) full.expect(step.type, step.fields);
            if (step.kind == Kind::Send) full.send(step.packet);
            if (step.kind == Kind::Drop) full.drop();
        }
        // logins_received() subtracts the baseline, so the old one must be zeroed before the new
        // one is taken. With an old baseline of 3 and 8 logins on record, the second line alone
        // would store 5 instead of 8.
        logins_before_ = 0;
        logins_before_ = logins_received();
        // Counted before connecting, so that the wait below needs one more request than is already
        // on record and an earlier one cannot satisfy it.
        const auto before = server.receivedTypes();
        const auto lists_before = std::count(before.begin(), before.end(), PT_GET_PLAYERLIST);
        // The script has to be in place before the connection, since the role-list request goes
        // out as soon as the socket connects.
        server.runScript(full);
        ASSERT_TRUE(g_socket()->connect("127.0.0.1", server.port()));
        // The connect's own request first, so that nothing the screens send can overtake it.
        ASSERT_TRUE(until([&] {
            const auto types = server.receivedTypes();
            return std::count(types.begin(), types.end(), PT_GET_PLAYERLIST) > lists_before;
        }));
    }
    // The role scene with the given list, loaded and built, the first page's login answered.
    std::shared_ptr<KzSceneRole> open(const std::vector<KzRoleRecord>& list) {
        // The controller gets the list before the scene is replayed, because the pages and the
        // choice between selection and creation come from it.
        kz_login_controller()->role_array_ = list;
        kz_scene_mng()->replay_scene(SCENE_CREATE_ROLE);
        auto role = std::dynamic_pointer_cast<KzSceneRole>(scene());
        // ASSERT macros need a function that returns void, so this helper uses EXPECT and a guard
        // instead. It can return null, which is why callers assert on the result before they use
        // it.
        EXPECT_TRUE(role);
        if (role) {
            // The layers do not exist as soon as the scene does. They appear while the driver
            // runs, so the wait must come before anything touches select_layer_.
            EXPECT_TRUE(until([&] { return role->select_layer_ != nullptr; }));
            answer_the_login();
        }
        return role;
    }
    // A page shown with a role on it logs that role in and holds the wait overlay up, over every
    // button, until the server answers; the scripted server does not, so this takes the overlay
    // down as the answer does.
    void answer_the_login() { remove_wait_overlay(); }
    // Waits for the patch check to let the game go on.
    bool buttons_enabled(const KzSelectRoleLayer& layer) {
        // ENTER stands for the whole row here, as the layer switches its buttons together. The
        // result is false if the wait runs out.
        return until([&] { return layer.button_array_[ENTER]->get_enable(); });
    }
    size_t logins_received() const {
        size_t n = 0;
        // Each comparison adds 1 for a login packet and 0 for any other type, and the baseline
        // from connect() then takes off the logins of earlier connections.
        for (auto t : server.receivedTypes()) n += t == PT_LOGIN_ROLE;
        return n - logins_before_;
    }
    std::vector<int> page_ids(const KzSelectRoleLayer& layer) const {
        std::vector<int> ids;
        // A page always has its slots, but those without a role hold null and are skipped. The
        // second page of five roles therefore gives {4, 5}.
        for (const auto& m : layer.current_model_array_)
            if (m) ids.push_back(m->id_);
        return ids;
    }
    // Finds an open delete dialog among the scene's direct children, or returns null. A dialog
    // already marked as removed does not count, even if it is still listed as a child.
    std::shared_ptr<KzDeleteDialog> dialog_on_scene() const {
        for (const auto& [raw, child] : scene()->children())
            if (auto d = std::dynamic_pointer_cast<KzDeleteDialog>(child); d && !d->is_removed()) return d;
        return nullptr;
    }

    // Login packets on record when connect() was last called; zero in tests that never connect.
    size_t logins_before_ = 0;
};

// ---- the list ----

TEST_F(SceneRoleTest, PagesOfThreeSendTheLoginOfEveryPageShown) {
    // pages has one entry more than taps, for the page shown before the first tap. logins can be
    // shorter than pages, because a tap that does not change the page sends nothing.
    struct Case {
        int roles;
        std::vector<Button> taps;
        std::vector<std::vector<int>> pages;  // the page after the construction and each tap
        std::vector<int> logins;              // role ids, in the order sent
    };
    // With five roles there are two pages. The first NEXT_PAGE shows {4, 5} and logs in 4, and the
    // second has nowhere to go. PREVIOUS_PAGE returns to {1, 2, 3} and logs in 1 again, and the
    // last tap does nothing. That leaves the logins 1, 4, 1.
    const Case cases[] = {
        {5,
         {NEXT_PAGE, NEXT_PAGE, PREVIOUS_PAGE, PREVIOUS_PAGE},
         {{1, 2, 3}, {4, 5}, {4, 5}, {1, 2, 3}, {1, 2, 3}},
         {1, 4, 1}},
        {7,
         {NEXT_PAGE, NEXT_PAGE, PREVIOUS_PAGE, PREVIOUS_PAGE, PREVIOUS_PAGE},
         {{1, 2, 3}, {4, 5, 6}, {7}, {4, 5, 6}, {1, 2, 3}, {1, 2, 3}},
         {1, 4, 7, 4, 1}},
        {1, {NEXT_PAGE, PREVIOUS_PAGE}, {{1}, {1}, {1}}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.roles) + " roles");
        const auto list = roles(c.roles);
        tools::Script script;
        // Only the first role of a page is logged in, with its id and its own account name.
        for (int id : c.logins)
            script.expect(PT_LOGIN_ROLE, {Field::i32(id), Field::str("acc" + std::to_string(id))});
        connect(script);
        auto role = open(list);
        ASSERT_TRUE(role);
        auto& layer = *role->select_layer_;
        ASSERT_TRUE(buttons_enabled(layer));
        EXPECT_EQ(page_ids(layer), c.pages[0]);
        ASSERT_TRUE(layer.select_model_);
        EXPECT_EQ(layer.select_model_->id_, c.pages[0].front());
        for (size_t i = 0; i < c.taps.size(); ++i) {
            tap(*layer.button_array_[c.taps[i]]);
            EXPECT_EQ(page_ids(layer), c.pages[i + 1]) << "after tap " << i;
            // Needed between taps, because the overlay raised by a page's login covers the buttons
            // and would swallow the next tap.
            answer_the_login();
        }
        ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
        EXPECT_TRUE(server.scriptResult().ok());
        // A finished script proves that the expected logins came, but not that they were the only
        // ones. The extra steps give a surplus login time to arrive before the count is compared.
        driver.steps(5);
        EXPECT_EQ(logins_received(), c.logins.size());
        // The server is restarted for the next case, which connects again with a script of its
        // own.
        server.stop();
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }
}

TEST_F(SceneRoleTest, FiguresWalkToTheirSlotsWithNameLevelAndTheRingOnTheFirst) {
    auto role = open(roles(2));
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    ASSERT_TRUE(layer.player_array_[0] && layer.player_array_[1]);
    EXPECT_FALSE(layer.player_array_[2]);
    // They walk in from the left edge.
    EXPECT_LT(layer.player_array_[0]->get_point_position().x, g_pos_center.x - 220);
    EXPECT_LT(layer.player_array_[1]->get_point_position().x, g_pos_center.x);
    driver.advance(3, 0.05);
    // Slots are measured from the screen centre: the first is 220 to its left, the second on it,
    // with the feet 130 below. The ring shares the x of its figure but sits at the centre's y.
    const LegacyPoint slot2 = layer.player_array_[1]->get_point_position();
    EXPECT_DOUBLE_EQ(slot2.x, g_pos_center.x);
    EXPECT_DOUBLE_EQ(slot2.y, g_pos_center.y - 130);
    ASSERT_TRUE(layer.role_select_layer_);
    EXPECT_DOUBLE_EQ(layer.role_select_layer_->get_point_position().x, g_pos_center.x - 220);
    EXPECT_DOUBLE_EQ(layer.role_select_layer_->get_point_position().y, g_pos_center.y);
    // The figure's hit box is 200 wide and reaches 300 above the feet.
    auto& figure = *layer.player_array_[1];
    // The origin of the figure is at its feet, and the hit test takes world coordinates. The box
    // spreads evenly to both sides, so 99 to the right is inside and 100 is already outside.
    const LegacyPoint o = figure.convert_to_world_space({0, 0}).value();
    EXPECT_TRUE(figure.is_in_pos(o.x + 99, o.y + 299));
    EXPECT_FALSE(figure.is_in_pos(o.x + 100, o.y));
    EXPECT_FALSE(figure.is_in_pos(o.x, o.y - 80));
}

TEST_F(SceneRoleTest, AnEmptyListShowsCreationAndSendsNoLogin) {
    connect(tools::Script());
    auto role = open({});
    ASSERT_TRUE(role);
    // The fallback in value_or is the failing value in both checks, so a layer without a known
    // visibility cannot pass by accident.
    EXPECT_TRUE(role->create_layer_->get_is_visible().value_or(false));
    EXPECT_FALSE(role->select_layer_->get_is_visible().value_or(true));
    // Showing and hiding the selection must not send a login when there is no role to log in, and
    // no wait overlay may come up either.
    role->select_layer_->set_select_role(true);
    role->select_layer_->set_select_role(false);
    driver.steps(10);
    EXPECT_EQ(logins_received(), 0u);
    EXPECT_TRUE(wait_changes.empty());
}

TEST_F(SceneRoleTest, APatchAboveTheBestLevelKeepsTheButtonsOffAndDecliningEndsTheProgram) {
    auto role = open(roles(1, 40));  // level 41 needs the level-30 patch
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    std::shared_ptr<KzAlert> question;
    ASSERT_TRUE(until([&] {
        // The question is attached to the top layer and not to the scene, so the search goes
        // there. Polling is needed because it appears only after the patch list has been answered.
        for (const auto& [raw, child] : kz_layer_mng()->layer_top_->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child)) question = a;
        return question != nullptr;
    }));
    EXPECT_FALSE(layer.button_array_[ENTER]->get_enable());
    ASSERT_TRUE(question->cancel_button_);
    tap(*question->cancel_button_);
    EXPECT_TRUE(engine::Director::instance().isEnded());
}

TEST_F(SceneRoleTest, TheDownloadDisplayShowsProgressAndItsEndGivesTheButtonsBack) {
    auto role = open(roles(1));
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    ASSERT_TRUE(buttons_enabled(layer));
    // The display is driven by hand in the order a download uses: create, progress, complete. No
    // file is fetched. Creating it switches the buttons off, and completing it drops the progress
    // display and switches them on again.
    layer.create_down_process();
    EXPECT_FALSE(layer.button_array_[BACK]->get_enable());
    ASSERT_TRUE(layer.downprogress_ && layer.downprottf_);
    layer.down_progress("resource_30.zip", 42);
    layer.down_complete();
    EXPECT_FALSE(layer.downprogress_);
    EXPECT_TRUE(layer.button_array_[BACK]->get_enable());
}

TEST_F(SceneRoleTest, CreateButtonOpensCreationBelowTheLimitOnly) {
    // The two counts sit on either side of the boundary: one role below the limit creation still
    // opens, while at the limit the selection stays and an alert explains why.
    for (int count : {MAX_CREATE_ROLE_NUM - 1, MAX_CREATE_ROLE_NUM}) {
        SCOPED_TRACE(count);
        close_alerts();
        auto role = open(roles(count));
        ASSERT_TRUE(role);
        auto& layer = *role->select_layer_;
        ASSERT_TRUE(buttons_enabled(layer));
        tap(*layer.button_array_[CREATE]);
        const bool at_limit = count == MAX_CREATE_ROLE_NUM;
        EXPECT_EQ(role->create_layer_->get_is_visible().value_or(false), !at_limit);
        EXPECT_EQ(role->select_layer_->get_is_visible().value_or(false), at_limit);
        EXPECT_EQ(has_alert("亲，每个账号只能创建" + std::to_string(MAX_CREATE_ROLE_NUM) + "个角色哦！"),
                  at_limit);
    }
}

TEST_F(SceneRoleTest, EnterSendsTheSelectedRoleAndWithoutOneAsksToCreate) {
    // The same login is expected twice: once from open(), which shows the page, and once from the
    // tap on ENTER.
    connect(tools::Script()
                .expect(PT_LOGIN_ROLE, {Field::i32(1), Field::str("acc1")})
                .expect(PT_LOGIN_ROLE, {Field::i32(1), Field::str("acc1")}));
    auto role = open(roles(1));
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    ASSERT_TRUE(buttons_enabled(layer));
    tap(*layer.button_array_[ENTER]);
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
    EXPECT_FALSE(layer.button_array_[NEXT_PAGE]->get_enable());
    answer_the_login();

    // The selection is dropped by hand to reach the branch without a role. The buttons must be
    // enabled again first, since entering switched them off and taking the overlay down does not
    // undo that.
    layer.select_model_.reset();
    layer.set_button_array_enable(true);
    tap(*layer.button_array_[ENTER]);
    EXPECT_TRUE(has_alert("亲，请先创建角色！"));
}

TEST_F(SceneRoleTest, AllowCreateStartsASessionOnTheRoleScene) {
    // Starts from a running scene without a session, so that the session and the role scene found
    // below can only come from on_allow_create().
    kz_scene_mng()->run_scene();
    ASSERT_FALSE(KzSession::STATUS());
    kz_login_controller()->on_allow_create();
    ASSERT_TRUE(KzSession::STATUS());
    auto role = std::dynamic_pointer_cast<KzSceneRole>(scene());
    ASSERT_TRUE(role);
    EXPECT_TRUE(role->is_role_scene_);
    ASSERT_TRUE(until([&] { return role->create_layer_ != nullptr; }));
    EXPECT_TRUE(role->create_layer_->get_is_visible().value_or(false));  // no roles yet
}

// ---- deletion ----

TEST_F(SceneRoleTest, TheDeleteDialogSendsOnlyForTheExactWord) {
    struct Case {
        const char* typed;
        bool sent;
    };
    // The accepted word has to stay last, because sending closes the dialog and the loop types
    // into the same one throughout.
    const Case cases[] = {
        {"Delete", false}, {"delete ", false}, {" delete", false}, {"", false}, {"delete", true}};
    tools::Script script;
    script.expect(PT_LOGIN_ROLE, {Field::i32(1), Field::str("acc1")});
    // One deletion is expected for five attempts, so a packet sent for any of the rejected words
    // would not match the script.
    script.expect(PT_DELETE_PLAYER, {Field::str("acc1"), Field::i32(1), Field::i32(1), Field::str("角色1")});
    connect(script);
    auto role = open(roles(2));
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    ASSERT_TRUE(buttons_enabled(layer));
    tap(*layer.button_array_[DELETE]);
    EXPECT_FALSE(layer.button_array_[ENTER]->get_enable());  // off while the dialog is open
    auto dialog = dialog_on_scene();
    ASSERT_TRUE(dialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        close_alerts();
        // Each round starts from an empty field, so that only the text typed in it decides the
        // outcome.
        dialog->name_input->set_string("");
        tap(*dialog->name_input);  // the keyboard opens on the field
        driver.typeText(c.typed);
        // Shows that the field keeps case and spaces as typed. The refusals of "delete " and "
        // delete" therefore come from the dialog's comparison and not from a changed text.
        EXPECT_EQ(dialog->name_input->get_string(), c.typed);
        tap(*dialog->ok_button_);
        if (c.sent) {
            EXPECT_TRUE(alert_texts().empty());
            EXPECT_FALSE(dialog_on_scene());
        } else {
            EXPECT_TRUE(has_alert("输入错误，请重新输入delete！"));
            // The OK button is off while the error alert is open and comes back when the alert is
            // confirmed, which the next round relies on.
            EXPECT_FALSE(dialog->ok_button_->get_enable());
            press_ok("输入错误，请重新输入delete！");
            EXPECT_TRUE(dialog->ok_button_->get_enable());
        }
    }
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
    // The buttons stay off until the server confirms.
    EXPECT_FALSE(layer.button_array_[ENTER]->get_enable());
}

// Cancelling needs no answer from the server, so the buttons are back at once, unlike after a
// deletion that was sent.
TEST_F(SceneRoleTest, CancellingTheDialogGivesTheButtonsBack) {
    auto role = open(roles(1));
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    ASSERT_TRUE(buttons_enabled(layer));
    tap(*layer.button_array_[DELETE]);
    auto dialog = dialog_on_scene();
    ASSERT_TRUE(dialog);
    tap(*dialog->cancel_button_);
    EXPECT_FALSE(dialog_on_scene());
    EXPECT_TRUE(layer.button_array_[DELETE]->get_enable());
}

TEST_F(SceneRoleTest, AConfirmedDeletionTakesTheFigureOffAndMovesTheRing) {
    auto role = open(roles(3));
    ASSERT_TRUE(role);
    auto& layer = *role->select_layer_;
    ASSERT_TRUE(buttons_enabled(layer));
    // Puts the buttons in the state the delete dialog leaves them in, so that the check after the
    // confirmation shows they were really switched on again.
    layer.set_button_array_enable(false);
    // Hands the server's confirmation straight to the controller, without a connection. The body
    // is the role id followed by its account.
    auto deleted = [&](int id) {
        korin::Packet p(SPT_DELETE_PLAYER);
        p.writeInt(id);
        p.writeString("acc" + std::to_string(id));
        auto r = received(p);
        kz_login_controller()->on_delete_player(r);
    };
    // The other figures do not move up. Slot 0 becomes empty, role 2 stays in slot 1 and is
    // selected, and so the ring goes to the centre, which is the x of slot 1.
    deleted(1);
    EXPECT_FALSE(layer.player_array_[0]);
    EXPECT_FALSE(layer.role_info_array_[0]);
    EXPECT_EQ(layer.role_num_, 2);
    ASSERT_TRUE(layer.select_model_);
    EXPECT_EQ(layer.select_model_->id_, 2);
    EXPECT_DOUBLE_EQ(layer.role_select_layer_->get_point_position().x, g_pos_center.x);
    EXPECT_EQ(layer.role_array_.size(), 2u);
    EXPECT_TRUE(layer.button_array_[ENTER]->get_enable());

    // An id that is not in the list: the list stays, the layer is still told.
    layer.set_button_array_enable(false);
    deleted(99);
    EXPECT_EQ(kz_login_controller()->get_role_array()->size(), 2u);
    EXPECT_EQ(layer.role_num_, 2);
    EXPECT_TRUE(layer.button_array_[ENTER]->get_enable());

    // Removes the last two roles. With nothing left to select, ENTER is enabled but leads to the
    // same request to create a role as in the test above.
    deleted(2);
    deleted(3);
    EXPECT_FALSE(layer.select_model_);  // the page is empty now
    tap(*layer.button_array_[ENTER]);
    EXPECT_TRUE(has_alert("亲，请先创建角色！"));
}

// ---- creation ----

TEST_F(SceneRoleTest, NamesPassTheWordFilterAndAtMostFifteenBytes) {
    struct Case {
        std::string name;
        std::optional<std::string> alert;  // nothing: sent
    };
    // The text speaks of five Chinese characters, but the rule counts bytes. At three bytes each
    // in UTF-8, five characters make exactly 15, the same as 15 Latin letters.
    const std::string too_long = "亲，输入名字不能长于5个中文字符哦!";
    const Case cases[] = {
        {"齐天大圣孙", std::nullopt},                       // 5 Chinese characters: 15 bytes
        {"abcdefghijklmno", std::nullopt},                  // 15 letters
        {"", std::nullopt},                                 // no lower bound
        {"齐天大圣孙悟", too_long},                         // 18 bytes
        {"abcdefghijklmnop", too_long},                     // 16 letters
        {"大坏蛋", std::string("亲，输入的名字非法哦！")},  // a filtered word
    };
    // Only the names without an alert are expected, in the order of the cases. A refused name that
    // was sent anyway would break the script.
    tools::Script script;
    for (const auto& c : cases)
        if (!c.alert)
            script.expect(PT_CREATE_PLAYER,
                          {Field::i8(2), Field::i8(0), Field::str(c.name), Field::str("hero")});
    connect(script);
    auto role = open({});
    ASSERT_TRUE(role);
    auto& create = *role->create_layer_;
    create.set_create_role(0);  // job 2, sex 0
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        close_alerts();
        // A name that was sent leaves the button off, since no answer comes, so it is switched on
        // by hand for the next case.
        create.set_btn_enable(true);
        create.name_input_->set_string(c.name);
        tap(*create.create_btn_);
        if (c.alert) {
            EXPECT_TRUE(has_alert(*c.alert));
            EXPECT_TRUE(create.create_btn_->get_enable());
        } else {
            EXPECT_TRUE(alert_texts().empty());
            EXPECT_FALSE(create.create_btn_->get_enable());
            remove_wait_overlay();  // the server's answer to the creation (the script sends none)
        }
    }
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
}

TEST_F(SceneRoleTest, WithTheFilterSwitchedOffOnlyTheLengthCounts) {
    // The filter is a replaceable static function shared by all tests, so the real one is kept and
    // put back at the end.
    auto saved = korin::Warn::hasWarning;
    korin::Warn::hasWarning = [](const std::string&) { return false; };  // a channel login off channel 14
    auto role = open({});
    ASSERT_TRUE(role);
    auto& create = *role->create_layer_;
    create.name_input_->set_string("大坏蛋");
    tap(*create.create_btn_);
    EXPECT_FALSE(has_alert("亲，输入的名字非法哦！"));
    // The disabled button is the sign that the name was accepted and sent. At 9 bytes the name is
    // well within the length limit.
    EXPECT_FALSE(create.create_btn_->get_enable());
    korin::Warn::hasWarning = saved;
}

TEST_F(SceneRoleTest, AClassTapReplacesTheTypedNameAndTheClockPicksTheFirstClass) {
    for (int64_t second : {0, 1, 2, 3, 7}) {
        // The base is rounded down to a multiple of 4, so the remainder depends on second alone.
        // For 7 it is 3, which shows that the choice wraps around the four classes.
        clock = 2000000000 - 2000000000 % 4 + second;
        auto role = open({});
        ASSERT_TRUE(role);
        EXPECT_EQ(role->create_layer_->create_model_, static_cast<size_t>(second % 4)) << second;
    }
    auto role = open({});
    auto& create = *role->create_layer_;
    create.name_input_->set_string("自己起的");
    tap(*create.button_[3]);
    EXPECT_EQ(create.create_model_, 3u);
    EXPECT_NE(create.name_input_->get_string(), "自己起的");
    EXPECT_FALSE(create.name_input_->get_string().empty());
    const auto chosen = kz_login_controller()->get_create_model();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->job, 4);
    EXPECT_EQ(chosen->sex, 1);
    // The dice rolls another name of the class's sex.
    tap(*create.change_button_);
    // Only the length is checked after the dice, because a random roll may give the same name
    // again.
    EXPECT_LE(create.name_input_->get_string().size(), KzCreateRoleLayer::NAME_MAX_BYTES);
}

TEST_F(SceneRoleTest, RandomNamesAlwaysFitTheCreationLimit) {
    // The names are random, so this samples 200 for each sex. A longer one would be offered by the
    // dice and then refused by the creation screen's own check.
    for (int sex : {0, 1})
        for (int i = 0; i < 200; ++i) {
            const std::string name = gen_random_name(sex);
            ASSERT_FALSE(name.empty());
            ASSERT_LE(name.size(), KzCreateRoleLayer::NAME_MAX_BYTES) << name;
        }
}

TEST_F(SceneRoleTest, ATakenNameShowsTheRefusalAndGivesTheCreateButtonBack) {
    connect(
        tools::Script()
            .expect(PT_CREATE_PLAYER, {Field::i8(1), Field::i8(1), Field::str("八戒"), Field::str("hero")})
            .send(SPT_CREATE_PLAYER_ERR));
    auto role = open({});
    ASSERT_TRUE(role);
    auto& create = *role->create_layer_;
    create.set_create_role(1);  // job 1, sex 1
    create.name_input_->set_string("八戒");
    tap(*create.create_btn_);
    ASSERT_TRUE(until([&] { return has_alert("名字可能重名了！请重新输入其他名字！"); }));
    // The overlay goes up when the creation is sent and down when the refusal arrives. With an
    // empty list no login adds entries of its own, so the sequence can be compared exactly.
    EXPECT_EQ(wait_changes, (std::vector<bool>{true, false}));
    // The refusal alone does not free the button; it stays off until the player confirms the
    // alert.
    EXPECT_FALSE(create.create_btn_->get_enable());
    press_ok("名字可能重名了！请重新输入其他名字！");
    EXPECT_TRUE(create.create_btn_->get_enable());
}

TEST_F(SceneRoleTest, ReloginRollsANewNameOnTheCreationScreen) {
    auto role = open({});
    ASSERT_TRUE(role);
    auto& create = *role->create_layer_;
    create.name_input_->set_string("自己起的");
    // The controller's reload is called directly, with no connection, and must reach the creation
    // layer that is already on screen and replace the name in its field.
    kz_login_controller()->on_reload();
    EXPECT_NE(create.name_input_->get_string(), "自己起的");
}

}  // namespace
}  // namespace login_test
