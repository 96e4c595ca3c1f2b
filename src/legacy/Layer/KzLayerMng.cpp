/*
 * Puts the game's layers on the current scene for the town, a battle or the login, and keeps them
 * by id for lookup and removal. Each add_layers method forgets the former set, makes the new
 * layers and records them, the id also giving the drawing order. The tips, wait and HUD calls then
 * go to whichever of these layers exist and otherwise do nothing. Messages take another way,
 * through the notify node, and need none of them.
 */
#include "src/legacy/Layer/KzLayerMng.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/Layer/KzLayerNotify.hpp"
#include "src/legacy/Layer/KzLayerTips.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
constexpr int kEditorZ = 9999;
constexpr int kEditorTag = 9999;

std::shared_ptr<KzNode> current_scene() {
    return KzSceneOnScreen::node();
}
}  // namespace

std::shared_ptr<KzLayerMng> kz_layer_mng() {
    // The result may be null; the three helpers below test it and then drop the request.
    return KzSession::get<KzLayerMng>(KzLayerMng::MEMBER);
}

void show_floating_message(const std::string& text) {
    if (auto layers = kz_layer_mng()) layers->show_message(text);
}

void show_wait_overlay() {
    if (auto layers = kz_layer_mng()) layers->set_wait();
}

void remove_wait_overlay() {
    if (auto layers = kz_layer_mng()) layers->remove_wait();
}

void KzLayerMng::record(KzNode& scene, int layer_id, const std::shared_ptr<KzNode>& layer, int z_base) {
    if (!layer) return;
    // The base lifts a whole set without changing its inner order: with a base of 1000, ids 3 and
    // 5 land at 1003 and 1005. A null layer was turned away above, so the map holds no null
    // entries.
    scene.add_child(layer, z_base + layer_id);
    layer_array_[layer_id] = layer;
}

void KzLayerMng::forget() {
    // Drops the pointers only; the nodes stay in their scene. drop_layers is the one that also
    // takes them off.
    layer_array_.clear();
    layer_map_.reset();
    gamepad_.reset();
    layer_ui_.reset();
    layer_tips_.reset();
    layer_top_.reset();
    layer_editor_.reset();
}

void KzLayerMng::add_layers_to_scene() {
    auto scene = current_scene();
    if (!scene) {
        trace("[ERR] [KzLayerMng] add_layers_to_scene without a current scene");
        // Leaves before forget(), so the earlier set stays recorded.
        return;
    }
    forget();
    // The map, gamepad, HUD and editor come from code reached through KzUpcall. Where get() gives
    // null, that layer is left out and get_layer answers null for its id.
    if (auto* town = KzUpcall<KzTownMapLayers>::get()) {
        layer_map_ = town->make_map_layer();
        record(*scene, SHOW_LAYER_MAP, layer_map_);
        gamepad_ = town->make_gamepad();
        record(*scene, SHOW_LAYER_GAMEPAD, gamepad_);
    }
    if (auto* hud = KzUpcall<KzTownHud>::get()) {
        layer_ui_ = hud->make_layer_ui();
        record(*scene, SHOW_LAYER_UI, layer_ui_);
    }
    layer_tips_ = std::make_shared<KzLayerTips>();
    record(*scene, SHOW_LAYER_TIPS, layer_tips_);
    layer_top_ = std::make_shared<KzLayerTop>();
    record(*scene, SHOW_LAYER_TOP, layer_top_);
    if (auto* editor = KzUpcall<KzEditorOverlay>::get()) {
        layer_editor_ = editor->make_editor_view();
        // Not recorded in layer_array_, so get_layer and delete_layer cannot find it; drop_layers
        // removes it separately.
        if (layer_editor_) scene->add_child(layer_editor_, kEditorZ, kEditorTag);
    }
    // Comes last, so that code it runs finds the complete set when it asks this manager.
    if (auto* notices = KzUpcall<KzParkedNotices>::get()) notices->show_notices();
}

void KzLayerMng::add_layers_to_newbattle() {
    auto scene = current_scene();
    if (!scene) {
        trace("[ERR] [KzLayerMng] add_layers_to_newbattle without a current scene");
        return;
    }
    // Also empties layer_ui_, so the experience and gs updates do nothing during a battle.
    forget();
    // Above the battle's stage, so that tips, alerts and the wait overlay show over the fight.
    layer_tips_ = std::make_shared<KzLayerTips>();
    record(*scene, SHOW_LAYER_TIPS, layer_tips_, BATTLE_LAYER_Z);
    layer_top_ = std::make_shared<KzLayerTop>();
    record(*scene, SHOW_LAYER_TOP, layer_top_, BATTLE_LAYER_Z);
}

