/*
 * Builds the assist panel in its constructor: close button, a grid of the unlocked shortcuts, the
 * push settings, two volume sliders and a line with the community group. Shortcuts come from
 * KzAssistConfig, filtered by the player's level and finished main quest, and each closes the
 * panel before its function runs. The sliders start from stored fractions and report to static
 * functions, which set the volume, store it and keep the play flags of KzAudioMng in step.
 */
#include "src/legacy/Assist/KzAssistView.hpp"

#include <charconv>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/native/Settings.hpp"
#include "src/legacy/Assist/KzAssistConfig.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/Common/KzRunGlobals.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Login/KzLoginFrames.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/Misc/KzUtil.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Push/KzToggleButton.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/SysSetting/KzVolumeSetting.hpp"

// Shared by all panels and null at the start; open_practice reads and clears it, even after the
// panel has closed.
nlohmann::json KzAssistView::NEW_GUIDE_FLAG;

namespace {

// Reads and writes both go through here, so they reach the same store whether or not KzUserDefault
// is set.
engine::UserDefault& store() {
    return KzUserDefault ? *KzUserDefault : engine::UserDefault::instance();
}

// A stored fraction; nothing for an empty or unreadable text.
std::optional<double> stored_fraction(const char* key) {
    const std::string text = store().getStringForKey(key);
    if (text.empty()) return std::nullopt;
    double value = 0;
    // from_chars ignores the locale, skips no leading space and reports errors without throwing.
    // The pointer test rejects leftovers: "0.5" gives 0.5, while "0.5a" and " 0.5" give nothing.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

void store_fraction(const char* key, double fraction) {
    store().setStringForKey(key, kz_number_text(fraction));
    store().flush();
}

}  // namespace

KzAssistView::KzAssistView() {
    name_ = "KzAssistView";
    config_view();
}

// The volume is set and stored before the branches, so a mute is remembered too. Zero or less
// stops the music and clears the play flag. Above zero, music starts only if the flag was off:
// moving from 0.4 to 0.6 just changes the volume, moving from 0 to 0.4 starts the current scene's
// music.
void KzAssistView::apply_music_volume(double v) {
    KzAudioMng::set_background_music_volume(v);
    store_fraction(KzAudioMng::BG_MUSIC_VOLUME_KEY, v);
    if (v <= 0) {
        KzAudioMng::stop_background_music();
        KzAudioMng::set_isplay_bgmusic(false);
        return;
    }
    if (KzAudioMng::get_isplay_bgmusic()) return;
    // Set before the scene is looked up, so music counts as switched on even when there is no
    // scene or the scene names no music.
    KzAudioMng::set_isplay_bgmusic(true);
    const int scene_id = kz_current_scene_id();
    if (!scene_id) return;
    try {
        if (const auto& music = prop_scenes().get(scene_id).music) KzAudioMng::play_background_music(*music);
    } catch (const KzDataError&) {
        // A scene without a record names no music.
    }
}

// Differs from the music slider in that nothing is stopped or started here; the flag alone
// changes, and it is switched on only if it was off.
void KzAssistView::apply_effect_volume(double v) {
    KzAudioMng::set_effects_volume(v);
    store_fraction(KzAudioMng::EFFECT_VOLUME_KEY, v);
    if (v <= 0)
        KzAudioMng::set_isplay_audio(false);
    else if (!KzAudioMng::get_isplay_audio())
        KzAudioMng::set_isplay_audio(true);
}

void KzAssistView::config_view() {
    width_ = WIDTH * g_res;
    height_ = HEIGHT * g_res;
    register_touch_func([](double, double) { return true; });
    batch_node_ =
        std::make_shared<KzLayer>("texture", std::string(RESOURCE_PATH) + "frameui/frameui.png", 30);
    add_child(batch_node_);
    const LegacyPoint C = g_pos_center;
    auto bg = KzUtil::create_bg1(width_, height_);
    bg->set_anchor_point(0.5, 0.5);
    bg->set_position(C.x, C.y);
    batch_node_->add_child(bg);
    auto inner = KzUtil::create_bg2(width_ - 50 * g_res, height_ - 50 * g_res);
    inner->set_anchor_point(0.5, 0.5);
    inner->set_position(C.x, C.y - 10);
    batch_node_->add_child(inner);

    const auto alive = life_token();
    auto close = std::make_shared<KzCloseButton>(
        "plist", "frameui_close",
        [this, alive] {
            // The handler holds a raw this, so the life token is tested before the panel is
            // touched.
            if (!alive.expired()) this->close();
        },
        TOUCH_LAYER_VIEW - 1);
    close->set_anchor_point(1, 1);
    close->set_position(C.x + width_ / 2 - 10, C.y + height_ / 2 - 10);
    if (close->core_) close->core_->setName("assist_close_button_");
    close_button_ = close;
    add_child(close_button_, 10);

    // Without a player, or with values not yet known, both stay 0, and entries that ask for level
    // 1 are then hidden.
    int64_t level = 0, finished = 0;
    if (auto players = KzSession::get<KzPlayerMng>("KzPlayerMng")) {
        if (const auto& own = players->get_player_owner_model()) {
            level = own->get_level().value_or(0);
            finished = own->max_finish_main_task_id_.value_or(0);
        }
    }
    const LegacyPoint left_top{C.x - width_ / 2, C.y + height_ / 2};
    int shown = 0;
    for (const auto& entry : KzAssistConfig::entries()) {
        if (!entry.is_open(level, finished)) continue;
        // shown counts only the entries that are open, so a locked one leaves no hole in the grid.
        // The first lies 80 right of and 110 below the panel's left top corner, the second column
        // starts at 200, and entry COLUMNS + 1 begins row 2 at 220 below.
        const int column = shown % COLUMNS + 1;
        const int row = shown / COLUMNS + 1;
        ++shown;
        const LegacyPoint at{left_top.x + 80 + 120 * (column - 1), left_top.y - 110 - 110 * (row - 1)};
        auto back = std::make_shared<KzSprite>();
        back->set_sprite_from_frame_name(KzLoginFrames::SETTING_BG);
        back->set_position(at.x, at.y);
        add_child(back, 1);
        // A copy of the function pointer, because the entry belongs to a temporary list that is
        // gone after the loop, long before a tap.
        auto func = entry.func;
        auto button = std::make_shared<KzButton>(
            "plist", entry.res,
            [this, alive, func] {
                if (alive.expired()) return;
                // The panel closes first, so the target opens with the panel already closed.
                this->close();
                if (func) func();
            },
            TOUCH_LAYER_VIEW - 1);
        button->set_position(at.x, at.y);
        if (button->core_) button->core_->setName(entry.name);
        add_child(button, 2);
        // The same name keys the map and names the button's node, so entry names must be unique or
        // a later button replaces an earlier one here.
        buttons_[entry.name] = button;
        auto desc = std::make_shared<KzLabelTTF>(entry.desc, "Arial", 20);
        desc->set_color(KzColor::create(KzColor::NORMAL));
        desc->set_position(at.x, at.y - 50);
        add_child(desc, 3);
    }

    // Middle of the lower edge; the settings below are stacked upwards from it at 245, 180, 120
    // and 60.
    const LegacyPoint bottom{C.x, C.y - height_ / 2};
    if (auto push = KzSession::get<KzPushSettingController>(KzPushSettingController::MEMBER)) {
        // Optional twice over: the session may have no push controller, and the controller may
        // give no view. The rest of the panel keeps its place either way.
        push_view_ = push->create_view();
        if (push_view_) {
            push_view_->set_position(bottom.x - 205, bottom.y + 245);
            add_child(push_view_, 3);
        }
    }

    music_slider_ = std::make_shared<KzVolumeSetting>(350, "背景音乐: ");
    music_slider_->set_position(bottom.x - 150, bottom.y + 180);
    add_child(music_slider_, 3);
    music_slider_->register_func(apply_music_volume);
    // A stored fraction wins over the current volume. A stored 0 is a value like any other, so
    // muted music keeps its slider at 0; only empty or unreadable text falls back.
    music_slider_->update_volume(
        stored_fraction(KzAudioMng::BG_MUSIC_VOLUME_KEY).value_or(KzAudioMng::get_background_music_volume()));

    effect_slider_ = std::make_shared<KzVolumeSetting>(350, "音效: ");
    effect_slider_->set_position(bottom.x - 150, bottom.y + 120);
    add_child(effect_slider_, 3);
    effect_slider_->register_func(apply_effect_volume);
    effect_slider_->update_volume(
        stored_fraction(KzAudioMng::EFFECT_VOLUME_KEY).value_or(KzAudioMng::get_effects_volume()));

    auto group = std::make_shared<KzLabelTTF>("官方QQ群:", "Arial", 23);
    group->set_color(KzColor::create(KzColor::NORMAL));
    // The caption ends at the panel's middle and the number starts 20 to the right of it, so
    // neither text's length moves the other.
    group->set_anchor_point(1, 0.5);
    group->set_position(bottom.x, bottom.y + 60);
    add_child(group, 3);
    auto number = std::make_shared<KzLabelTTF>(
        korin::Settings::instance().get(KzLoginFrames::COMMUNITY_GROUP), "Arial", 23);
    number->set_color(KzColor::create(KzColor::VALUE));
    number->set_anchor_point(0, 0.5);
    number->set_position(bottom.x + 20, bottom.y + 60);
    add_child(number, 3);
}

void open_assetview() {
    // No reference is kept here, so the panel lives only as long as what show() attaches it to
    // holds it.
    std::make_shared<KzAssistView>()->show();
}

static KzModuleRegistrar registrar("legacy.Assist.KzAssistView", [] { return std::any{}; });
