#pragma once
// Background music and sound effects over the engine's audio engine; remembers the
// effect files it played or preloaded so that it can unload them all.
#include <set>
#include <string>

namespace engine {
class AudioEngine;
}

namespace korin {

class AudioPlayer {
public:
    static void playMusic(const std::string& filename, bool isLoop = true);
    static void stopMusic(bool isReleaseData = true);
    static void pauseMusic();
    static void resumeMusic();
    static void rewindMusic();
    static void preloadMusic(const std::string& filename);
    static bool isMusicPlaying();
    static bool willPlayMusic();
    static double getMusicVolume();
    static void setMusicVolume(double volume);
    static unsigned playEffect(const std::string& filename, bool isLoop = false);
    static void preloadEffect(const std::string& filename);
    static void stopEffect(unsigned handle);
    static void pauseEffect(unsigned handle);
    static void resumeEffect(unsigned handle);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void unloadEffect(const std::string& filename);
    static void unloadAllEffects();
    static double getEffectsVolume();
    static void setEffectsVolume(double volume);
    static engine::AudioEngine& getInstance();
    static void destroyInstance();
    // The remembered effect files.
    static const std::set<std::string>& effects() { return loaded(); }

private:
    static std::set<std::string>& loaded();
};

}  // namespace korin
