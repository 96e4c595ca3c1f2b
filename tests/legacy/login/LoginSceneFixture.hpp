#pragma once
// The login and role screens in-process: the game layer's boot members that the road needs
// (scene manager, layer manager, login controller, patch controller), the compatibility
// layer with a stand-in boot module, the web service and a scripted game server on loopback,
// a wall clock the test sets, the pictures the screens tap filed in memory with sizes of their
// own. What the screens show is read off the screens themselves: the alerts standing on the
// top layer (pressed through their buttons), the floating messages of the notification layer
// and the wait overlay. Taps go through the engine's touch dispatch at the widget's world
// position.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "platform/engine/shader/ShaderCache.hpp"
#include "platform/engine/shader/ShaderProgram.hpp"
#include "platform/engine/texture/Texture.hpp"
#include "platform/native/HttpBridge.hpp"
#include "platform/native/Settings.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Layer/KzLayerWait.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Scene/KzSceneConst.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"
#include "tests/native/Pump.hpp"
#include "tests/native/TempWritable.hpp"
#include "tools/gameserver/GameServer.hpp"
#include "tools/webservice/WebService.hpp"

namespace login_test {

class LoginSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        engine::AudioEngine::instance().setForceSilent(true);
        engine::SpriteFrameCache::instance().reset();
        for (const char* name : {"gray", "default"})
            engine::ShaderCache::instance().addGLProgram(
                engine::ShaderProgram::createWithByteArrays("void main(){}", "void main(){}"), name);
        for (const auto& [name, size] : frames()) frame(name, size.first, size.second);

        filed_ = KzSession::factories();
        KzSession::clear();
        std::map<std::string, KzSession::Factory> kept;
        for (const char* name : {KzLoginController::MEMBER, KzSceneMng::MEMBER, KzLayerMng::MEMBER,
                                 KzDownResourceController::MEMBER})
            kept[name] = filed_.at(name);
        KzSession::set_factories(kept);
        KzTimerMng::clear_all_timer();
        KzSession::set_clock([this] { return clock; });
        LegacyCompat::unload();
        ModuleRegistry::instance().register_module(LegacyCompat::BOOT_MODULE, [] { return std::any{}; });
        LegacyCompat::load();
        platform().has_sdk = false;
        init_global_visibel_rect();

        data_ = fs::path(writable_.root()) / "webdata";
        fs::copy(fs::path(KZ_SOURCE_DIR) / "tools/webservice/data", data_, fs::copy_options::recursive);
        web_ = std::make_unique<tools::WebService>(data_);
        ASSERT_GT(web_->start(0), 0);
        korin::Settings::instance().set("web_root", web_->rootUrl());
        Configure::load();

