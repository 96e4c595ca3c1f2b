/*
 * Passes music and effect calls straight to the engine's single audio engine, and keeps one static
 * set of effect files beside it. Playing or preloading an effect adds its file to the set;
 * unloading takes it out. Music files are not remembered, and effect handles come from the engine
 * unchanged.
 */
#include "src/korin/app/AudioPlayer.hpp"

#include "platform/engine/audio/AudioEngine.hpp"

namespace korin {

std::set<std::string>& AudioPlayer::loaded() {
    static std::set<std::string> files;
    return files;
}

engine::AudioEngine& AudioPlayer::getInstance() { return engine::AudioEngine::instance(); }
void AudioPlayer::destroyInstance() { engine::AudioEngine::end(); }

void AudioPlayer::playMusic(const std::string& f, bool isLoop) { getInstance().playBackgroundMusic(f, isLoop); }
void AudioPlayer::stopMusic(bool isReleaseData) { getInstance().stopBackgroundMusic(isReleaseData); }
void AudioPlayer::pauseMusic() { getInstance().pauseBackgroundMusic(); }
void AudioPlayer::resumeMusic() { getInstance().resumeBackgroundMusic(); }
void AudioPlayer::rewindMusic() { getInstance().rewindBackgroundMusic(); }
void AudioPlayer::preloadMusic(const std::string& f) { getInstance().preloadBackgroundMusic(f); }
bool AudioPlayer::isMusicPlaying() { return getInstance().isBackgroundMusicPlaying(); }
bool AudioPlayer::willPlayMusic() { return getInstance().willPlayBackgroundMusic(); }
double AudioPlayer::getMusicVolume() { return getInstance().getBackgroundMusicVolume(); }
void AudioPlayer::setMusicVolume(double v) { getInstance().setBackgroundMusicVolume(v); }

// The set holds a file once however often it is played, so it is no count of running sounds.
unsigned AudioPlayer::playEffect(const std::string& f, bool isLoop) {
    loaded().insert(f);
    return getInstance().playEffect(f, isLoop);
}
void AudioPlayer::preloadEffect(const std::string& f) {
    loaded().insert(f);
    getInstance().preloadEffect(f);
}
void AudioPlayer::stopEffect(unsigned h) { getInstance().stopEffect(h); }
void AudioPlayer::pauseEffect(unsigned h) { getInstance().pauseEffect(h); }
void AudioPlayer::resumeEffect(unsigned h) { getInstance().resumeEffect(h); }
void AudioPlayer::stopAllEffects() { getInstance().stopAllEffects(); }
void AudioPlayer::pauseAllEffects() { getInstance().pauseAllEffects(); }
void AudioPlayer::resumeAllEffects() { getInstance().resumeAllEffects(); }
void AudioPlayer::unloadEffect(const std::string& f) {
    // The erase comes last because f may refer to an element obtained through effects(), which the
    // erase destroys.
    getInstance().unloadEffect(f);
    loaded().erase(f);
}
void AudioPlayer::unloadAllEffects() {
    // Moving the set out lets the loop run over a private copy. The clear() is needed because a
    // moved-from set is valid but not certain to be empty.
    auto files = std::move(loaded());
    loaded().clear();
    for (auto& f : files) getInstance().unloadEffect(f);
}
double AudioPlayer::getEffectsVolume() { return getInstance().getEffectsVolume(); }
void AudioPlayer::setEffectsVolume(double v) { getInstance().setEffectsVolume(v); }

}  // namespace korin
