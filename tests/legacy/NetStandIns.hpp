#pragma once
// Stand-ins for the owners the connections call up to, the alert a failed connect opens and a
// port to fail on. A stand-in is installed while it lives (the owner installed before it comes
// back after); each of its calls goes to the matching function once a case fills it, and to
// the owner installed before it until then.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/core/Node.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerMng.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Scene/KzScene.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "tools/gameserver/GameServer.hpp"

namespace kztest {

struct LoginRoadStandIn final : KzLoginRoad {
    std::function<bool()> reconnect_flag;
    std::function<void()> on_auto_reconnect;
    std::function<void()> on_player_list;
    std::function<void()> on_reconnect;
    std::function<std::string()> account;

    LoginRoadStandIn() : before_(KzUpcall<KzLoginRoad>::install(this)) {}
    ~LoginRoadStandIn() override { KzUpcall<KzLoginRoad>::install(before_); }
    LoginRoadStandIn(const LoginRoadStandIn&) = delete;
    LoginRoadStandIn& operator=(const LoginRoadStandIn&) = delete;

    bool reconnecting() override {
        if (reconnect_flag) return reconnect_flag();
        return before_ && before_->reconnecting();
    }
    void auto_reconnect() override {
        if (on_auto_reconnect) return on_auto_reconnect();
        if (before_) before_->auto_reconnect();
    }
    void send_get_player_list() override {
        if (on_player_list) return on_player_list();
        if (before_) before_->send_get_player_list();
    }
    void send_reconnect() override {
        if (on_reconnect) return on_reconnect();
        if (before_) before_->send_reconnect();
    }
    std::string login_account() override {
        if (account) return account();
        return before_ ? before_->login_account() : std::string();
    }

private:
    KzLoginRoad* before_;
};

struct NetSceneStandIn final : KzNetScene {
    std::function<bool()> login_road;
    std::function<std::optional<int>()> type;
    std::function<std::function<void(bool)>()> enable;
    std::function<void(const std::optional<KzChannelAccount>& account)> on_replay_by_login;
    std::function<void()> on_return_game_scene;

    NetSceneStandIn() : before_(KzUpcall<KzNetScene>::install(this)) {}
    ~NetSceneStandIn() override { KzUpcall<KzNetScene>::install(before_); }
    NetSceneStandIn(const NetSceneStandIn&) = delete;
    NetSceneStandIn& operator=(const NetSceneStandIn&) = delete;

    bool is_login_or_role_scene() override {
        if (login_road) return login_road();
        return before_ && before_->is_login_or_role_scene();
    }
    std::optional<int> scene_type() override {
        if (type) return type();
        return before_ ? before_->scene_type() : std::nullopt;
    }
    std::function<void(bool)> login_enable() override {
        if (enable) return enable();
        return before_ ? before_->login_enable() : std::function<void(bool)>{};
    }
    void replay_by_login(const std::optional<KzChannelAccount>& account) override {
        if (on_replay_by_login) return on_replay_by_login(account);
        if (before_) before_->replay_by_login(account);
    }
    void return_game_scene() override {
        if (on_return_game_scene) return on_return_game_scene();
        if (before_) before_->return_game_scene();
    }

private:
    KzNetScene* before_;
};

// A top layer for the alerts: the session's layer manager (made when the session has none)
// puts its login layers on the scene on screen; when there is none, the session's scene
// manager (made when there is none) shows a plain scene first. A stand-in for the scene on
// screen stays in place over the manager's own.
inline void top_layer_for_alerts() {
    if (!kz_layer_mng()) KzSession::make_members({KzLayerMng::MEMBER});
    auto layers = kz_layer_mng();
    if (!layers->get_layer(SHOW_LAYER_TOP)) layers->add_layers_to_login();
    if (layers->get_layer(SHOW_LAYER_TOP)) return;
    if (!kz_scene_mng()) {
        KzNetScene* in_place = KzUpcall<KzNetScene>::get();
        KzSession::make_members({KzSceneMng::MEMBER});
        if (in_place) KzUpcall<KzNetScene>::install(in_place);
    }
    if (auto mng = kz_scene_mng(); !mng->get_current_scene())
        mng->current_sene_ = std::make_shared<KzScene>();
    layers->add_layers_to_login();
}

// A loopback port with nobody listening: a connect to it fails.
inline int unused_port() {
    tools::GameServer probe;
    const int port = probe.listen();
    probe.stop();
    return port;
}

// The newest alert on the session's top layer, or the newest with this message; nullptr
// when none is shown.
inline std::shared_ptr<KzAlert> shown_alert(const std::optional<std::string>& text = std::nullopt) {
    auto layers = kz_layer_mng();
    auto top = layers ? layers->get_layer(SHOW_LAYER_TOP) : nullptr;
    if (!top) return nullptr;
    std::shared_ptr<KzAlert> found;
    for (const auto& [raw, child] : top->children()) {
        auto alert = std::dynamic_pointer_cast<KzAlert>(child);
        if (!alert || (text && (!alert->msg_label_ || alert->msg_label_->get_string() != *text))) continue;
        if (!found || alert->core_->getOrderOfArrival() > found->core_->getOrderOfArrival()) found = alert;
    }
    return found;
}

}  // namespace kztest
