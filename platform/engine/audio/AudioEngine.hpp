#pragma once
// Background music and sound effects. With an audio device the calls drive SDL2_mixer;
// without one (or when a test forces it) the engine runs silent. In both modes it keeps
// the same logical state (what plays, paused, volumes, effect handles) and records every
// call as one line in calls(), so behaviour is observable without hearing anything.
// Files are resource names resolved through FileUtils, once per name while the file lookups
// stay the same (FileLookupCache): a sound played again touches no disk. A missing file is
// one log line and nothing plays (playEffect answers 0).
#include <map>
#include <string>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class AudioEngine {
public:
    static AudioEngine& instance();
    // Frees the device and every loaded sound; the next instance() starts fresh.
    static void end();

    // true: never touch the device (set before the first sound call to avoid opening it).
    void setForceSilent(bool silent);
    bool isSilent() const { return silent_; }

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic() const { return !musicPath_.empty(); }
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
    double getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(double volume);

    // Answers the effect's handle (from 1), 0 when the file is missing.
    unsigned playEffect(const std::string& path, bool loop = false);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void stopEffect(unsigned handle);
    void pauseEffect(unsigned handle);
    void resumeEffect(unsigned handle);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    double getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(double volume);

    // Effects started and not stopped, by handle; their state "playing" or "paused".
    const std::map<unsigned, std::string>& effectStates() const { return effectState_; }
    bool isEffectLoaded(const std::string& path) const { return loadedEffects_.count(path) != 0; }
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoops() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPaused_; }

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    AudioEngine() = default;
    ~AudioEngine();
    bool ensureDevice();
    void record(const std::string& line) { calls_.push_back(line); }
    const std::string& resolve(const std::string& path);
    Mix_Chunk* chunkFor(const std::string& full);
    void freeMusic();

    bool silent_ = false;
    bool deviceTried_ = false;
    bool deviceOpen_ = false;

    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    double musicVolume_ = 1.0;
    double effectsVolume_ = 1.0;
    _Mix_Music* music_ = nullptr;

    unsigned nextHandle_ = 1;
    std::map<unsigned, std::string> effectState_;
    std::map<unsigned, int> effectChannel_;
    std::map<std::string, Mix_Chunk*> loadedEffects_;  // full path -> chunk (nullptr when silent)
    std::vector<std::string> calls_;
    FileLookupCache files_;

    static AudioEngine* instance_;
};

}  // namespace engine
