#pragma once
// The login and role screens in-process: the game layer's boot members that the road needs
// (scene manager, layer manager, login controller, patch controller), the compatibility
// layer with a stand-in boot module, the web service and a scripted game server on loopback,
// a wall clock the test sets, the pictures the screens tap filed in memory with sizes of their
// own, and the alerts and floating messages recorded. Taps go through the engine's touch
// dispatch at the widget's world position.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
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
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginController.hpp"
#include "src/legacy/Login/KzLoginScreens.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzNetHooks.hpp"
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

struct Alert {
    std::string text;
    std::function<void()> ok, cancel;
};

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
        KzNetHooks::instance().reset();
        KzLoginScreens::instance().reset();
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
        auto& screens = KzLoginScreens::instance();
        screens.show_message = [this](const std::string& t) { messages.push_back(t); };
        screens.alert = [this](const std::string& t, int, std::function<void()> ok,
                               std::function<void()> cancel, const std::string&, const std::string&) {
            alerts.push_back({t, std::move(ok), std::move(cancel)});
        };
        KzNetHooks::instance().alert_ok_cancel = [this](const std::string& t, const std::string&,
                                                        std::function<void()> ok,
                                                        std::function<void()> cancel) {
            alerts.push_back({t, std::move(ok), std::move(cancel)});
        };
        KzSession::make_members({KzLoginController::MEMBER, KzSceneMng::MEMBER, KzLayerMng::MEMBER,
                                 KzDownResourceController::MEMBER});
        ASSERT_TRUE(kz_login_controller());
        ASSERT_GT(server.listen(), 0);
        server.startThread();
    }

    void TearDown() override {
        server.stop();
        // No member or timer may start another request while the last ones finish.
        KzSession::clear();
        KzTimerMng::clear_all_timer();
        kztest::pumpUntil([] { return !korin::HttpBridge::instance().isBusy(); });
        if (web_) web_->stop();
        KzSession::set_factories(filed_);
        KzTimerMng::clear_all_timer();
        KzNetHooks::instance().reset();
        KzLoginScreens::instance().reset();
        KzSession::set_clock({});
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
        driver.step(0.016);
    }

    std::shared_ptr<KzScene> scene() const {
        auto mng = kz_scene_mng();
        return mng ? mng->get_current_scene() : nullptr;
    }
    bool has_alert(const std::string& text) const {
        for (const auto& a : alerts)
            if (a.text == text) return true;
        return false;
    }
    // Presses OK on the last alert of that text.
    void press_ok(const std::string& text) {
        for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
            if (it->text == text && it->ok) {
                auto ok = it->ok;
                ok();
                return;
            }
        ADD_FAILURE() << "no alert " << text;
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
    std::vector<Alert> alerts;
    std::vector<std::string> messages;
};

}  // namespace login_test
