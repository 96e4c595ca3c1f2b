#pragma once
// The session member that gives every scene its stack of screen layers and is the one way
// the game reaches them: layers by id, tip windows, floating messages and the
// network-wait overlay. The layer ids are the SHOW_LAYER_ constants, which are also the
// z-orders at which the layers join the scene.
//
// A scene change calls release and a logout destroy: both take the recorded layers off
// their scene, cancel the wait time-out and forget every layer, so between them and the
// next building operation every layer operation does nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>

class KzNode;
class KzLayerTips;
class KzLayerTop;

// What a town's layer stack asks of the features above the toolkit (KzUpcall).
// The UI editor's bar on a new town scene. Installed by KzUIEditor while the session's
// editor store is switched on.
class KzEditorOverlay {
public:
    virtual ~KzEditorOverlay() = default;
    // nullptr when the session's store is not switched on.
    virtual std::shared_ptr<KzNode> make_editor_view() = 0;
};
// The town map and its joystick, which every new town gets, and the map's players hidden
// under a feature window. Installed by KzLayerMap::install_services.
class KzTownMapLayers {
public:
    virtual ~KzTownMapLayers() = default;
    virtual std::shared_ptr<KzNode> make_map_layer() = 0;
    virtual std::shared_ptr<KzNode> make_gamepad() = 0;
    virtual void set_players_visible(KzNode& map_layer, bool visible) = 0;
};
// The town HUD, which every new town gets, with the read-outs the layer manager refreshes.
// Installed by KzLayerUI::install_services.
class KzTownHud {
public:
    virtual ~KzTownHud() = default;
    virtual std::shared_ptr<KzNode> make_layer_ui() = 0;
    virtual void update_exp_progress(KzNode& layer_ui) = 0;
    // Writes the text into the HUD's combat-power label.
    virtual void set_gs_text(KzNode& layer_ui, const std::string& text) = 0;
};
// The icons of the parked messages over a new town. Installed by KzDelayMsgController.
class KzParkedNotices {
public:
    virtual ~KzParkedNotices() = default;
    virtual void show_notices() = 0;
};
// The tutorial's hold on the interface while a feature window or the wait overlay is up.
// Installed by KzNewGuideController::install_services.
class KzUiLock {
public:
    virtual ~KzUiLock() = default;
    virtual void lock_ui() = 0;
    virtual void unlock_ui() = 0;
};
// The login road's automatic reconnection after the wait overlay's time-out. Installed by
// KzLoginController.
class KzLinkRecovery {
public:
    virtual ~KzLinkRecovery() = default;
    virtual void auto_reconnect() = 0;
};

// The battle scene's stage stands at z 400 (KzBattleField::STAGE_Z_ORDER); a battle's layers
// stand above it.
inline constexpr int BATTLE_LAYER_Z = 400;

class KzLayerMng {
public:
    static constexpr const char* MEMBER = "KzLayerMng";

    // Town scenes: map, joystick, HUD, tip and top layers, then the editor overlay and the
    // parked-message icons. Battle scenes: tip and top layers. Login and role scenes: the
    // top layer. Each layer is recorded as soon as it is added.
    void add_layers_to_scene();
    void add_layers_to_newbattle();
    void add_layers_to_login();

    // Nothing for an id the current scene kind lacks.
    std::shared_ptr<KzNode> get_layer(int layer_id) const;
    void delete_layer(int layer_id);

    void add_tips(const std::shared_ptr<KzNode>& tips);
    void remove_tips();
    void add_tips_2(const std::shared_ptr<KzNode>& tips);
    void remove_tips_2();

    // To the notification layer; nothing while none exists.
    void show_message(const std::string& text = "");
    // Nothing without a top layer.
    void set_wait(std::function<void()> timeout_callback = {});
    void remove_wait();

    void update_exp_progress();
    void update_ui_gs_value(double value);

    void release() { drop_layers(); }
    void destroy() { drop_layers(); }

    std::map<int, std::shared_ptr<KzNode>> layer_array_;
    std::shared_ptr<KzNode> layer_map_;
    std::shared_ptr<KzNode> gamepad_;
    std::shared_ptr<KzNode> layer_ui_;
    std::shared_ptr<KzLayerTips> layer_tips_;
    std::shared_ptr<KzLayerTop> layer_top_;
    std::shared_ptr<KzNode> layer_editor_;

private:
    // Adds the layer to the scene at the id's z-order and records it.
    // The layer on the scene at z z_base + layer_id, kept under its id.
    void record(KzNode& scene, int layer_id, const std::shared_ptr<KzNode>& layer, int z_base = 0);
    void forget();
    void drop_layers();
};

// KzSession.KzLayerMng; nullptr while the session has none.
std::shared_ptr<KzLayerMng> kz_layer_mng();
// A floating message on the notification layer, and the wait overlay (set_wait, remove_wait)
// of the session's layer manager; each does nothing while the session has no KzLayerMng.
void show_floating_message(const std::string& text);
void show_wait_overlay();
void remove_wait_overlay();