        g_socket() = std::make_shared<KzNetwork>();
        g_notify_node().reset();
        init_notify_layer();
        // Every frame: the floating messages that rose and the wait overlay's comings and goings.
        watch_ = driver.director().getEventDispatcher().addCustomEventListener(
            engine::Director::EVENT_AFTER_UPDATE, [this](engine::EventCustom&) { note_screens(); });
        KzSession::make_members({KzLoginController::MEMBER, KzSceneMng::MEMBER, KzLayerMng::MEMBER,
                                 KzDownResourceController::MEMBER});
        ASSERT_TRUE(kz_login_controller());
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }

    void TearDown() override {
        driver.director().getEventDispatcher().removeEventListener(watch_.get());
        server.stop();
        // No member or timer may start another request while the last ones finish.
        KzSession::clear();
        KzTimerMng::clear_all_timer();
        kztest::pumpUntil([] { return !korin::HttpBridge::instance().isBusy(); });
        if (web_) web_->stop();
        KzSession::set_factories(filed_);
        KzTimerMng::clear_all_timer();
        KzSession::set_clock({});
        if (auto notify = std::exchange(g_notify_node(), nullptr)) notify->destroy();
        g_socket().reset();
        LegacyCompat::unload();
        engine::SpriteFrameCache::instance().reset();
        engine::ShaderCache::instance().reset();
    }

    // The pictures the screens tap, with plausible sizes.
    static const std::map<std::string, std::pair<int, int>>& frames() {
        static const std::map<std::string, std::pair<int, int>> list = {
            {"login_zhankaibtn", {40, 40}},
            {"frameui_teshuredbtn", {160, 60}},
            {"frameui_redbutton", {140, 56}},
            {"frameui_server_bg", {260, 56}},
            {"frameui_comeback", {60, 60}},
            {"frameui_normalbutton", {140, 56}},
            {"frameui_nextpage", {50, 80}},
            {"frameui_close", {50, 50}},
            {"login_input_center", {40, 60}},
            {"login_input_right", {20, 60}},
            {"frameui_server_new", {30, 30}},
            {"frameui_server_hot", {30, 30}},
            {"frameui_server_smooth", {30, 30}},
            {"frameui_server_weihu", {30, 30}},
            {"frameui_server_role1", {40, 40}},
            {"frameui_server_role2", {40, 40}},
            {"frameui_server_role3", {40, 40}},
            {"frameui_server_role4", {40, 40}},
            {"frameui_severselect_center", {20, 56}},
            {"frameui_severselect_rl", {10, 56}},
            {"createrole_zwei", {90, 90}},
            {"createrole_pojun", {90, 90}},
            {"createrole_tanlang", {90, 90}},
            {"createrole_qisha", {90, 90}},
            {"login_createrol_saizi", {50, 50}},
            {"login_createrol_nameinput_center", {100, 50}},
            {"select_role_effec_tips_0", {80, 30}},
            {"select_role_effec_tips_1", {80, 30}},
        };
        return list;
    }
    static void frame(const std::string& name, int w, int h) {
        auto texture = engine::Texture::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255),
                                                         "mem:" + name);
        engine::SpriteFrameCache::instance().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture),
                                                            name);
    }

    // Frames until the condition holds (network answers come in between), at most 5 s.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step(0.016);
            korin::HttpClient::instance().wait(1);
        }
        return true;
    }

    // The world point of the node's centre (its box around its anchor).
    static LegacyPoint centre_of(const KzNode& node) {
        const auto at = node.convert_to_world_space({0, 0}).value_or(LegacyPoint{});
        const auto size = node.get_content_size().value_or(LegacySize{0, 0});
        const auto anchor = node.get_anchor_point().value_or(LegacyPoint{0.5, 0.5});
        return {at.x + (0.5 - anchor.x) * size.width, at.y + (0.5 - anchor.y) * size.height};
    }
    void tap(const KzNode& node) {
        const LegacyPoint p = centre_of(node);
        driver.tap(p.x, p.y);
        note_screens();  // what the tap itself put up, before any answer of the frame takes it down
        driver.step(0.016);
    }

    std::shared_ptr<KzScene> scene() const {
        auto mng = kz_scene_mng();
        return mng ? mng->get_current_scene() : nullptr;
    }
    // Starts the login scene and waits until it shows the web service's server list.
    std::shared_ptr<KzSceneLogin> show_login_scene() {
        kz_scene_mng()->run_scene();
        auto login = std::dynamic_pointer_cast<KzSceneLogin>(scene());
        EXPECT_TRUE(login);
        if (login) {
            EXPECT_TRUE(until([&] { return login->server_buttons_.size() > 0; })) << "no server list";
        }
        return login;
    }

    // ---- the alerts on the top layer of the scene shown, oldest first ----
    std::vector<std::shared_ptr<KzAlert>> shown_alerts() const {
        std::vector<std::shared_ptr<KzAlert>> found;
        auto layers = kz_layer_mng();
        if (!layers || !layers->layer_top_) return found;
        for (const auto& [raw, child] : layers->layer_top_->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child); a && !a->is_removed()) found.push_back(a);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a->core_->getOrderOfArrival() < b->core_->getOrderOfArrival();
        });
        return found;
    }
    static std::string alert_text(const KzAlert& alert) {
        return alert.msg_label_ ? alert.msg_label_->get_string().value_or("") : "";
    }
    std::vector<std::string> alert_texts() const {
        std::vector<std::string> texts;
        for (const auto& a : shown_alerts()) texts.push_back(alert_text(*a));
        return texts;
    }
    std::shared_ptr<KzAlert> alert(const std::string& text) const {
        std::shared_ptr<KzAlert> last;
        for (const auto& a : shown_alerts())
            if (alert_text(*a) == text) last = a;
        return last;
    }
    bool has_alert(const std::string& text) const { return alert(text) != nullptr; }
    // Taps OK (or Cancel) on the newest alert of that text; the alert must then be gone.
    void press_ok(const std::string& text) { press(text, true); }
    void press_cancel(const std::string& text) { press(text, false); }
    void press(const std::string& text, bool ok) {
        auto shown = alert(text);
        if (!shown) {
            ADD_FAILURE() << "no alert " << text;
            return;
        }
        const auto& button = ok ? shown->ok_button_ : shown->cancel_button_;
        if (!button) {
            ADD_FAILURE() << "no " << (ok ? "OK" : "Cancel") << " on the alert " << text;
            return;
        }
        tap(*button);
        if (!shown->is_removed()) ADD_FAILURE() << "the alert " << text << " took no tap";
    }
    // Presses OK on every alert shown, newest first.
    void close_alerts() {
        auto all = shown_alerts();
        for (auto it = all.rbegin(); it != all.rend(); ++it) press_ok(alert_text(**it));
    }

    // ---- the floating messages and the wait overlay ----
    // The texts given to the notification layer since the last forget_messages, in order: those
    // that rose on screen, then those still queued.
    std::vector<std::string> messages() {
        note_screens();
        std::vector<std::string> all = risen_;
        if (auto& notify = g_notify_node())
            all.insert(all.end(), notify->all_msg_.begin(), notify->all_msg_.end());
        return {all.begin() + std::min(forgotten_, all.size()), all.end()};
    }
    void forget_messages() {
        note_screens();
        forgotten_ = risen_.size() + (g_notify_node() ? g_notify_node()->all_msg_.size() : 0);
    }
    bool waiting() const {
        auto layers = kz_layer_mng();
        return layers && layers->layer_top_ && layers->layer_top_->wait_layer_ &&
               !layers->layer_top_->wait_layer_->is_removed();
    }
    void note_screens() {
        if (auto& notify = g_notify_node()) {
            std::vector<std::shared_ptr<KzLabelTTF>> labels;
            for (const auto& [raw, child] : notify->children())
                if (auto label = std::dynamic_pointer_cast<KzLabelTTF>(child);
                    label && label->core_ && label->core_->getName() == "float_message")
                    labels.push_back(label);
            std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) {
                return a->core_->getOrderOfArrival() < b->core_->getOrderOfArrival();
            });
            for (const auto& label : labels)
                if (seen_.insert(label->core_->getOrderOfArrival()).second)
                    risen_.push_back(label->get_string().value_or(""));
        }
        if (waiting() != wait_up_) {
            wait_up_ = !wait_up_;
            wait_changes.push_back(wait_up_);
        }
    }
    static engine::UserDefault& store() { return engine::UserDefault::instance(); }

    // Writes the web service's server list.
    void set_server_list(const std::string& json) { std::ofstream(data_ / "server_list.json") << json; }
    // A server list naming the scripted game server.
    std::string list_of(
        const std::vector<std::tuple<std::string, std::string, std::string, std::string>>& rows) const {
        std::string out = "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& [id, name, type, open] = rows[i];
            if (i) out += ",";
            out += "{\"serverId\":\"" + id + "\",\"serverName\":\"" + name +
                   "\",\"host\":\"127.0.0.1\",\"port\":\"" + std::to_string(server.port()) +
                   "\",\"serverType\":\"" + type + "\",\"open_date\":" + open + "}";
        }
        return out + "]";
    }

    int64_t clock = 2000000000;
    engine::TestDriver driver;
    kztest::TempWritable writable_;
    std::filesystem::path data_;
    std::unique_ptr<tools::WebService> web_;
    tools::GameServer server;
    std::map<std::string, KzSession::Factory> filed_;
    // The wait overlay going up (true) and down (false), frame by frame.
    std::vector<bool> wait_changes;

private:
    std::shared_ptr<engine::CustomListener> watch_;
    std::vector<std::string> risen_;
    std::set<uint64_t> seen_;
    size_t forgotten_ = 0;
    bool wait_up_ = false;
};

}  // namespace login_test
