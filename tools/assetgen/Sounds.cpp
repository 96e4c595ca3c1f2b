/*
 * Makes short placeholder sounds by arithmetic and writes them as MP3 or WAV. soundKindOf guesses
 * a kind from a sound's path, and synthesize mixes sweeps and noise for that kind in a Tone buffer
 * of doubles, which toPcm turns into 16-bit samples. A hash of the name varies pitch, tune and
 * noise, so the same name and kind give the same samples on every run. writeSoundFile ties the
 * steps together and picks the encoder by the path's ending.
 */
#include "tools/assetgen/Sounds.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tools/assetgen/Canvas.hpp"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr double PI = 3.14159265358979323846;

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A pitch of its own for a name, within an octave above `low`.
double pitchOf(const std::string& name, double low) {
    // Picks one of twelve semitone steps, so the octave itself is never reached: with `low` at
    // 220, a remainder of 0 gives 220 Hz and 7 gives about 329.6 Hz.
    return low * std::pow(2.0, (hashOf(name) % 12) / 12.0);
}

// One mono buffer of fixed length. Sweeps and noise add to what is there, so their order does not
// matter and the sum may pass 1.0 until toPcm clamps it.
struct Tone {
    std::vector<double> samples;
    explicit Tone(double seconds) : samples(static_cast<size_t>(seconds * SOUND_RATE), 0.0) {}

    // A sine from `from` to `to` Hz over [start, start + length) seconds, with an envelope that
    // rises in `attack` seconds and decays exponentially at `decay` per second...
    void sweep(double start, double length, double from, double to, double gain, double attack,
               double decay) {
        const size_t first = static_cast<size_t>(start * SOUND_RATE);
        const size_t count = static_cast<size_t>(length * SOUND_RATE);
        double phase = 0;
        // The part of a sweep that would run past the buffer is dropped.
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / SOUND_RATE;
            const double f = from + (to - from) * t / length;
            // The phase is summed step by step because the frequency changes. Taking sin(2 * PI *
            // f * t) instead would overshoot: a sweep from f to 3f would end sounding like 5f.
            phase += 2 * PI * f / SOUND_RATE;
            // ... and closes in the last 5 ms, so every sound ends at silence.
            const double envelope = std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-decay * t) *
                                    std::min(1.0, (length - t) / 0.005);
            samples[first + i] += gain * envelope * std::sin(phase);
        }
    }
    // Noise decaying at `decay` per second, from a seed of the name.
    void noise(double length, double gain, double decay, uint32_t seed) {
        const size_t count = std::min(samples.size(), static_cast<size_t>(length * SOUND_RATE));
        // Setting the lowest bit keeps the state from being zero, which the shifts and xors below
        // would never leave.
        uint32_t x = seed | 1u;
        for (size_t i = 0; i < count; ++i) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            // Maps the 32-bit state to the range -1 to 1.
            const double white = (x / 4294967295.0) * 2 - 1;
            samples[i] += gain * white * std::exp(-decay * static_cast<double>(i) / SOUND_RATE);
        }
    }
};

// Clamping comes before the conversion, as a value too large for int16_t would wrap into a loud
// click. A sum of 0.47 becomes 15040, and 1.2 is cut to 1.0 and becomes 32000.
std::vector<int16_t> toPcm(const std::vector<double>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0, 1.0) * 32000));
    return pcm;
}

bool writeBytes(const std::string& path, const void* data, size_t size, std::string* error) {
    std::error_code ec;
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return out.good() ? true : fail(error, "cannot write " + path);
}

bool writeMp3(const std::string& path, const std::vector<int16_t>& pcm, std::string* error) {
    // Closes the encoder on each return below.
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) return fail(error, "the MP3 encoder did not start");
    lame_set_in_samplerate(lame.get(), SOUND_RATE);
    lame_set_out_samplerate(lame.get(), SOUND_RATE);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 48);
    lame_set_quality(lame.get(), 7);  // fast; the sounds are placeholders
    // The tag would take a first frame that has to be filled in after encoding; here the bytes are
    // written once, in order.
    lame_set_bWriteVbrTag(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) return fail(error, "the MP3 encoder refused its settings");
    // LAME's stated worst case for one call is 1.25 times the samples plus 7200 bytes, and the
    // flush may need 7200 more: 1000 samples get 15650 bytes.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 7200);
    const int n =
        lame_encode_buffer(lame.get(), const_cast<short*>(pcm.data()), const_cast<short*>(pcm.data()),
                           static_cast<int>(pcm.size()), mp3.data(), static_cast<int>(mp3.size()));
    if (n < 0) return fail(error, "the MP3 encoder failed on " + path);
    // The encoder holds back samples until it has a full frame, so without the flush the end of
    // the sound would be missing. Its bytes go right after the first n.
    const int tail = lame_encode_flush(lame.get(), mp3.data() + n, static_cast<int>(mp3.size()) - n);
    if (tail < 0) return fail(error, "the MP3 encoder failed on " + path);
    return writeBytes(path, mp3.data(), static_cast<size_t>(n + tail), error);
}

// Lowest byte first, as WAV wants, whatever the machine's own order: 0x01020304 is written as 04
// 03 02 01.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff), out += static_cast<char>(v >> 8);
}

bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, std::string* error) {
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 100 samples are 200 bytes of data, the field
    // says 236 and the file has 244.
    put32(out, 36 + bytes);
    out += "WAVEfmt ";
    // The format chunk: 16 bytes long, plain PCM, one channel, the sample rate and the bytes per
    // second; then two bytes per sample and 16 bits.
    put32(out, 16), put16(out, 1), put16(out, 1), put32(out, SOUND_RATE), put32(out, SOUND_RATE * 2);
    put16(out, 2), put16(out, 16);
    out += "data";
    put32(out, bytes);
    // The unsigned cast keeps the bit pattern of negative samples: -2 is written as FE FF.
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));
    return writeBytes(path, out.data(), out.size(), error);
}

}  // namespace

const char* soundKindName(SoundKind kind) {
    switch (kind) {
        case SoundKind::Music:
            return "music";
        case SoundKind::Hit:
            return "hit";
        case SoundKind::Skill:
            return "skill";
        case SoundKind::Button:
            return "button";
        case SoundKind::LevelUp:
            return "levelup";
        case SoundKind::Scene:
            return "scene";
    }
    return "sound";
}

// The first match wins, so the order of the tests matters: "res/audios/scene/turn_city.mp3" is
// Music, not Scene, and a click below "/skill/" is a Button. Matching is case-sensitive, and a
// name that fits nothing becomes a Hit.
SoundKind soundKindOf(const std::string& name) {
    const std::string leaf = fs::path(name).stem().string();
    if (contains(name, "/scene/") || leaf == "login" || contains(leaf, "music")) return SoundKind::Music;
    if (contains(leaf, "button") || contains(leaf, "click")) return SoundKind::Button;
    if (contains(leaf, "level_up") || contains(leaf, "levelup")) return SoundKind::LevelUp;
    if (contains(leaf, "turn_city") || contains(leaf, "city")) return SoundKind::Scene;
    if (contains(name, "/skill/")) return SoundKind::Skill;
    return SoundKind::Hit;
}

std::vector<int16_t> synthesize(const std::string& name, SoundKind kind) {
    const uint32_t h = hashOf(name);
    switch (kind) {
        case SoundKind::Music: {
            // Two seconds of eight notes of a pentatonic run picked by the name, over a drone;
            // every note starts and ends at silence, so the loop joins without a click.
            constexpr double BAR = 2.0, NOTE = BAR / 8;
            // Semitones above the root; the last two lie beyond the octave.
            static const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16};
            Tone tone(BAR);
            const double root = pitchOf(name, 220);
            for (int i = 0; i < 8; ++i) {
                // Each note uses three bits of the hash, 24 in all. If the lowest six bits are
                // 101100, the first note takes index 4 (9 semitones) and the second index 5 (12).
                const int step = steps[(h >> (i * 3)) % 8];
                const double f = root * std::pow(2.0, step / 12.0);
                tone.sweep(i * NOTE, NOTE, f, f, 0.35, 0.01, 9);
            }
            for (size_t i = 0; i < tone.samples.size(); ++i) {
                const double t = static_cast<double>(i) / SOUND_RATE;
                // The drone lies an octave below the root. Its half-sine swell is zero at both
                // ends of the bar and fullest at one second, so it does not break the loop.
                tone.samples[i] += 0.12 * std::sin(2 * PI * root / 2 * t) * std::sin(PI * t / BAR);
            }
            return toPcm(tone.samples);
        }
        // A noise burst over a thump that falls to 55 Hz; the start pitch is at least 110, so it
        // never rises.
        case SoundKind::Hit: {
            Tone tone(0.18);
            tone.noise(0.18, 0.6, 28, h);
            tone.sweep(0, 0.18, pitchOf(name, 110), 55, 0.6, 0.002, 22);
            return toPcm(tone.samples);
        }
        case SoundKind::Skill: {
            Tone tone(0.4);
            const double f = pitchOf(name, 330);
            tone.sweep(0, 0.4, f, f * 3, 0.5, 0.02, 6);
            tone.noise(0.4, 0.12, 8, h);
            return toPcm(tone.samples);
        }
        // The name plays no part here: all button sounds are the same click.
        case SoundKind::Button: {
            Tone tone(0.06);
            tone.sweep(0, 0.06, 1400, 1400, 0.5, 0.001, 70);
            return toPcm(tone.samples);
        }
        case SoundKind::LevelUp: {
            Tone tone(0.75);
            const double root = pitchOf(name, 523);
            // Three notes start 0.15 seconds apart, four semitones from one to the next, and end
            // together. A root of 523 Hz gives about 523, 659 and 830 Hz; at a gain of 0.3 each,
            // their sum stays below the clamp.
            for (int i = 0; i < 3; ++i)
                tone.sweep(i * 0.15, 0.75 - i * 0.15, root * std::pow(2.0, (i * 4) / 12.0),
                           root * std::pow(2.0, (i * 4) / 12.0), 0.3, 0.005, 4);
            return toPcm(tone.samples);
        }
        case SoundKind::Scene: {
            Tone tone(0.5);
            const double f = pitchOf(name, 660);
            tone.sweep(0, 0.5, f, f / 3, 0.45, 0.01, 5);
            return toPcm(tone.samples);
        }
    }
    return {};
}

// `name` shapes the sound and `path` only says where and in which format it goes, so moving the
// output folder does not change what is heard.
bool writeSoundFile(const std::string& path, const std::string& name, SoundKind kind, std::string* error) {
    const auto pcm = synthesize(name, kind);
    if (path.ends_with(".mp3")) return writeMp3(path, pcm, error);
    if (path.ends_with(".wav")) return writeWav(path, pcm, error);
    return fail(error, "no writer for the format of " + path);
}

}  // namespace assetgen
