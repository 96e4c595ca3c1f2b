#pragma once
// What the two connections and their handler tables ask of the features above them, through
// KzUpcall (src/legacy/Core/KzUpcall.hpp): the login road's automatic reconnection and the
// scene on screen. Each is installed by its owner's module and looks the owner's session
// member up at each call; while nothing is installed the connections do without (no
// reconnection under way, no scene on screen).
#include <functional>
#include <optional>
#include <string>

// A channel account handed to the login scene.
struct KzChannelAccount {
    std::string uid;
    std::string username;
    std::string token;
};

// The login road as the connections see it. Installed by KzLoginController; every call asks
// the session's login controller and answers false / "" while there is none.
class KzLoginRoad {
public:
    virtual ~KzLoginRoad() = default;
    // True while the automatic reconnection is under way.
    virtual bool reconnecting() = 0;
    // One step of the automatic reconnection.
    virtual void auto_reconnect() = 0;
    // The role list request of a fresh link.
    virtual void send_get_player_list() = 0;
    // The resumption request of a link that came back within a reconnection.
    virtual void send_reconnect() = 0;
    // The account the login record holds.
    virtual std::string login_account() = 0;
};

// The scene on screen as the connections see it. Installed by KzSceneMng; every call asks the
// session's scene manager and does nothing (answers false / nothing) while there is none.
class KzNetScene {
public:
    virtual ~KzNetScene() = default;
    // True when the scene on screen is the login scene or the role scene.
    virtual bool is_login_or_role_scene() = 0;
    // The scene on screen's get_scene_type(); nothing when no scene is on screen.
    virtual std::optional<int> scene_type() = 0;
    // The login scene's set_login_enable while the login scene is on screen, else an empty
    // function.
    virtual std::function<void(bool)> login_enable() = 0;
    // Shows the login scene; with an account the login scene signs it in (a channel's account
    // switch), without one it waits for the player.
    virtual void replay_by_login(const std::optional<KzChannelAccount>& account) = 0;
    // Back to the last town left.
    virtual void return_game_scene() = 0;
};
