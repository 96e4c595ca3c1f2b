/*
 * Plays music and effects through SDL_mixer and keeps its own account of what should be playing.
 * The device is opened on demand: a play or preload call resolves the name, then ensureDevice()
 * makes a single attempt, and a failure turns the engine silent. Without a device the mixer calls
 * are skipped while the logical state moves on all the same. Callers know an effect by its handle,
 * which maps to a mixer channel only when one was obtained.
 */
#include "platform/engine/audio/AudioEngine.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"

namespace engine {

AudioEngine* AudioEngine::instance_ = nullptr;

namespace {
// Maps 0..1 to the mixer's 0..MIX_MAX_VOLUME (128), rounded to the nearest step: 0.7 gives 89.6 +
// 0.5, cut to 90.
int mixVolume(double v) {
    return int(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
}
std::string flag(bool b) {
    return b ? "1" : "0";
}
}  // namespace

AudioEngine& AudioEngine::instance() {
    if (!instance_) instance_ = new AudioEngine();
    return *instance_;
}

// References answered by an earlier instance() dangle after this.
void AudioEngine::end() {
    delete instance_;
    instance_ = nullptr;
}

AudioEngine::~AudioEngine() {
    // Sounds are halted, then freed, and only then is the mixer closed, because chunks and music
    // must be released while it is open. Without a device nothing was loaded, so nothing needs
    // freeing.
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& [path, chunk] : loadedEffects_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioEngine::setForceSilent(bool silent) {
    silent_ = silent;
    // Counts as the one attempt, so turning silence off later opens no device; one that was
    // already open is used again.
    if (silent) deviceTried_ = true;
}

bool AudioEngine::ensureDevice() {
    if (silent_) return false;
    if (deviceTried_) return deviceOpen_;
    deviceTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log(std::string("[AudioEngine] no audio device, running silent: ") + SDL_GetError());
        silent_ = true;
        return false;
    }
    deviceOpen_ = true;
    // A volume set before the device opened was only stored, so it is applied now.
    Mix_VolumeMusic(mixVolume(musicVolume_));
    return true;
}

// The answer refers to an entry of files_, which a later lookup may clear, so the callers keep a
// copy. A missing name is logged only by the lookup that first misses it.
const std::string& AudioEngine::resolve(const std::string& path) {
    bool firstMiss = false;
    const std::string& full = files_.find(path, &firstMiss);
    if (firstMiss) log("[ERR] [AudioEngine] sound not found: \"" + path + "\"");
    return full;
}

void AudioEngine::freeMusic() {
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic " + path);
    const std::string full = resolve(path);
    if (full.empty()) return;
    // One piece of music is held at a time: a different path replaces it, the same path leaves it
    // alone.
    if (ensureDevice() && path != musicPath_) {
        Mix_HaltMusic();
        freeMusic();
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) log("[ERR] [AudioEngine] cannot load music \"" + path + "\": " + Mix_GetError());
    }
    musicPath_ = path;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic " + path + " loop=" + flag(loop));
    const std::string full = resolve(path);
    if (full.empty()) return;
    if (ensureDevice()) {
        // A piece still loaded from a preload or an earlier play starts without another load.
        if (path != musicPath_ || !music_) {
            Mix_HaltMusic();
            freeMusic();
            music_ = Mix_LoadMUS(full.c_str());
        }
        if (!music_) {
            log("[ERR] [AudioEngine] cannot load music \"" + path + "\": " + Mix_GetError());
            return;
        }
        // For music the number is how often it plays, so 1 means once; for the channel in
        // playEffect() it counts extra repeats, so once is 0 there.
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic release=" + flag(releaseData));
    if (deviceOpen_) {
        Mix_HaltMusic();
        // Unless released, the music and its path stay, and playing the same path again needs no
        // load.
        if (releaseData) freeMusic();
    }
    musicPlaying_ = false;
    musicPaused_ = false;
    if (releaseData) musicPath_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (!musicPlaying_) return;
    if (deviceOpen_) Mix_PauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (!musicPlaying_ || !musicPaused_) return;
    if (deviceOpen_) Mix_ResumeMusic();
    musicPaused_ = false;
}

void AudioEngine::rewindBackgroundMusic() {
    record("rewindBackgroundMusic");
    if (!musicPlaying_) return;
    if (deviceOpen_) Mix_RewindMusic();
}

void AudioEngine::setBackgroundMusicVolume(double volume) {
    musicVolume_ = std::clamp(volume, 0.0, 1.0);
    record("setBackgroundMusicVolume " + std::to_string(musicVolume_));
    if (deviceOpen_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// Effects are cached by full path. A null is stored too, when silent or when loading fails, so the
// file is not tried again until unloadEffect() removes the entry.
Mix_Chunk* AudioEngine::chunkFor(const std::string& full) {
    auto it = loadedEffects_.find(full);
    if (it != loadedEffects_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (ensureDevice()) {
        chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) log("[ERR] [AudioEngine] cannot load effect \"" + full + "\": " + Mix_GetError());
    }
    loadedEffects_[full] = chunk;
    return chunk;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    record("playEffect " + path + " loop=" + flag(loop));
    const std::string full = resolve(path);
    if (full.empty()) return 0;
    Mix_Chunk* chunk = chunkFor(full);
    unsigned handle = nextHandle_++;
    if (chunk) {
        // Channel -1 asks for any free one; when all are busy the answer is -1, and the handle
        // then gets a state but no channel.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel >= 0) {
            // A mixer channel keeps its volume from one sound to the next, so it is set for each
            // sound started.
            Mix_Volume(channel, mixVolume(effectsVolume_));
            effectChannel_[handle] = channel;
        }
    }
    effectState_[handle] = "playing";
    return handle;
}

void AudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    const std::string full = resolve(path);
    if (!full.empty()) chunkFor(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
    const std::string full = files_.find(path);
    // An unknown name resolves to an empty path, which is never a key here because chunkFor() is
    // called only for files that were found.
    auto it = loadedEffects_.find(full);
    if (it == loadedEffects_.end()) return;
    // Mix_AllocateChannels(-1) changes nothing and answers the number of channels.
    if (it->second) {
        // A chunk must not be freed while a channel plays it.
        for (int ch = 0; deviceOpen_ && ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_GetChunk(ch) == it->second) Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
    }
    loadedEffects_.erase(it);
}

void AudioEngine::stopEffect(unsigned handle) {
    record("stopEffect " + std::to_string(handle));
    auto ch = effectChannel_.find(handle);
    if (ch != effectChannel_.end()) {
        if (deviceOpen_) Mix_HaltChannel(ch->second);
        effectChannel_.erase(ch);
    }
    effectState_.erase(handle);
}

void AudioEngine::pauseEffect(unsigned handle) {
    record("pauseEffect " + std::to_string(handle));
    auto st = effectState_.find(handle);
    if (st == effectState_.end()) return;
    // A handle without a channel still changes its state, as it does when running silent.
    auto ch = effectChannel_.find(handle);
    if (ch != effectChannel_.end() && deviceOpen_) Mix_Pause(ch->second);
    st->second = "paused";
}

void AudioEngine::resumeEffect(unsigned handle) {
    record("resumeEffect " + std::to_string(handle));
    auto st = effectState_.find(handle);
    if (st == effectState_.end()) return;
    auto ch = effectChannel_.find(handle);
    if (ch != effectChannel_.end() && deviceOpen_) Mix_Resume(ch->second);
    st->second = "playing";
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects");
    if (deviceOpen_) Mix_HaltChannel(-1);
    effectChannel_.clear();
    effectState_.clear();
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    if (deviceOpen_) Mix_Pause(-1);
    for (auto& [h, s] : effectState_) s = "paused";
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    if (deviceOpen_) Mix_Resume(-1);
    for (auto& [h, s] : effectState_) s = "playing";
}

void AudioEngine::setEffectsVolume(double volume) {
    effectsVolume_ = std::clamp(volume, 0.0, 1.0);
    record("setEffectsVolume " + std::to_string(effectsVolume_));
    // Reaches the channels there are now; playEffect() applies the stored value to sounds started
    // later.
    if (deviceOpen_) Mix_Volume(-1, mixVolume(effectsVolume_));
}

}  // namespace engine
