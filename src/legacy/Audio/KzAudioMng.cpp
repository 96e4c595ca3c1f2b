/*
 * Passes music and effect calls on to the engine's audio engine, putting the resource root before
 * file names and holding back playback calls whose switch is off. One shared State keeps the two
 * switches, the current music file and the set of effect files played or preloaded. audio_init()
 * applies the stored volumes and can turn the switches off; the volume calls go straight to the
 * engine whatever the switches say.
 */
#include "src/legacy/Audio/KzAudioMng.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzAudioMng {
namespace {

// The host record's resource root; its value also before the compatibility layer loads.
std::string resources_path() {
    return LegacyCompat::is_loaded() ? platform().resources_path : "res/";
}

struct State {
    bool audio_flag = true;
    bool bg_music_flag = true;
    std::string bg_music_file;
    std::set<std::string> effect_files;
};

// A local static is built at first use, so the state can be reached in any order of static
// initialisation.
State& state() {
    static State s;
    return s;
}

// Asked at every call: the engine's instance may be ended and made anew.
engine::AudioEngine& audio() {
    return engine::AudioEngine::instance();
}

std::string full(const std::string& file) {
    return resources_path() + file;
}

// The stored volume, or nothing for an empty or unreadable text.
std::optional<double> stored_volume(const char* key) {
    const std::string text = engine::UserDefault::instance().getStringForKey(key);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to be one finite number: 0.5 passes, while 0.5x, abc and inf count as
    // nothing. The range is not checked here, so 2 comes back as 2.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

void init_module() {
    state() = State{};
}

// A stored volume above 0 does not turn a switch back on; it leaves the switch as it is.
void audio_init() {
    const double music = stored_volume(BG_MUSIC_VOLUME_KEY).value_or(1.0);
    set_background_music_volume(music);
    if (music <= 0) {
        stop_background_music();
        set_isplay_bgmusic(false);
    }

    std::optional<double> effects = stored_volume(EFFECT_VOLUME_KEY);
    if (!effects) {
        effects = 1.0;
        auto& store = engine::UserDefault::instance();
        store.setStringForKey(EFFECT_VOLUME_KEY, "1");
        store.flush();
    }
    set_effects_volume(*effects);
    if (*effects <= 0) set_isplay_audio(false);
}

void set_isplay_bgmusic(bool on) {
    state().bg_music_flag = on;
}
bool get_isplay_bgmusic() {
    return state().bg_music_flag;
}
void set_isplay_audio(bool on) {
    state().audio_flag = on;
}
bool get_isplay_audio() {
    return state().audio_flag;
}

void play_background_music(const std::string& file) {
    stop_background_music();
    State& s = state();
    if (!s.bg_music_flag) return;
    audio().playBackgroundMusic(full(file), true);
    s.bg_music_file = file;
}

void stop_background_music() {
    State& s = state();
    if (!s.bg_music_flag) return;
    audio().stopBackgroundMusic(true);
    s.bg_music_file.clear();
}

void pause_background_music() {
    if (state().bg_music_flag) audio().pauseBackgroundMusic();
}

void resume_background_music() {
    if (state().bg_music_flag) audio().resumeBackgroundMusic();
}

void play_effect(const std::string& file, bool loop) {
    State& s = state();
    if (!s.audio_flag) return;
    audio().playEffect(full(file), loop);
    s.effect_files.insert(file);
}

void preload_effect(const std::string& file) {
    State& s = state();
    // A file that was already played counts as remembered too, so it is not preloaded again.
    if (!s.audio_flag || s.effect_files.count(file)) return;
    audio().preloadEffect(full(file));
    s.effect_files.insert(file);
}

void unload_effect(const std::string& file) {
    State& s = state();
    if (!s.audio_flag) return;
    audio().unloadEffect(full(file));
    s.effect_files.erase(file);
}

void unload_all_effect() {
    // Walks a copy, because unload_effect erases from the set and would invalidate the iterator in
    // use. With effects off each call returns at once and the set stays as it was.
    const std::vector<std::string> files(state().effect_files.begin(), state().effect_files.end());
    for (const auto& file : files) unload_effect(file);
}

void set_background_music_volume(double volume) {
    audio().setBackgroundMusicVolume(volume);
}
double get_background_music_volume() {
    return audio().getBackgroundMusicVolume();
}
void set_effects_volume(double volume) {
    audio().setEffectsVolume(volume);
}
double get_effects_volume() {
    return audio().getEffectsVolume();
}

// Refers to the live state: the text changes with a later play or stop, so copy it to keep it.
const std::string& bg_music_file() {
    return state().bg_music_file;
}
const std::set<std::string>& effect_files() {
    return state().effect_files;
}

}  // namespace KzAudioMng

static KzModuleRegistrar registrar("legacy.Audio.KzAudioMng", [] {
    KzAudioMng::init_module();
    return std::any{};
});
