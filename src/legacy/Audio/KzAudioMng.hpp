#pragma once
// The game layer's sound service: one background-music channel and sound effects over
// the engine's audio engine, with a music switch and an effects switch (both on at
// start). File names are relative to the resource root "res/", which every operation
// puts in front ("audios/button_press.mp3" plays res/audios/button_press.mp3).
//
// The switches are tested at the moment of each call: a music file started while music
// is off is not remembered, and stopping with music off leaves whatever plays alone.
// Volumes (0..1) and switches are independent; only audio_init ties them together.
#include <set>
#include <string>

namespace engine {
class AudioEngine;
}

namespace KzAudioMng {

// Stored volumes, texts of numbers from 0 to 1 (empty: never set).
inline constexpr const char* BG_MUSIC_VOLUME_KEY = "bgmusicvolue_record";
inline constexpr const char* EFFECT_VOLUME_KEY = "effectvolue_record";

// Takes the engine's audio engine and applies the stored volumes: an empty (or
// unreadable) text counts as 1; for the effects volume "1" is then written back and the
// store flushed. A volume of 0 or less switches its channel off (the music is stopped
// first, while its switch is still on).
void audio_init();

void set_isplay_bgmusic(bool on);
bool get_isplay_bgmusic();
void set_isplay_audio(bool on);
bool get_isplay_audio();

// Stops the current music, then, when music is on, plays the file looping and
// remembers it.
void play_background_music(const std::string& file);
// When music is on: stops the music, releasing its data, and forgets the file.
void stop_background_music();
void pause_background_music();
void resume_background_music();

// When effects are on: plays the effect and remembers the file.
void play_effect(const std::string& file, bool loop = false);
// When effects are on and the file is not remembered yet: preloads and remembers it.
void preload_effect(const std::string& file);
// When effects are on: unloads the file and forgets it.
void unload_effect(const std::string& file);
void unload_all_effect();

void set_background_music_volume(double volume);
double get_background_music_volume();
void set_effects_volume(double volume);
double get_effects_volume();

// The module's state, for the settings panel and tests.
const std::string& bg_music_file();
const std::set<std::string>& effect_files();

// Back to the state at load (both switches on, nothing remembered).
void init_module();

}  // namespace KzAudioMng
