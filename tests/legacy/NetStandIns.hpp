#pragma once
// Stand-ins for the owners the connections call up to, the alert a failed connect opens and a
// port to fail on. A stand-in is installed while it lives (the owner installed before it comes
// back after); each of its calls goes to the matching function, which does nothing (answers
// false / nothing) until a case fills it.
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

    bool reconnecting() override { return reconnect_flag && reconnect_flag(); }
    void auto_reconnect() override {
        if (on_auto_reconnect) on_auto_reconnect();
    }
    void send_get_player_list() override {
        if (on_player_list) on_player_list();
    }
    void send_reconnect() override {
        if (on_reconnect) on_reconnect();
    }
    std::string login_account() override { return account ? account() : std::string(); }

private:
    KzUpcall<KzLoginRoad>::Scoped installed_{this};
};

struct NetSceneStandIn final : KzNetScene {
    std::function<bool()> login_road;
    std::function<std::optional<int>()> type;
    std::function<std::function<void(bool)>()> enable;
    std::function<void(const std::optional<KzChannelAccount>& account)> on_replay_by_login;
    std::function<void()> on_return_game_scene;

    bool is_login_or_role_scene() override { return login_road && login_road(); }
    std::optional<int> scene_type() override { return type ? type() : std::nullopt; }
    std::function<void(bool)> login_enable() override {
        return enable ? enable() : std::function<void(bool)>{};
    }
    void replay_by_login(const std::optional<KzChannelAccount>& account) override {
        if (on_replay_by_login) on_replay_by_login(account);
    }
    void return_game_scene() override {
        if (on_return_game_scene) on_return_game_scene();
    }

private:
    KzUpcall<KzNetScene>::Scoped installed_{this};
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
