#pragma once
// Placeholder sounds: music as short loops and effects as short sounds, each kind with a shape
// of its own (a hit's thud, a skill's rising sweep, a button's click, a level-up's chime, a
// scene change's falling sweep), pitched by the sound's name so two sounds of one kind still
// differ. Written in the format the file name says: ".mp3" through the LAME encoder, ".wav"
// as plain PCM.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

enum class SoundKind {
    Music,    // a scene's or the login's background music, played looping
    Hit,      // a blow landing, a block, a figure's cry
    Skill,    // a skill's or a jump's sound
    Button,   // a button press
    LevelUp,  // the level-up fanfare
    Scene,    // entering a town or a stage
};

const char* soundKindName(SoundKind kind);
// The kind a sound's resource name says ("audios/scene/town_hgs.mp3" is music).
SoundKind soundKindOf(const std::string& name);

inline constexpr int SOUND_RATE = 22050;

// Mono 16-bit samples at SOUND_RATE. Music ends where it began, so its loop has no click.
std::vector<int16_t> synthesize(const std::string& name, SoundKind kind);

// false (and *error) when the file cannot be written or its format has no writer here.
bool writeSoundFile(const std::string& path, const std::string& name, SoundKind kind, std::string* error);

}  // namespace assetgen
