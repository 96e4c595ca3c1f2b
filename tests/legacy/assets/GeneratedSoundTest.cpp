// The generated sounds: every sound the data modules and the game layer's code name exists
// and decodes, and the game's sound service plays a scene's music and an effect through the
// real mixer (the dummy audio driver) at the stored volumes.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Data/prop_scenes.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KZ_SOURCE_DIR);
const fs::path kGenerated = fs::path(KZ_BINARY_DIR) / "generated-assets";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every quoted "....mp3" of the game layer's sources and data, as a resource name.
std::set<std::string> namedSounds() {
    static const std::regex quoted(R"re("([A-Za-z0-9_./-]+\.mp3)")re");
    std::set<std::string> names;
    for (const auto& file : fs::recursive_directory_iterator(kSource / "src")) {
        const auto ext = file.path().extension();
        if (ext != ".json" && ext != ".cpp" && ext != ".hpp") continue;
        const std::string text = readText(file.path());
        if (text.find(".mp3\"") == std::string::npos) continue;
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            names.insert(name.rfind("res/", 0) == 0 ? name : "res/" + name);
        }
    }
    return names;
}

// An open mixer on the dummy driver for the whole program, closed at its end.
class GeneratedSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Seconds of sound in a decoded chunk at the device's format.
    static double secondsOf(const Mix_Chunk& chunk) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        return static_cast<double>(chunk.alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    }
};

TEST_F(GeneratedSound, EverySoundTheGameNamesIsGeneratedAndDecodes) {
    ASSERT_TRUE(fs::exists(kGenerated / "assetgen-manifest.txt")) << "the build generates " << kGenerated;
    const auto names = namedSounds();
    ASSERT_GT(names.size(), 30u);
    std::vector<std::string> missing, undecodable;
    for (const auto& name : names) {
        const fs::path file = kGenerated / name;
        if (!fs::exists(file)) {
            missing.push_back(name);
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk || secondsOf(*chunk) < 0.03) undecodable.push_back(name);
        if (chunk) Mix_FreeChunk(chunk);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(undecodable, std::vector<std::string>{});
}

TEST_F(GeneratedSound, KindsSoundApartAndMusicLoopsLonger) {
    // name -> (shortest, longest) seconds of its kind
    const std::map<std::string, std::pair<double, double>> table = {
        {"res/audios/scene/town_hgs.mp3", {1.5, 3.0}},   // music: a loop of a few bars
        {"res/audios/login.mp3", {1.5, 3.0}},
        {"res/audios/button_press.mp3", {0.03, 0.15}},  // a click
        {"res/audios/shiyong/1010101.mp3", {0.1, 0.3}},  // a hit
        {"res/audios/skill/qiang-1.mp3", {0.3, 0.6}},    // a skill's sweep
        {"res/audios/level_up.mp3", {0.6, 1.0}},         // the fanfare
    };
    std::set<std::string> contents;
    for (const auto& [name, range] : table) {
        const std::string bytes = readText(kGenerated / name);
        contents.insert(bytes);
        Mix_Chunk* chunk = Mix_LoadWAV((kGenerated / name).string().c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        const double seconds = secondsOf(*chunk);
        Mix_FreeChunk(chunk);
        EXPECT_GE(seconds, range.first) << name;
        EXPECT_LE(seconds, range.second) << name;
    }
    // Two music files of different names are different tunes.
    EXPECT_EQ(contents.size(), table.size());
    EXPECT_NE(readText(kGenerated / "res/audios/scene/town_hgs.mp3"),
              readText(kGenerated / "res/audios/scene/town_psd.mp3"));
}

TEST_F(GeneratedSound, ASceneMusicAndAnEffectReachTheMixerAtTheStoredVolumes) {
    const fs::path store = fs::temp_directory_path() / "kz_generated_sound_store.json";
    fs::remove(store);
    auto& defaults = engine::UserDefault::instance();
    defaults.load(store.string());
    defaults.setStringForKey(KzAudioMng::BG_MUSIC_VOLUME_KEY, "0.5");
    defaults.setStringForKey(KzAudioMng::EFFECT_VOLUME_KEY, "0.25");
    auto& audio = engine::AudioEngine::instance();
    audio.setForceSilent(false);
    KzAudioMng::init_module();
    KzAudioMng::audio_init();

    const auto& music = prop_scenes().get(102).music;
    ASSERT_TRUE(music.has_value());
    engine::LogCapture log;
    KzAudioMng::play_background_music(*music);
    EXPECT_FALSE(log.contains("not found")) << *music;
    ASSERT_FALSE(audio.isSilent());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_MP3);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    KzAudioMng::play_effect("audios/skill/qiang-1.mp3");
    EXPECT_FALSE(log.contains("not found"));
    // The one channel the mixer was given a chunk on: the decoded effect at a quarter volume.
    int given = 0;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Chunk* chunk = Mix_GetChunk(ch)) {
            ++given;
            EXPECT_GE(secondsOf(*chunk), 0.3);
            EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4);
        }
    EXPECT_EQ(given, 1);

    engine::AudioEngine::end();
    defaults.clear();
    fs::remove(store);
}

}  // namespace
