#pragma once
// One model file ("legacy/Data/actions/action_<id>.json"): the model's properties, one
// animation clip per action symbol with its frames, key frames and skill configuration,
// and the sounds the file plays. Positions are pixels in the model frame (origin at the
// foot point, x towards a right-facing model's front, y up); times are seconds, speeds
// px/s, accelerations px/s².
//
// parse() validates the whole record and throws KzDataError naming the file and the field
// on the first missing or mistyped value, so a record that exists is complete: every key
// frame has its shapes, every clip with key frames has a config, and a config holds every
// field its codes require. Loaded records are shared read-only.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct KzActionPoint {
    double x = 0;
    double y = 0;
};

// The shapes and flags of a key frame (also the clip's lastShot record).
struct KzActionKeyFrame {
    int keyFrameIndex = 0;
    bool firstFrame = false;
    bool lastFrame = false;
    std::vector<double> attackPoints;  // x1, y1 ... x4, y4, counter-clockwise
    std::vector<double> attackBounds;  // left, bottom, right, top
};

struct KzActionFrame {
    std::string name;
    double x = 0;
    double y = 0;
    double rotation = 0;  // degrees; an absent (or null) rotation counts as 0
    std::optional<std::string> audio;
    bool audioOnce = false;
    bool shake = false;
    std::optional<KzActionKeyFrame> key;  // present on key frames only

    // A frame runs a script when it has a key frame, a sound or the shake flag.
    bool has_script() const { return key.has_value() || audio.has_value() || shake; }
};

// One timed movement of the skill's host (entries of `attackers`). Parameters of the
// displacement kinds not chosen stay 0.
struct KzActionAttacker {
    double timestamp = 0;
    double rotation = 0;
    int displacementXZ = 0;
    double offsetXZ = 0, offsetXZPercent = 0, velXZ = 0, disXZ = 0, disXZDelay = 0, disXZDuration = 0;
    int displacementY = 0;
    double offsetY = 0, offsetYPercent = 0, velY = 0, disY = 0, disYDelay = 0, disYDuration = 0;
};

// How one hit moves the victim (entries of `victims`).
struct KzActionVictim {
    int timestamp = 0;  // the key-frame index it is written for; never read for the choice
    bool lock = false;
    int displacementXZ = 0;
    double offsetXZ = 0, velXZ = 0, disXZ = 0, disXZDuration = 0;
    int displacementY = 0;
    double offsetY = 0, velY = 0, disY = 0, disYDuration = 0;
};

// The launch entry of a skill or of one copy of a repeating skill (entries of `repeats`).
struct KzActionRepeat {
    double timestamp = 0;  // 0 at once, -1 at the parent's end, > 0 that many seconds later
    double rotation = 0;
    double scale = 1;
    int face = 1;
    double x = 0, y = 0, z = 0;
    bool relativeX = true, relativeY = true, relativeZ = true;
};

// The skill configuration of an attack or skill clip. Absent optional fields hold the
// defaults the readers use (an absent `type` is a skill part, `direction` guards both
// ways, `usage` is unlimited).
struct KzSkillConfig {
    int type = 2;
    std::string icon;
    bool binding = false;
    bool adjust = false;
    int control = 0;
    double controlFactorX = 0;
    double zScale = 0;
    bool target = false;
    int direction = 1;
    bool interrupt = false;
    bool protected_ = false;  // field "protected"
    int rangeX = 0;
    int rangeZ = 0;
    int usage = 1;
    bool lockOrientation = false;
    bool attackerAgravic = false;
    bool useCustomGravity = false;
    double customGravity = 0;
    bool agravic = false;
    double agravicHeight = 0, agravicRiseVel = 0, agravicDuration = 0, agravicFallVel = 0;
    std::vector<KzActionAttacker> attackers;
    bool victimAgravic = false;
    std::vector<KzActionVictim> victims;
    bool firstShot = false;
    double firstShotOffsetXZ = 0, firstShotOffsetY = 0;
    bool lastShot = false;
    double lastShotVelXZ = 0, lastShotVelY = 0;
    bool hitFly = false;
    bool lastFrame = false;
    double lastFrameVelXZ = 0, lastFrameVelY = 0;
    bool damp = false;
    double animationDamp = 1, animationDampDuration = 0, velDamp = 1, velDampDuration = 0;
    int endCondition = 0;
    int endCount = 0;
    double endTime = 0;
    std::vector<KzActionRepeat> repeats;
    std::vector<int> subskills;

    // Victim entry used by key frame `key_frame_index` (1-based): the list repeats.
    const KzActionVictim& victim_for(int key_frame_index) const;
};

struct KzActionClip {
    int symbol = 0;
    int frameRate = 0;
    std::vector<KzActionFrame> frames;
    std::optional<KzActionKeyFrame> lastShot;
    std::optional<KzSkillConfig> config;

    // Seconds of one pass: frames / frameRate (0 for no frames).
    double duration() const;
    int key_frame_count() const;
};

struct KzActionProperties {
    std::vector<int> symbols;
    std::vector<double> bodyPoints;  // x1, y1, x2, y2 ...
    KzActionPoint headerOffset, deathOffset, normalEffectPosition, hitFlyEffectPosition;
    double walkVel = 0;
    double zScale = 0;
    bool alwaysOnGround = false;
    double jumpVel = 0;
    double laytime = 0;
    double gravity = 0;
    std::optional<std::string> portrait;
};

class KzActionModel {
public:
    // Validates `doc` as the model file `file` and builds the record; throws KzDataError.
    static KzActionModel parse(const std::string& file, const nlohmann::json& doc, int kind = 0);

    int kind() const { return kind_; }
    const KzActionProperties& properties() const { return properties_; }
    const std::map<int, KzActionClip>& clips() const { return clips_; }
    // The clip of a symbol; nullptr when the file has none.
    const KzActionClip* clip(int symbol) const;
    const KzSkillConfig* config(int symbol) const;
    const std::vector<std::string>& audios() const { return audios_; }

private:
    int kind_ = 0;
    KzActionProperties properties_;
    std::map<int, KzActionClip> clips_;
    std::vector<std::string> audios_;
};