void KzLayerMng::add_layers_to_login() {
    auto scene = current_scene();
    if (!scene) {
        trace("[ERR] [KzLayerMng] add_layers_to_login without a current scene");
        return;
    }
    forget();
    // No tips layer here: the wait overlay works at the login, while the tips calls do nothing.
    layer_top_ = std::make_shared<KzLayerTop>();
    record(*scene, SHOW_LAYER_TOP, layer_top_);
}

std::shared_ptr<KzNode> KzLayerMng::get_layer(int layer_id) const {
    auto it = layer_array_.find(layer_id);
    return it == layer_array_.end() ? nullptr : it->second;
}

void KzLayerMng::delete_layer(int layer_id) {
    auto it = layer_array_.find(layer_id);
    if (it == layer_array_.end()) return;
    // This copy keeps the layer alive through the erase and resets below, up to its removal from
    // the parent.
    auto layer = it->second;
    layer_array_.erase(it);
    if (layer.get() == layer_top_.get()) {
        // The top layer is cleared while the manager still holds it, as in drop_layers.
        layer_top_->clear_toplayer();
        layer_top_.reset();
    }
    if (layer.get() == layer_tips_.get()) layer_tips_.reset();
    if (layer == layer_map_) layer_map_.reset();
    if (layer == gamepad_) gamepad_.reset();
    if (layer == layer_ui_) layer_ui_.reset();
    // Done last, so code run by the removal no longer finds the layer under its id.
    layer->remove_from_parent();
}

void KzLayerMng::add_tips(const std::shared_ptr<KzNode>& tips) {
    if (layer_tips_) layer_tips_->add_tips(tips);
}
void KzLayerMng::remove_tips() {
    if (layer_tips_) layer_tips_->remove_tips();
}
void KzLayerMng::add_tips_2(const std::shared_ptr<KzNode>& tips) {
    if (layer_tips_) layer_tips_->add_tips2(tips);
}
void KzLayerMng::remove_tips_2() {
    if (layer_tips_) layer_tips_->remove_tips_2();
}

void KzLayerMng::show_message(const std::string& text) {
    if (auto notify = g_notify_node()) notify->show_message(text);
}

void KzLayerMng::set_wait(std::function<void()> timeout_callback) {
    if (layer_top_) layer_top_->set_wait(std::move(timeout_callback));
}

void KzLayerMng::remove_wait() {
    if (layer_top_) layer_top_->remove_wait();
}

void KzLayerMng::update_exp_progress() {
    auto* hud = KzUpcall<KzTownHud>::get();
    // Needs both the layer and the HUD code behind it: the layer is only handed over, and the
    // drawing is done there.
    if (layer_ui_ && hud) hud->update_exp_progress(*layer_ui_);
}

void KzLayerMng::update_ui_gs_value(double value) {
    auto* hud = KzUpcall<KzTownHud>::get();
    if (layer_ui_ && hud) hud->set_gs_text(*layer_ui_, kz_number_text(value));
}

void KzLayerMng::drop_layers() {
    // Before forget(), which would lose the pointer needed for this call.
    if (layer_top_) layer_top_->clear_toplayer();
    // Copy: removing a layer may run code that asks the manager again.
    auto layers = layer_array_;
    auto editor = layer_editor_;
    // Emptied before the removals, so such a call finds no layers, and one that records new ones
    // does not disturb the loop over the copy.
    forget();
    for (auto& [id, layer] : layers) layer->remove_from_parent();
    if (editor) editor->remove_from_parent();
}

namespace {
// The session makes this member by its class name.
struct FileMember {
    FileMember() {
        // Runs while static objects are set up. The string is the key the method is registered
        // under, so renaming the C++ method must leave it as it is.
        KzSession::file_member<KzLayerMng>(KzLayerMng::MEMBER, KzPacketMethodTable<KzLayerMng>().on(
                                                                   "remove_wait", &KzLayerMng::remove_wait));
    }
} file_member;
}  // namespace

static KzModuleRegistrar registrar("legacy.Layer.KzLayerMng", [] { return std::any{}; });
