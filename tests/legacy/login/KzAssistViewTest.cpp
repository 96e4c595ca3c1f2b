// The assist panel and the settings window: the entries by unlock, the two sliders with their
// stored volumes and what they switch, and the switch-account road.
#include <gtest/gtest.h>

#include "platform/engine/base/Log.hpp"
#include "src/legacy/Assist/KzAssistConfig.hpp"
#include "src/legacy/Assist/KzAssistView.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Login/KzSceneLogin.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"
#include "src/legacy/Practice/KzPracticeController.hpp"
#include "src/legacy/Practice/KzPracticeView.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Scene/KzSceneGame.hpp"
#include "src/legacy/SysSetting/KzSettingView.hpp"
#include "src/legacy/SysSetting/KzVolumeSetting.hpp"
#include "tests/legacy/PlainTownLayers.hpp"
#include "tests/legacy/login/LoginSceneFixture.hpp"

namespace login_test {
namespace {

constexpr int TOWN = 101;  // its record names the music "audios/scene/town_psd.mp3"

class AssistTest : public LoginSceneFixture {
protected:
    void SetUp() override {
        LoginSceneFixture::SetUp();
        for (const auto& [name, size] :
             std::map<std::string, std::pair<int, int>>{{"frameui_setting_volume_center", {40, 16}},
                                                        {"frameui_setting_volume_nr_center", {40, 16}},
                                                        {"frameui_setting_volume_header", {24, 30}},
                                                        {"frameui_setting_switch", {80, 80}},
                                                        {"frameui_setting_announce", {80, 80}},
                                                        {"frameui_setting_shop", {80, 80}},
                                                        {"frameui_setting_xiulian", {80, 80}}})
            frame(name, size.first, size.second);
        auto factories = KzSession::factories();
        for (const char* name : {"KzPlayerMng", KzPushSettingController::MEMBER})
            factories[name] = filed_.at(name);
        KzSession::set_factories(factories);
        KzSession::make_members({"KzPlayerMng", KzPushSettingController::MEMBER});
        town_layers.emplace();
        KzAudioMng::init_module();
        KzAudioMng::set_background_music_volume(0.4);
        KzAudioMng::set_effects_volume(0.7);
    }
    void TearDown() override {
        platform().has_sdk = false;
        KzAudioMng::init_module();
        LoginSceneFixture::TearDown();
    }
    void own_level(int level) {
        auto own = std::make_shared<KzPlayerModel>();
        own->level_ = level;
        own->max_finish_main_task_id_ = 0;
        KzSession::get<KzPlayerMng>("KzPlayerMng")->set_player_owner_model(own);
    }
    // A town on screen, as the panel is opened from the town's HUD.
    void in_town() {
        kz_scene_mng()->replay_scene(SCENE_GAME_CITY, {}, STAGE_TYPE_NORMAL, TOWN);
        ASSERT_TRUE(until([&] { return !scene()->aoi_lock_; }));
    }
    std::optional<PlainTownLayers> town_layers;
    std::shared_ptr<KzAssistView> open_panel() {
        auto view = std::make_shared<KzAssistView>();
        view->show();
        driver.step(0.016);
        return view;
    }
    // Drags the slider's knob by dx points.
    void drag(KzVolumeSetting& slider, double dx) {
        const LegacyPoint at = slider.header_->convert_to_world_space({0, 0}).value();
        driver.touchBegan(at.x, at.y);
        driver.step(0.016);
        driver.touchMoved(at.x + dx / 2, at.y);
        driver.step(0.016);
        driver.touchMoved(at.x + dx, at.y);
        driver.step(0.016);
        driver.touchEnded(at.x + dx, at.y);
        driver.step(0.016);
    }
};

TEST_F(AssistTest, EntriesFollowTheUnlockLevelOnAGridOfFive) {
    in_town();
    for (int level : {19, 20}) {
        SCOPED_TRACE(level);
        own_level(level);
        auto view = open_panel();
        std::vector<std::string> shown;
        for (const auto& entry : KzAssistConfig::entries())
            if (view->buttons_.count(entry.name)) shown.push_back(entry.name);
        if (level == 19)
            EXPECT_EQ(shown, (std::vector<std::string>{"swich_button_", "annouce_button_", "shop_button_"}));
        else
            EXPECT_EQ(shown, (std::vector<std::string>{"swich_button_", "annouce_button_", "shop_button_",
                                                       "practice_button_"}));
        if (level == 20) {
            // Place 4 of the first row: 80 + 120 * 3 from the panel's left edge, 110 below its top.
            const LegacyPoint at = view->buttons_["practice_button_"]->get_point_position();
            EXPECT_DOUBLE_EQ(at.x, g_pos_center.x - KzAssistView::WIDTH / 2 + 80 + 360);
            EXPECT_DOUBLE_EQ(at.y, g_pos_center.y + KzAssistView::HEIGHT / 2 - 110);
        }
        view->close();
    }
}

// The practice entry opens the practice window; a tutorial flag on the panel is cleared and
// passed on as the practice window's guided first opening, and no flag passes nothing on.
TEST_F(AssistTest, ThePracticeEntryPassesTheTutorialFlagOnToThePracticeWindow) {
    in_town();
    own_level(24);
    auto factories = KzSession::factories();
    factories[KzPracticeController::MEMBER] = filed_.at(KzPracticeController::MEMBER);
    KzSession::set_factories(factories);
    KzSession::make_members({KzPracticeController::MEMBER});
    struct Case {
        nlohmann::json assist_flag, practice_flag_after, assist_flag_after;
    };
    for (const Case& c : {Case{1, 1, nullptr}, Case{"guide", 1, nullptr}, Case{nullptr, nullptr, nullptr},
                          Case{false, nullptr, false}}) {
        SCOPED_TRACE(c.assist_flag.dump());
        KzAssistView::NEW_GUIDE_FLAG = c.assist_flag;
        KzPracticeView::NEW_GUIDE_FLAG = nullptr;
        auto view = open_panel();
        ASSERT_TRUE(view->buttons_.count("practice_button_"));
        tap(*view->buttons_["practice_button_"]);
        auto practice = kz_practice_controller();
        ASSERT_TRUE(practice->practice_view_) << "the practice window opens";
        EXPECT_EQ(KzPracticeView::NEW_GUIDE_FLAG, c.practice_flag_after);
        EXPECT_EQ(KzAssistView::NEW_GUIDE_FLAG, c.assist_flag_after);
        practice->practice_view_->close();
        if (auto* panel = view.get(); !panel->is_removed()) panel->close();
    }
    KzAssistView::NEW_GUIDE_FLAG = nullptr;
    KzPracticeView::NEW_GUIDE_FLAG = nullptr;
}

TEST_F(AssistTest, OpeningStoresTheCurrentVolumesWhenNoneWereStored) {
    in_town();
    store().setStringForKey(KzAudioMng::BG_MUSIC_VOLUME_KEY, "");
    store().setStringForKey(KzAudioMng::EFFECT_VOLUME_KEY, "0.25");
    auto view = open_panel();
    EXPECT_EQ(store().getStringForKey(KzAudioMng::BG_MUSIC_VOLUME_KEY), "0.4");
    EXPECT_DOUBLE_EQ(view->music_slider_->get_volume(), 0.4);
    EXPECT_DOUBLE_EQ(view->effect_slider_->get_volume(), 0.25);  // a stored value wins
    EXPECT_DOUBLE_EQ(KzAudioMng::get_effects_volume(), 0.25);
}

TEST_F(AssistTest, TheMusicSliderClampsStopsAtZeroAndRestartsTheTownMusic) {
    in_town();
    ASSERT_EQ(KzAudioMng::bg_music_file(), "audios/scene/town_psd.mp3");
    auto view = open_panel();
    auto& music = *view->music_slider_;
    drag(music, 1000);  // far past the right end
    EXPECT_DOUBLE_EQ(music.get_volume(), 1);
    EXPECT_EQ(store().getStringForKey(KzAudioMng::BG_MUSIC_VOLUME_KEY), "1");
    drag(music, -1000);  // far past the left end
    EXPECT_DOUBLE_EQ(music.get_volume(), 0);
    EXPECT_EQ(store().getStringForKey(KzAudioMng::BG_MUSIC_VOLUME_KEY), "0");
    EXPECT_FALSE(KzAudioMng::get_isplay_bgmusic());
    EXPECT_EQ(KzAudioMng::bg_music_file(), "");
    drag(music, 175);  // half the bar
    EXPECT_NEAR(music.get_volume(), 0.5, 1e-9);
    EXPECT_TRUE(KzAudioMng::get_isplay_bgmusic());
    EXPECT_EQ(KzAudioMng::bg_music_file(), "audios/scene/town_psd.mp3");
    // A touch beside the knob is not a drag.
    const LegacyPoint at = music.header_->convert_to_world_space({0, 0}).value();
    driver.touchBegan(at.x, at.y + 40);
    driver.touchMoved(at.x + 100, at.y + 40);
    driver.touchEnded(at.x + 100, at.y + 40);
    driver.step(0.016);
    EXPECT_NEAR(music.get_volume(), 0.5, 1e-9);
}

TEST_F(AssistTest, TheEffectSliderSwitchesEffectsOffAtZeroOnly) {
    in_town();
    auto view = open_panel();
    drag(*view->effect_slider_, -1000);
    EXPECT_FALSE(KzAudioMng::get_isplay_audio());
    EXPECT_EQ(store().getStringForKey(KzAudioMng::EFFECT_VOLUME_KEY), "0");
    drag(*view->effect_slider_, 35);
    EXPECT_TRUE(KzAudioMng::get_isplay_audio());
    EXPECT_NEAR(KzAudioMng::get_effects_volume(), 0.1, 1e-9);
}

TEST_F(AssistTest, SwitchAccountEndsTheSessionOnTheLoginSceneOrAsksTheChannel) {
    in_town();
    own_level(30);
    KzSession::new_status();
    auto view = open_panel();
    tap(*view->buttons_["swich_button_"]);
    EXPECT_TRUE(view->is_removed());  // the panel closes first
    EXPECT_FALSE(KzSession::STATUS()->status_);
    EXPECT_TRUE(std::dynamic_pointer_cast<KzSceneLogin>(scene()));

    // With a channel SDK the channel logs out; its event ends the session later.
    in_town();
    KzSession::new_status();
    platform().has_sdk = true;
    engine::LogCapture log;
    switch_user();
    EXPECT_TRUE(KzSession::STATUS()->status_);
    EXPECT_TRUE(log.contains("[ChannelSdk] no channel on this platform: logout"));
}

TEST_F(AssistTest, TheSettingsWindowSwitchesAccountOnlyWithoutAChannel) {
    for (bool sdk : {true, false}) {
        SCOPED_TRACE(sdk);
        in_town();
        KzSession::new_status();
        platform().has_sdk = sdk;
        auto view = std::make_shared<KzSettingView>();
        view->show();
        tap(*view->swich_button_);
        EXPECT_EQ(KzSession::STATUS()->status_, sdk);
        EXPECT_EQ(std::dynamic_pointer_cast<KzSceneLogin>(scene()) != nullptr, !sdk);
    }
}

}  // namespace
}  // namespace login_test
