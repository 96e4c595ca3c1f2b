// The login scene against the in-process web service and a scripted game server: the server
// list and its refresh, the stored choice, the opening-time refusal, the badges, the login
// with its alerts and the controls handed back after every failed attempt.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/native/ChannelSdk.hpp"
#include "platform/native/protocol/Protocol.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Layer/KzLayerWait.hpp"
#include "src/legacy/Locale/KzStr.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzCursorTextField.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzLoadImage.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "tests/legacy/NetStandIns.hpp"
#include "tests/legacy/login/LoginSceneFixture.hpp"

namespace login_test {
namespace {

using tools::Field;

// Helpers over the shared fixture for reading the scene's widgets and typing into them. The tests
// look straight at the scene's own fields, so most of them store their settings and set the list
// first, then call start(): what the store and the list hold at that moment decides which row is
// chosen and which badges are built.
class SceneLoginTest : public LoginSceneFixture {
protected:
    // Starts the game layer's login scene and waits for the first list.
    std::shared_ptr<KzSceneLogin> start(bool wait_for_list = true) {
        // Passing false returns as soon as the scene runs, which a test needs when its list cannot
        // arrive. The missing scene is only an EXPECT here, because gtest's ASSERT macros cannot
        // be used in a function that returns a value; callers therefore assert the pointer
        // themselves before using it.
        if (wait_for_list) return show_login_scene();
        kz_scene_mng()->run_scene();
        auto login = std::dynamic_pointer_cast<KzSceneLogin>(scene());
        EXPECT_TRUE(login);
        return login;
    }
    // A null label and a label without a string both read as "", so a missing widget shows up as a
    // failed comparison rather than a crash.
    static std::string text_of(const std::shared_ptr<KzLabelTTF>& label) {
        return label ? label->get_string().value_or("") : "";
    }
    // The frame a sprite child of the node shows, by name among the candidates.
    static std::vector<std::string> frames_under(const KzNode& node,
                                                 const std::vector<std::string>& candidates) {
        // Looks at direct children only and adds a name for each match, in child order. Comparing
        // the result with a one-element vector thus also proves that no second sprite shows one of
        // the candidates. A frame outside the candidates is passed over silently, so the
        // candidates must include the wrong answers a test wants to catch.
        std::vector<std::string> found;
        for (const auto& [raw, child] : node.children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child->core_.get());
            if (!sprite) continue;
            for (const auto& name : candidates)
                if (sprite->getSpriteFrame() && sprite->getSpriteFrame() == kz_sprite_frame(name))
                    found.push_back(name);
        }
        return found;
    }
    // Types into the account input as a player does: a tap on it, then the keys.
    void type_account(KzSceneLogin& login, const std::string& text) {
        // Emptied first so that the input ends up holding exactly the typed text, whatever it held
        // before.
        login.name_input->set_string("");
        tap(*login.name_input);
        driver.typeText(text);
    }
};

// Checks the icons twice: the mapping from type to frame name by itself, then the sprites on the
// rows the scene built. The second half shows that the maintenance icon is only a picture and does
// not block the login.
TEST_F(SceneLoginTest, StateIconsFollowTheServerTypeAndEveryStateCanBeChosen) {
    struct Case {
        const char* type;
        const char* icon;
    };
    // Three of these types share the maintenance icon: maintenance, closed and the empty type. The
    // empty one shows that the icon is also what a row without a usable type gets.
    const Case cases[] = {{"新服", "frameui_server_new"},    {"火爆", "frameui_server_hot"},
                          {"顺畅", "frameui_server_smooth"}, {"维护中", "frameui_server_weihu"},
                          {"关闭", "frameui_server_weihu"},  {"", "frameui_server_weihu"}};
    for (const auto& c : cases) EXPECT_EQ(get_server_status_resource(c.type), c.icon) << c.type;

    // The third row's type is in none of the cases above, so it tests the fallback on a built row.
    // The fourth value of a row is the opening time as raw JSON, which is why an empty text is
    // written with its own quotes.
    set_server_list(list_of({{"1", "花果山", "新服", "\"\""},
                             {"2", "水帘洞", "维护中", "\"\""},
                             {"3", "流沙河", "别的", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    // Asserted before the rows are indexed. Buttons stand in list order, so index 1 is the row
    // with id "2".
    ASSERT_EQ(login->server_buttons_.size(), 3u);
    // Both icons are offered as candidates for both rows, so a swapped icon gives the other name
    // instead of an empty result.
    const std::vector<std::string> icons = {"frameui_server_new", "frameui_server_weihu"};
    EXPECT_EQ(frames_under(*login->server_buttons_[0], icons),
              std::vector<std::string>{"frameui_server_new"});
    EXPECT_EQ(frames_under(*login->server_buttons_[2], icons),
              std::vector<std::string>{"frameui_server_weihu"});

    // A server in maintenance is chosen and logged in to like any other.
    tap(*login->select_server_btn_);
    ASSERT_TRUE(login->select_server_layer_->get_is_visible().value_or(false));
    tap(*login->server_buttons_[1]);
    // One tap has to change both labels that name the chosen server, and no login is needed for
    // that.
    EXPECT_EQ(text_of(login->select_serverttf_), "水帘洞");
    EXPECT_EQ(text_of(login->server_name_label_), "水帘洞");
    login->name_input->set_string("hero");
    // The script is in place before the tap that connects, so the request meets its expectation.
    // The second field, the token, is empty because no channel login took place.
    server.runScript(
        tools::Script().expect(PT_GET_PLAYERLIST, {Field::str("hero"), Field::str(""), Field::u8(0)}));
    tap(*login->select_login_btn_);
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
    // The login writes the id, the name and the account; the next start of the scene reads these
    // keys to choose the server again.
    EXPECT_EQ(store().getStringForKey("serverId"), "2");
    EXPECT_EQ(store().getStringForKey("serverName"), "水帘洞");
    EXPECT_EQ(store().getStringForKey("account"), "hero");
}

TEST_F(SceneLoginTest, TypedAccountAndTappedServerGoToTheGameServer) {
    set_server_list(list_of({{"1", "花果山", "顺畅", "\"\""}, {"2", "水帘洞", "新服", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    // The account is typed before the selection view opens, because that view keeps the input from
    // taking text.
    type_account(*login, "wukong");
    EXPECT_EQ(login->name_input->get_string(), "wukong");
    tap(*login->select_server_btn_);
    // While the selection view shows, the account input takes no text.
    driver.typeText("x");
    EXPECT_EQ(login->name_input->get_string(), "wukong");
    tap(*login->server_buttons_[1]);
    server.runScript(
        tools::Script().expect(PT_GET_PLAYERLIST, {Field::str("wukong"), Field::str(""), Field::u8(0)}));
    tap(*login->select_login_btn_);
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
    // The controller's model must agree with what was typed and tapped, not just with the packet:
    // the id is that of the second row, and the port is kept as text.
    const auto& model = kz_login_controller()->get_login_model();
    EXPECT_EQ(model.account_, "wukong");
    EXPECT_EQ(model.server_id_, "2");
    EXPECT_EQ(model.port_, std::to_string(server.port()));
    EXPECT_FALSE(login->login_btn_->get_enable());  // until the attempt ends
}

TEST_F(SceneLoginTest, TheLoadingViewLeavesTheScreenWhenTheInterfaceIsBuilt) {
    // Shows the scene without waiting for the list, since the loading view has to be caught while
    // it still stands.
    kz_scene_mng()->replay_scene(SCENE_LOGIN);
    auto login = std::dynamic_pointer_cast<KzSceneLogin>(scene());
    ASSERT_TRUE(login && login->loading_);
    // The view's node is held apart from the scene's loading_ pointer, so its parent can still be
    // asked for once loading_ is empty.
    auto view = login->loading_->core_;
    ASSERT_TRUE(view && view->getParent());
    ASSERT_TRUE(until([&] { return !login->loading_; }));
    // An empty loading_ would only show that the scene let go of the view; the missing parent
    // shows that it left the node tree.
    EXPECT_FALSE(view->getParent());
    EXPECT_TRUE(login->login_layer);
}

TEST_F(SceneLoginTest, OpeningTimeRefusesAServerUntilItsSecond) {
    // std::tm counts years from 1900 and months from 0, so 133 and 2 stand for March 2033, which
    // the alert prints as month 3. With tm_isdst at -1, mktime works out daylight saving itself,
    // and the printed 8:07 is local time in whatever zone the test runs.
    std::tm opening{};
    opening.tm_year = 2033 - 1900;
    opening.tm_mon = 2;
    opening.tm_mday = 5;
    opening.tm_hour = 8;
    opening.tm_min = 7;
    opening.tm_isdst = -1;
    const int64_t at = static_cast<int64_t>(std::mktime(&opening));
    clock = at - 1;
    const std::string open = std::to_string(at);
    // The same second is given once as JSON text and once as a bare number, as both forms must be
    // understood.
    set_server_list(list_of({{"1", "花果山", "顺畅", "\"" + open + "\""}, {"2", "水帘洞", "新服", open}}));
    // An id that matches no row keeps the scene from choosing one at the start. With no stored id
    // the first server would be chosen, and the check below that a refused tap leaves
    // select_server_ empty could not hold.
    store().setStringForKey("serverId", "9");  // nothing chosen at first
    auto login = start();
    ASSERT_TRUE(login);
    tap(*login->select_server_btn_);
    const std::string refusal = "\"花果山\"将于3月5日8时7分火爆开启";
    for (size_t row : {0u, 1u}) {
        // The alert of the row before is closed first: an open alert holds the touches, and the
        // count of one must belong to this row's tap.
        close_alerts();
        tap(*login->server_buttons_[row]);
        ASSERT_EQ(alert_texts().size(), 1u) << "row " << row;  // a text and a number refuse alike
        EXPECT_EQ(alert_texts()[0], row == 0 ? refusal : "\"水帘洞\"将于3月5日8时7分火爆开启");
        EXPECT_FALSE(login->select_server_);
    }
    clock = at;  // the opening second itself is open
    close_alerts();
    tap(*login->server_buttons_[0]);
    EXPECT_TRUE(alert_texts().empty());
    ASSERT_TRUE(login->select_server_);
    EXPECT_EQ(text_of(login->select_serverttf_), "花果山");

    // The login tests the chosen record again: a clock set back refuses it.
    clock = at - 1;
    // The record was chosen while the server was open, so this refusal can only come from the
    // login's own look at the clock. The controls are still enabled afterwards because no attempt
    // began.
    login->name_input->set_string("hero");
    login->login_game();
    ASSERT_EQ(alert_texts().size(), 1u);
    EXPECT_EQ(alert_texts()[0], refusal);
    EXPECT_TRUE(login->login_btn_->get_enable());
}

// Covers how a stored class number picks one of four portraits, and that a row without stored role
// data gets no badge.
TEST_F(SceneLoginTest, BadgesShowTheStoredLevelAndAClampedClassPortrait) {
    struct Case {
        const char* id;
        const char* job;
        std::optional<std::string> portrait;  // nothing: no badge
    };
    // The number is held within 1 to 4: "7" becomes 4, "0" and the empty text become 1, and "2"
    // stays 2. The job of the fifth row is not stored at all, because the loop below skips that
    // row before writing its keys.
    const Case cases[] = {{"1", "7", "frameui_server_role4"},
                          {"2", "", "frameui_server_role1"},
                          {"3", "2", "frameui_server_role2"},
                          {"4", "0", "frameui_server_role1"},
                          {"5", "3", std::nullopt}};
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> rows;
    for (const auto& c : cases) {
        rows.emplace_back(c.id, std::string("S") + c.id, "顺畅", "\"\"");
        if (!c.portrait) continue;  // no stored name: no badge
        // The keys are built like the model's login_key: "login", the account, the server id and
        // then the field, for example "loginhero1level".
        const std::string key = std::string("loginhero") + c.id;
        store().setStringForKey(key + "name", "<![CDATA[悟空]]>");
        store().setStringForKey(key + "level", "35");
        store().setStringForKey(key + "job", c.job);
    }
    // This must be the account in the badge keys and must be stored before the scene starts, or
    // the rows would find no role data. The stored id "1" puts the first case's portrait on the
    // last-login row as well.
    store().setStringForKey("account", "hero");
    store().setStringForKey("serverId", "1");
    set_server_list(list_of(rows));
    auto login = start();
    ASSERT_TRUE(login);
    const std::vector<std::string> portraits = {"frameui_server_role1", "frameui_server_role2",
                                                "frameui_server_role3", "frameui_server_role4"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // All four portraits are candidates, so a wrongly clamped number fails with the name of
        // the portrait that was shown instead.
        const auto found = frames_under(*login->server_buttons_[i], portraits);
        if (!c.portrait) {
            EXPECT_TRUE(found.empty()) << c.id;
            continue;
        }
        EXPECT_EQ(found, std::vector<std::string>{*c.portrait}) << c.id;
        // The badge's label has no field of its own here, so the row's children are searched and
        // one label with exactly this text is enough.
        bool level_shown = false;
        for (const auto& [raw, child] : login->server_buttons_[i]->children())
            if (auto label = std::dynamic_pointer_cast<KzLabelTTF>(child))
                level_shown |= label->get_string() == std::optional<std::string>("Lv35");
        EXPECT_TRUE(level_shown) << c.id;
    }
    // The stored server's badge also stands on the last-login row.
    EXPECT_EQ(frames_under(*login->lastselect_button_, portraits),
              std::vector<std::string>{"frameui_server_role4"});
}

TEST_F(SceneLoginTest, TheStoredServerIsChosenAgainByEveryRefresh) {
    // The stored id stays "2" through the whole test, since a tap changes the scene's choice but
    // only a login stores it. That is why the refresh goes back from the tapped third row to the
    // second.
    store().setStringForKey("serverId", "2");
    store().setStringForKey("serverName", "水帘洞");
    set_server_list(list_of(
        {{"1", "花果山", "顺畅", "\"\""}, {"2", "水帘洞", "新服", "\"\""}, {"3", "流沙河", "火爆", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->select_server_);
    EXPECT_EQ((*login->select_server_)["serverId"], "2");
    EXPECT_EQ(text_of(login->server_name_label_), "水帘洞");
    tap(*login->select_server_btn_);
    tap(*login->server_buttons_[2]);
    EXPECT_EQ(text_of(login->select_serverttf_), "流沙河");
    // Each list that is built gets a new mask layer, so comparing this pointer tells whether a
    // refresh has replaced the list.
    const auto first_list = login->layer_mask_server_;

    // The refresh is due at 30 s: at 29 s the old list must still stand, and at 30.5 s the request
    // is out. Its answer comes from the web service in its own time, hence the wait that follows.
    driver.advance(29, 0.5);
    EXPECT_EQ(login->layer_mask_server_, first_list);
    driver.advance(1.5, 0.5);
    ASSERT_TRUE(until([&] { return login->layer_mask_server_ != first_list; }));
    EXPECT_EQ((*login->select_server_)["serverId"], "2");
    EXPECT_EQ(text_of(login->select_serverttf_), "水帘洞");
    EXPECT_EQ(text_of(login->server_name_label_), "水帘洞");
}

TEST_F(SceneLoginTest, ServerIdsAreComparedAndStoredAsText) {
    // "03" is not "3": the stored id chooses its own row, and the login keeps the text.
    store().setStringForKey("serverId", "03");
    // "3" stands ahead of "03" on purpose: a comparison as numbers would stop at the first row.
    // The names differ, so the check on serverName tells which of the two was chosen.
    set_server_list(list_of(
        {{"3", "三区", "顺畅", "\"\""}, {"03", "零三区", "顺畅", "\"\""}, {"s1", "一区", "新服", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->select_server_);
    EXPECT_EQ((*login->select_server_)["serverName"], "零三区");
    login->name_input->set_string("hero");
    login->login_game();
    EXPECT_EQ(store().getStringForKey("serverId"), "03");
    // The leading zero must survive into the key, otherwise servers "3" and "03" would share one
    // set of role data.
    EXPECT_EQ(kz_login_controller()->get_login_model().login_key("level"), "loginhero03level");

    // The attempt ends (the overlay goes, the controls come back); then a row by its text id.
    kz_layer_mng()->remove_wait();
    login->set_login_enable(true);
    tap(*login->select_server_btn_);
    tap(*login->server_buttons_[2]);
    // "s1" cannot be read as a number at all, so it reaches the store and the model only if the id
    // is handled as text throughout.
    login->login_game();
    EXPECT_EQ(store().getStringForKey("serverId"), "s1");
    EXPECT_EQ(kz_login_controller()->get_login_model().server_id_, "s1");
}

// An unknown stored id is not the same as no stored id: the scene does not fall back to the first
// row but keeps the stored name on its label and logs in with the stored host and port.
TEST_F(SceneLoginTest, AStoredIdThatNoRowHasChoosesNothingAndTheLoginUsesTheStoredAddress) {
    store().setStringForKey("serverId", "77");
    store().setStringForKey("serverName", "旧服");
    store().setStringForKey("host", "127.0.0.1");
    store().setStringForKey("port", std::to_string(server.port()));
    set_server_list(list_of({{"1", "花果山", "顺畅", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    // With no chosen record the login has only the stored keys to go by; the id "77" must still be
    // in the store after it, not replaced by that of the listed row.
    EXPECT_FALSE(login->select_server_);
    EXPECT_EQ(text_of(login->server_name_label_), "旧服");
    login->name_input->set_string("hero");
    server.runScript(
        tools::Script().expect(PT_GET_PLAYERLIST, {Field::str("hero"), Field::str(""), Field::u8(0)}));
    login->login_game();
    ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
    EXPECT_TRUE(server.scriptResult().ok());
    EXPECT_EQ(store().getStringForKey("serverId"), "77");
}

TEST_F(SceneLoginTest, WithoutAStoredIdTheFirstServerIsChosenWithoutHighlight) {
    // Nothing is stored beforehand, so the choice comes from the list's order alone. Both labels
    // name the first server, while the highlight stays off the rows because the player has not
    // picked one.
    set_server_list(list_of({{"1", "花果山", "顺畅", "\"\""}, {"2", "水帘洞", "新服", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->select_server_);
    EXPECT_EQ((*login->select_server_)["serverId"], "1");
    EXPECT_EQ(text_of(login->server_name_label_), "花果山");
    EXPECT_EQ(text_of(login->select_serverttf_), "花果山");
    ASSERT_TRUE(login->selectedbg_);
    EXPECT_LT(login->selectedbg_->get_point_position().y, 0);  // parked below every row
    EXPECT_FALSE(login->wait_layer_);                          // the list wait label went
}

TEST_F(SceneLoginTest, LoginAlertsForAMissingAccountOrServer) {
    // The list never comes: the wait label stays, the alert tells why.
    korin::Settings::instance().set("web_root", "http://127.0.0.1:1/");
    // The changed address is loaded before the scene starts, because starting it already asks for
    // the list.
    Configure::load();
    // Waiting for the list would fail here, so the scene is taken as soon as it runs and the test
    // waits for the alert instead.
    auto login = start(false);
    ASSERT_TRUE(login);
    ASSERT_TRUE(until([&] { return has_alert(KzSceneLogin::LIST_FAILED); }));
    EXPECT_TRUE(login->wait_layer_);
    press_ok(KzSceneLogin::LIST_FAILED);  // the alert holds every touch until it is closed
    // The account is checked first: with both account and server missing, the alert speaks of the
    // account alone. Once an account is given, the other text appears, and the button stays
    // enabled since no attempt began.
    login->name_input->set_string("");
    tap(*login->login_btn_);
    EXPECT_TRUE(has_alert("请先输入账号！"));
    press_ok("请先输入账号！");
    login->name_input->set_string("hero");
    tap(*login->login_btn_);
    EXPECT_TRUE(has_alert("请先输入账号和选服！"));
    EXPECT_TRUE(login->login_btn_->get_enable());
    EXPECT_EQ(store().getStringForKey("account"), "");  // nothing stored for a refused login
}

TEST_F(SceneLoginTest, AnEmptyListKeepsTheShownListAndStopsTheRefresh) {
    set_server_list(list_of({{"1", "花果山", "顺畅", "\"\""}}));
    auto login = start();
    ASSERT_TRUE(login);
    const auto shown = login->layer_mask_server_;
    // A well-formed answer without rows is treated as a failed list: the alert comes, but the rows
    // already on screen are kept so that the player can still log in.
    set_server_list("[]");
    driver.advance(30.5, 0.5);
    ASSERT_TRUE(until([&] { return has_alert(KzSceneLogin::LIST_FAILED); }));
    EXPECT_EQ(login->layer_mask_server_, shown);
    // The emptied timer means no further request follows, so the alert does not come back every 30
    // s.
    EXPECT_FALSE(login->get_server_list_timer_);
}

// Each way a login attempt ends without a role list hands the controls back.
TEST_F(SceneLoginTest, LoginControlsComeBackAfterEveryFailedAttempt) {
    // The first three ends come from what the server answers. TimeOut gets no answer at all: its
    // script finishes with the request and the wait overlay has to run out.
    enum class End { QueueCancel, MaxQueue, BusyServer, TimeOut };
    for (End end : {End::QueueCancel, End::MaxQueue, End::BusyServer, End::TimeOut}) {
        SCOPED_TRACE(static_cast<int>(end));
        // Set in every pass, since the game server starts listening again at the end of each one
        // and the rows must carry its current port.
        set_server_list(list_of({{"1", "花果山", "顺畅", "\"\""}}));
        auto login = start();
        ASSERT_TRUE(login);
        // Alerts and messages of the pass before are dropped, so the checks below see only what
        // this end brings.
        close_alerts();
        forget_messages();
        tools::Script script;
        script.expect(PT_GET_PLAYERLIST, {Field::str("hero"), Field::str(""), Field::u8(0)});
        // The five numbers are the state, the player's place, the queue length, the players online
        // and a last 0. The queue panel checked below shows them as place 7, 30 waiting and 120
        // online.
        auto queue = [](int state) {
            korin::Packet p(SPT_QUERY_LOGIN_QUEUE);
            for (int v : {state, 7, 30, 120, 0}) p.writeInt(v);
            return p;
        };
        if (end == End::QueueCancel) script.send(queue(LOGIN_QUEUE_STATE_ONQUEUE));
        if (end == End::MaxQueue) script.send(queue(LOGIN_QUEUE_STATE_MAXQUEUE));
        if (end == End::BusyServer) script.send(SPT_SERVER_NOTSTART);
        server.runScript(script);
        login->name_input->set_string("hero");
        tap(*login->login_btn_);
        // Checked right after the tap: the final checks mean something only if the controls were
        // really off during the attempt.
        ASSERT_FALSE(login->login_btn_->get_enable());
        ASSERT_TRUE(until([&] { return server.scriptResult().finished; }));
        switch (end) {
            case End::QueueCancel: {
                ASSERT_TRUE(until([&] { return login->login_queue_layer_ != nullptr; }));
                EXPECT_EQ(text_of(login->queue_online_label_), "当前在线总数:120");
                EXPECT_EQ(text_of(login->queue_size_label_), "当前登陆排队总人数:30");
                EXPECT_EQ(text_of(login->queue_index_label_), "当前您排队所处位置:7");
                EXPECT_TRUE(kz_login_controller()->login_queue_timer_.is_running());
                std::shared_ptr<KzButton> cancel;
                // The panel's cancel button has no field of its own, so it is found as the
                // KzButton among the panel's children; with several, the last one would be taken.
                for (const auto& [raw, child] : login->login_queue_layer_->children())
                    if (auto b = std::dynamic_pointer_cast<KzButton>(child)) cancel = b;
                ASSERT_TRUE(cancel);
                tap(*cancel);
                // Cancelling has to undo three things together: the panel, the controller's ping
                // timer and the wait overlay. A timer left running would go on asking about a
                // queue the player has left.
                EXPECT_FALSE(login->login_queue_layer_);
                EXPECT_FALSE(kz_login_controller()->login_queue_timer_.is_running());
                EXPECT_FALSE(kz_layer_mng()->layer_top_->wait_layer_);
                break;
            }
            case End::MaxQueue:
                ASSERT_TRUE(until([&] { return has_alert("服务器火爆，请稍后再尝试登陆！"); }));
                // The alert alone does not end the attempt; the controls come back when it is
                // confirmed.
                EXPECT_FALSE(login->login_btn_->get_enable());
                press_ok("服务器火爆，请稍后再尝试登陆！");
                break;
            case End::BusyServer:
                ASSERT_TRUE(until([&] { return !messages().empty(); }));
                EXPECT_EQ(messages(), std::vector<std::string>{"服务器繁忙，请稍后再试"});
                break;
            case End::TimeOut:
                // The overlay's time-out is 25 s: after 24 s the controls are still off, after
                // 25.5 s they are back.
                driver.advance(24, 0.5);
                EXPECT_FALSE(login->login_btn_->get_enable());
                driver.advance(1.5, 0.5);
                break;
        }
        // Shared by all four ends, and each control is checked separately so that one left
        // disabled is named in the failure.
        EXPECT_TRUE(login->login_btn_->get_enable());
        EXPECT_TRUE(login->select_login_btn_->get_enable());
        EXPECT_TRUE(login->select_server_btn_->get_enable());
        EXPECT_TRUE(login->switch_account_btn_->get_enable());
        // A fresh server for the next pass, so no connection or script of this one reaches into
        // it. It must be listening before its thread starts.
        server.stop();
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }
}

TEST_F(SceneLoginTest, ChannelLoginAsksAgainForUserZeroAndThenShowsTheServers) {
    platform().has_sdk = true;
    set_server_list(list_of({{"1", "花果山", "顺畅", "\"\""}}));
    // Opened before the scene starts, so that login requests made while it is being built are
    // captured too.
    engine::LogCapture log;
    auto login = start();
    ASSERT_TRUE(login);
    // An unknown visibility counts as visible here and as hidden in the wait at the end, so a
    // missing value fails the check in both places.
    EXPECT_FALSE(login->login_layer->get_is_visible().value_or(true));
    EXPECT_FALSE(login->select_server_layer_->get_is_visible().value_or(true));
    // No real channel exists here, so a login request can be seen only as a log line; each
    // matching line adds one to the count.
    const auto logins = [&] {
        size_t n = 0;
        for (const auto& line : log.lines())
            n += line.find("[ChannelSdk] no channel on this platform: login") != std::string::npos;
        return n;
    };
    // Counted after the start, because the scene may already have asked by then; only a further
    // request proves that user "0" was turned away.
    const size_t before = logins();
    // User id "0" counts as not logged in, even with a name and a token: the scene asks again and
    // the server view stays hidden.
    korin::ChannelSdk::instance().raiseLoginSuccess("0", "nobody", "t0");
    ASSERT_TRUE(until([&] { return logins() > before; }));
    EXPECT_FALSE(login->select_server_layer_->get_is_visible().value_or(true));
    korin::ChannelSdk::instance().raiseLoginSuccess("u7", "玩家", "secret");
    ASSERT_TRUE(until([&] { return login->select_server_layer_->get_is_visible().value_or(false); }));
    const auto& model = kz_login_controller()->get_login_model();
    EXPECT_EQ(model.uid_, "u7");
    EXPECT_EQ(model.token_, "secret");
    platform().has_sdk = false;
}

// A game server that is not there: the connection's own alert on the scene's top layer. Its
// retry connects to the same address again, which fails again; its Cancel hands the login
// controls back.
TEST_F(SceneLoginTest, AFailedConnectAlertsAndItsCancelHandsTheControlsBack) {
    // The list is written by hand below because its row must point at this port, where nothing
    // listens, and not at the running game server.
    const int closed = kztest::unused_port();
    ASSERT_GT(closed, 0);
    set_server_list("[{\"serverId\":\"1\",\"serverName\":\"花果山\",\"host\":\"127.0.0.1\",\"port\":\"" +
                    std::to_string(closed) + "\",\"serverType\":\"顺畅\",\"open_date\":\"\"}]");
    auto login = start();
    ASSERT_TRUE(login);
    login->name_input->set_string("hero");
    tap(*login->login_btn_);
    EXPECT_FALSE(login->login_btn_->get_enable());
    const std::string failed = "服务器连接失败，请稍后再试";
    ASSERT_TRUE(until([&] { return has_alert(failed); }));
    // The alert after the retry has the same text, so the first one is kept to tell them apart by
    // identity.
    auto first = alert(failed);
    EXPECT_FALSE(kz_layer_mng()->layer_top_->wait_layer_) << "the failure took the wait overlay away";
    EXPECT_FALSE(login->login_btn_->get_enable()) << "the controls stay off while the alert asks";
    EXPECT_EQ(first->ok_button_->get_string(), KzStr::text("LOGIN_RECONNECT"));

    press_ok(failed);
    EXPECT_EQ(g_socket()->port_, closed);
    // Waits for a different alert object, not just for the text, which proves that the retry
    // really connected and failed again.
    ASSERT_TRUE(until([&] { return has_alert(failed) && alert(failed) != first; }));
    EXPECT_FALSE(login->login_btn_->get_enable());
    // Cancel ends the attempt, so no alert may follow it and all four controls must be usable
    // again.
    press_cancel(failed);
    EXPECT_TRUE(shown_alerts().empty());
    EXPECT_TRUE(login->login_btn_->get_enable());
    EXPECT_TRUE(login->select_login_btn_->get_enable());
    EXPECT_TRUE(login->select_server_btn_->get_enable());
    EXPECT_TRUE(login->switch_account_btn_->get_enable());
}

}  // namespace
}  // namespace login_test
