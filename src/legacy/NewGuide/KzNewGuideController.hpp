#pragma once
// The tutorial: makes feature unlocks visible and holds the two tutorial locks.
//
// An unlock shows the new-feature pop-up, flies the feature's icon into its HUD bar, adds the
// button there and then either forces the next touch onto it with a guide layer (guideType 1)
// or marks it with a blinking note (guideType 2). An unlock that happens outside a town waits
// in the open cache and plays when the next town HUD is built; notes follow the player from
// town to town until their key's note is removed or the login ends.
//
// The UI lock is one flag, not a count: every feature window, the network-wait overlay, the
// pop-up and the guide layer set it, and closing any of them clears it. The force-guide lock
// is held by an NPC dialogue; setting it removes a shown guide layer.
//
// A per-login member of the session.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Hud/KzUIConfig.hpp"
#include "src/legacy/LegacyRecords.hpp"

class KzButton;
class KzGuideLayer;
class KzLayerUI;
class KzNode;
class KzNoteLayer;
class KzSysOpenView;
class KzUISystemBar;
class UILayer;
struct KzSystemOpenRow;

class KzNewGuideController : public std::enable_shared_from_this<KzNewGuideController> {
public:
    static constexpr const char* MEMBER = "KzNewGuideController";

    // The button of a feature key: its row, the row's table and the HUD bar showing it.
    struct UIButton {
        const KzUIButtonRow* row = nullptr;
        const KzUIButtonTable* table = nullptr;
        KzUISystemBar* bar = nullptr;
    };

    // ---- locks ----
    void lock_ui() { ui_guide_lock_ = true; }
    void unlock_ui() { ui_guide_lock_ = false; }
    bool get_uilock() const { return ui_guide_lock_; }
    void lock_force_guide();
    void unlock_force_guide() { force_guide_lock_ = false; }
    bool get_force_guide() const { return force_guide_lock_; }
    // True while a new-feature pop-up or a guide layer is shown.
    bool is_force_guide() const;

    // ---- unlock triggers ----
    // Rows "level" whose value equals the own level: opened in a town, cached elsewhere.
    void levelup_and_opensys();
    // Rows "questaccept" of that quest; in a town the first is opened and the answer is true.
    std::optional<bool> questaccept_and_opensys(int quest_id);
    // Rows "quest" whose value equals the highest finished main quest id.
    void questcomplete_and_opensys();
    // For a new role whose "skill" row is unmarked: marks it and opens "skill" on the HUD.
    void new_create_open_skill();

    // ---- the HUD ----
    // At the end of a town HUD's construction: every waiting key is opened, then the recorded
    // notes are rebuilt on the new HUD.
    void open_cache_sys(KzLayerUI& uilayer);
    bool is_open_cache(const std::string& key) const { return open_cache_.count(key) != 0; }
    // The unlock sequence of one key on the HUD (none: the parent case only).
    void open_system(KzLayerUI* uilayer, const std::string& key);
    std::optional<UIButton> find_ui_button(KzLayerUI& uilayer, const std::string& key) const;

    // ---- guide and note layers (screen points) ----
    void create_guide_layer(const LegacyPoint& pos);
    void close_guide_layer();
    void update_guide_layer(const LegacyPoint& pos);
    void create_note_layer(const std::string& key, const LegacyPoint& pos);
    void remove_note_layer(const std::string& key);

    // ---- battle guides ----
    // The first battle's guide on the gamepad layer: ring and hand on the wheel's pad while the
    // attack and skill buttons are off; the first wheel touch turns the attack button on and
    // moves the hand there; its first press turns the skill buttons on and ends the guide,
    // which calls `callback`.
    void create_gamepad_guide(std::function<void()> callback, const std::shared_ptr<UILayer>& gamepad);
    // The skill guide of the first stages (main quests 0 to 3 finished): the hand on skill 1 to
    // 4 in stages 10101 to 10104, until that button's first press; on another stage the hand
    // waits for the battle's end without a target.
    void create_skill_guide(const std::shared_ptr<UILayer>& gamepad);
    // Removes a shown pad guide and calls the stored completion callback (which stays stored).
    void remove_gamepad_guide();
    void set_pad_guide(std::shared_ptr<KzNode> guide, std::function<void()> callback);

    // ---- windows primed by an unlock ----
    // Files a window class's NEW_GUIDE_FLAG under the class name that guideView rows use.
    static void file_guide_view(const std::string& class_name, nlohmann::json* flag);
    static nlohmann::json* guide_view_flag(const std::string& class_name);

    void release();
    void destroy();

    // The tutorial's slots: the toolkit's UI lock, and the scene controller's level-up and
    // new-role unlocks.
    static void install_services();

    std::set<std::string> open_cache_;
    std::map<std::string, std::shared_ptr<KzNoteLayer>> note_layer_array_;
    bool ui_guide_lock_ = false;
    bool force_guide_lock_ = false;
    std::shared_ptr<KzSysOpenView> sysopenview_;
    std::shared_ptr<KzGuideLayer> guidelayer_;
    std::shared_ptr<KzNode> pad_guide_;
    std::function<void()> pad_guide_callback_;
    std::weak_ptr<UILayer> pad_guide_gamepad_;

private:
    // Opens the key on the town's HUD, or caches it when no town is on screen.
    void open_or_cache(const std::string& key);
    void apply_guide_view(const KzSystemOpenRow& row, const char* which);
    // Replaces the button's tap function by one that first closes the guide layer.
    void wrap_button(const std::shared_ptr<KzButton>& button);
    // The pop-up closed: the icon flies from the screen centre into the bar.
    void fly_to_bar(std::weak_ptr<KzLayerUI> uilayer, const KzUIButtonRow& row, KzUISystemBar& bar);
    void landed(std::weak_ptr<KzLayerUI> uilayer, const KzUIButtonRow& row, const std::string& key);
    void pad_guide_handle();
    void normal_attack_guide_handle();
    // The first press of the guided skill button (1 to 4).
    void skill_guide_handle(int skill);

    KzHandler pad_guide_listener_;
    KzHandler normal_attack_listener_;
    KzHandler skill_guide_listener_;
};

// KzSession.KzNewGuideController; nullptr while the session has none.
std::shared_ptr<KzNewGuideController> kz_new_guide();
// Whether a town is on screen (the current scene's type is SCENE_TYPE_NORMAL).
bool kz_in_town();
