/*
 * Checks the audio module by the calls it makes on an engine that is forced silent and keeps a
 * text record of them. Volumes come from a key-value store at start, and two switches, one for
 * music and one for effects, decide at each call whether anything reaches the engine. The module
 * also remembers the current music file and the effects it has used, which governs stopping,
 * preloading and unloading. Cases often clear the call record midway, so that a comparison covers
 * only the calls made after that point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh module, a silent engine and an empty store in a private file for every case.
struct AudioFixture : ::testing::Test {
    fs::path store_file;
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    engine::UserDefault& store = engine::UserDefault::instance();

    // The store is loaded from the private file before it is cleared, so the clearing applies to
    // that file's contents. The call record is emptied last, because stopping the music and
    // setting the volumes here would otherwise show up in the cases' lists.
    void SetUp() override {
        store_file = fs::temp_directory_path() /
                     ("kz_audio_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
        fs::remove(store_file);
        store.load(store_file.string());
        store.clear();
        audio.setForceSilent(true);
        audio.stopBackgroundMusic(true);
        audio.setBackgroundMusicVolume(1);
        audio.setEffectsVolume(1);
        KzAudioMng::init_module();
        audio.clearCalls();
    }
    void TearDown() override {
        store.clear();
        fs::remove(store_file);
    }
    const std::vector<std::string>& calls() const { return audio.calls(); }
};

TEST_F(AudioFixture, FirstStartWritesOnlyTheEffectsVolume) {
    KzAudioMng::audio_init();
    EXPECT_TRUE(KzAudioMng::get_isplay_bgmusic());
    EXPECT_TRUE(KzAudioMng::get_isplay_audio());
    EXPECT_DOUBLE_EQ(KzAudioMng::get_background_music_volume(), 1);
    EXPECT_DOUBLE_EQ(KzAudioMng::get_effects_volume(), 1);
    EXPECT_EQ(store.getStringForKey("effectvolue_record"), "1");
    // Music has no stored value after a first start although its volume reads 1, so code that
    // reads the store must cope with this key being absent.
    EXPECT_FALSE(store.hasKey("bgmusicvolue_record"));
    // Written through to disk.
    engine::UserDefault::instance().load(store_file.string());
    // The store has just been read again from its file, so this value comes from disk and not from
    // memory.
    EXPECT_EQ(store.getStringForKey("effectvolue_record"), "1");
}

TEST_F(AudioFixture, StoredVolumesSetTheEngineAndZeroSwitchesOff) {
    struct Case {
        const char* music;
        const char* effects;
        double music_volume;
        double effects_volume;
        bool music_on;
        bool effects_on;
    };
    // Zero and below switch a channel off, anything above leaves it on, and text that is not a
    // number falls back to volume 1 and on.
    const std::vector<Case> cases = {
        {"0.5", "0.25", 0.5, 0.25, true, true}, {"0", "0.3", 0, 0.3, false, true},
        {"0.7", "0", 0.7, 0, true, false},      {"-1", "0", -1, 0, false, false},
        {"loud", "x", 1, 1, true, true},  // unreadable texts count as empty
    };
    for (const auto& c : cases) {
        // Returns the switches to their starting state; otherwise a row that turned the music off
        // could affect the next one.
        KzAudioMng::init_module();
        store.setStringForKey("bgmusicvolue_record", c.music);
        store.setStringForKey("effectvolue_record", c.effects);
        KzAudioMng::audio_init();
        EXPECT_EQ(KzAudioMng::get_isplay_bgmusic(), c.music_on) << c.music;
        EXPECT_EQ(KzAudioMng::get_isplay_audio(), c.effects_on) << c.effects;
        EXPECT_DOUBLE_EQ(audio.getEffectsVolume(), c.effects_volume < 0 ? 0 : c.effects_volume) << c.effects;
        // For the stored -1 only the switch is checked, not what volume the engine ends up with.
        if (c.music_volume >= 0) {
            EXPECT_DOUBLE_EQ(audio.getBackgroundMusicVolume(), c.music_volume) << c.music;
        }
    }
}

TEST_F(AudioFixture, MusicOffAtStartPlaysNothing) {
    store.setStringForKey("bgmusicvolue_record", "0");
    KzAudioMng::audio_init();
    // Drops the calls made while starting up, so the empty list below speaks only for play, stop
    // and pause.
    audio.clearCalls();
    KzAudioMng::play_background_music("audios/town.mp3");
    KzAudioMng::stop_background_music();
    KzAudioMng::pause_background_music();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(KzAudioMng::bg_music_file(), "");
}

TEST_F(AudioFixture, MusicRestartsAndFollowsTheSwitchAtEachCall) {
    // Playing stops and releases the current music first, even when the same file is already
    // running, so a repeated call restarts it. The engine gets the path with "res/" in front,
    // while the module remembers it as it was given.
    KzAudioMng::play_background_music("audios/town.mp3");
    KzAudioMng::play_background_music("audios/town.mp3");
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "stopBackgroundMusic release=1",
                           "playBackgroundMusic res/audios/town.mp3 loop=1",
                           "stopBackgroundMusic release=1",
                           "playBackgroundMusic res/audios/town.mp3 loop=1",
                       }));
    EXPECT_EQ(KzAudioMng::bg_music_file(), "audios/town.mp3");

    // Switched off while playing: stopping leaves the music alone, a new file is not
    // remembered.
    audio.clearCalls();
    // Flipping the switch makes no engine call of its own: the music goes on, and the stop that
    // follows is ignored. To silence playing music, stop it before switching off.
    KzAudioMng::set_isplay_bgmusic(false);
    KzAudioMng::stop_background_music();
    KzAudioMng::play_background_music("audios/battle.mp3");
    KzAudioMng::resume_background_music();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(KzAudioMng::bg_music_file(), "audios/town.mp3");
    KzAudioMng::set_isplay_bgmusic(true);
    KzAudioMng::pause_background_music();
    KzAudioMng::resume_background_music();
    KzAudioMng::stop_background_music();
    EXPECT_EQ(calls(), (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic",
                                                 "stopBackgroundMusic release=1"}));
    // A stop that takes effect also forgets the file; the ignored stop earlier left
    // "audios/town.mp3" remembered.
    EXPECT_EQ(KzAudioMng::bg_music_file(), "");
}

TEST_F(AudioFixture, EffectsOffPlayNothingAndAreNotRemembered) {
    store.setStringForKey("effectvolue_record", "0");
    KzAudioMng::audio_init();
    audio.clearCalls();
    KzAudioMng::play_effect("audios/button_press.mp3");
    KzAudioMng::preload_effect("audios/hit.mp3");
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(KzAudioMng::effect_files().empty());

    // Switched on again first, so that the unload makes no calls because nothing was remembered
    // and not because effects are off.
    KzAudioMng::set_isplay_audio(true);
    KzAudioMng::unload_all_effect();
    EXPECT_TRUE(calls().empty());
}

TEST_F(AudioFixture, UnloadAllUnloadsWhatWasPlayedAndPreloadLoadsAgainAfterwards) {
    KzAudioMng::play_effect("audios/a.mp3");
    KzAudioMng::play_effect("audios/b.mp3", true);
    KzAudioMng::preload_effect("audios/c.mp3");
    // Playing an effect counts as loading it, so a later preload of the same file has nothing to
    // do.
    KzAudioMng::preload_effect("audios/a.mp3");  // remembered already: not loaded again
    KzAudioMng::set_isplay_audio(false);
    KzAudioMng::play_effect("audios/d.mp3");  // off: not remembered
    KzAudioMng::set_isplay_audio(true);
    EXPECT_EQ(calls(), (std::vector<std::string>{"playEffect res/audios/a.mp3 loop=0",
                                                 "playEffect res/audios/b.mp3 loop=1",
                                                 "preloadEffect res/audios/c.mp3"}));
    audio.clearCalls();
    KzAudioMng::unload_all_effect();
    // Played and preloaded effects are unloaded alike, each once. File d is missing because it was
    // played while effects were off.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"unloadEffect res/audios/a.mp3", "unloadEffect res/audios/b.mp3",
                                        "unloadEffect res/audios/c.mp3"}));
    EXPECT_TRUE(KzAudioMng::effect_files().empty());
    audio.clearCalls();
    // Unloading also emptied the remembered list; if b were still in it, this preload would be
    // skipped and the effect would not be loaded again.
    KzAudioMng::preload_effect("audios/b.mp3");
    EXPECT_EQ(calls(), (std::vector<std::string>{"preloadEffect res/audios/b.mp3"}));
}

// Volumes can be changed while the switches are off, and setting one does not move a switch: music
// goes back on although its volume is 0. Zero means off only when audio_init reads it from the
// store.
TEST_F(AudioFixture, SwitchesAndVolumesAreIndependent) {
    KzAudioMng::set_isplay_audio(false);
    KzAudioMng::set_isplay_bgmusic(false);
    KzAudioMng::set_effects_volume(0.4);
    KzAudioMng::set_background_music_volume(0);
    EXPECT_DOUBLE_EQ(KzAudioMng::get_effects_volume(), 0.4);
    EXPECT_DOUBLE_EQ(KzAudioMng::get_background_music_volume(), 0);
    EXPECT_FALSE(KzAudioMng::get_isplay_audio());
    KzAudioMng::set_isplay_bgmusic(true);
    EXPECT_TRUE(KzAudioMng::get_isplay_bgmusic());
}

}  // namespace
