/*
 * Turns a model document into a KzActionModel: properties, audio names and clips keyed by symbol.
 * KzActionModel::parse wraps the document in a Reader and passes narrower Readers down through
 * clips, frames and configs, each extending the field path that errors report. Many parameters are
 * required only when a flag or code selects them. References between clips are checked last, when
 * all clips are in, because a clip may name one read after it. The lookups at the end lean on
 * these checks, such as a positive frame rate and a victim list that is not empty.
 */
#include "src/legacy/Data/actions/KzActionModel.hpp"

#include <cmath>
#include <set>

#include "src/legacy/Data/KzDataError.hpp"

namespace {

using nlohmann::json;

// Reads typed fields of one JSON object; every error names the file and the field path.
class Reader {
public:
    // Holds references to the file name and the JSON value and owns just the path, so both must
    // outlive the Reader. The check here means that a constructed Reader wraps an object, and the
    // field methods need not test for it.
    Reader(const std::string& file, const json& obj, std::string path)
        : file_(file), obj_(obj), path_(std::move(path)) {
        if (!obj_.is_object()) fail(path_, "is not a record");
    }

    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw KzDataError(file_, field, what);
    }
    // Path "12.config" and key "usage" give "12.config.usage"; at the top level, where the path is
    // empty, the key stands alone.
    std::string field(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    bool has(const std::string& key) const { return obj_.contains(key); }
    // A key holding null counts as present, so it passes here and fails in the typed readers. The
    // reference points into the document.
    const json& raw(const std::string& key) const {
        auto it = obj_.find(key);
        if (it == obj_.end()) fail(field(key), "is missing");
        return *it;
    }

    double number(const std::string& key) const {
        const json& v = raw(key);
        if (!v.is_number()) fail(field(key), "is not a number");
        return v.get<double>();
    }
    // The fallback covers an absent key only; a null or a value of the wrong type is still an
    // error. The other _or readers follow the same rule.
    double number_or(const std::string& key, double fallback) const {
        return has(key) ? number(key) : fallback;
    }
    // Tests the JSON type, not the value: 3 passes, while 3.0 is stored as a floating-point number
    // and is refused.
    int integer(const std::string& key) const {
        const json& v = raw(key);
        if (!v.is_number_integer()) fail(field(key), "is not a whole number");
        return v.get<int>();
    }
    int integer_or(const std::string& key, int fallback) const { return has(key) ? integer(key) : fallback; }
    bool flag_or(const std::string& key, bool fallback = false) const {
        if (!has(key)) return fallback;
        const json& v = raw(key);
        if (!v.is_boolean()) fail(field(key), "is not a flag");
        return v.get<bool>();
    }
    std::string text(const std::string& key) const {
        const json& v = raw(key);
        if (!v.is_string()) fail(field(key), "is not a text");
        return v.get<std::string>();
    }
    const json& array(const std::string& key) const {
        const json& v = raw(key);
        if (!v.is_array()) fail(field(key), "is not a list");
        return v;
    }
    // An exact count of 0 means any length is accepted, including an empty list. With even set, 5
    // numbers are refused because the last x would have no y.
    std::vector<double> numbers(const std::string& key, size_t exact = 0, bool even = false) const {
        const json& v = array(key);
        std::vector<double> out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) fail(field(key) + "[" + std::to_string(i) + "]", "is not a number");
            out.push_back(v[i].get<double>());
        }
        if (exact && out.size() != exact) fail(field(key), "must hold " + std::to_string(exact) + " numbers");
        if (even && out.size() % 2 != 0) fail(field(key), "must hold x, y pairs");
        return out;
    }
    std::vector<int> integers(const std::string& key) const {
        const json& v = array(key);
        std::vector<int> out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number_integer())
                fail(field(key) + "[" + std::to_string(i) + "]", "is not a whole number");
            out.push_back(v[i].get<int>());
        }
        return out;
    }
    KzActionPoint point(const std::string& key) const {
        Reader p(file_, raw(key), field(key));
        return {p.number("x"), p.number("y")};
    }
    Reader sub(const std::string& key) const { return Reader(file_, raw(key), field(key)); }
    // The caller must keep i below the list's size. An element that is not an object is refused by
    // the new Reader, with its index in the path, as in "frames[3]".
    Reader element(const std::string& key, size_t i) const {
        return Reader(file_, array(key)[i], field(key) + "[" + std::to_string(i) + "]");
    }
    const std::string& path() const { return path_; }
    const json& object() const { return obj_; }

private:
    const std::string& file_;
    const json& obj_;
    std::string path_;
};

// Serves both a key frame, whose fields sit beside the frame's own, and a clip's separate lastShot
// record. Indexes count from 1, as victim_for expects.
KzActionKeyFrame read_key(const Reader& r) {
    KzActionKeyFrame k;
    k.keyFrameIndex = r.integer("keyFrameIndex");
    if (k.keyFrameIndex < 1) r.fail(r.field("keyFrameIndex"), "must be 1 or more");
    k.firstFrame = r.flag_or("firstFrame");
    k.lastFrame = r.flag_or("lastFrame");
    k.attackPoints = r.numbers("attackPoints", 8);
    k.attackBounds = r.numbers("attackBounds", 4);
    return k;
}

KzActionFrame read_frame(const Reader& r) {
    KzActionFrame f;
    f.name = r.text("name");
    f.x = r.number("x");
    f.y = r.number("y");
    // A rotation written as null (a NaN in the source) reads as absent.
    if (r.has("rotation") && !r.raw("rotation").is_null()) f.rotation = r.number("rotation");
    // audioOnce is read only along with audio; without a sound it keeps its default and is not
    // checked.
    if (r.has("audio")) {
        f.audio = r.text("audio");
        f.audioOnce = r.flag_or("audioOnce");
    }
    f.shake = r.flag_or("shake");
    // The presence of keyFrameIndex is what makes a frame a key frame. Without it, attack points
    // or bounds in the record are ignored.
    if (r.has("keyFrameIndex")) f.key = read_key(r);
    return f;
}

// Both bounds are allowed values. The displacement codes do not pass through here, since an
// unknown one simply means no movement.
void check_code(const Reader& r, const std::string& key, int value, int lo, int hi) {
    if (value < lo || value > hi) r.fail(r.field(key), "code " + std::to_string(value) + " is out of range");
}

// The two axes are chosen independently, so code 1 in XZ can go with code 3 in Y. Parameters of a
// code that was not chosen are not read, even when the document has them, and keep the struct's
// defaults.
KzActionAttacker read_attacker(const Reader& r) {
    KzActionAttacker a;
    a.timestamp = r.number("timestamp");
    a.rotation = r.number_or("rotation", 0);
    a.displacementXZ = r.integer("displacementXZ");
    // Codes outside the kinds select no movement; only the parameters of a kind are required.
    switch (a.displacementXZ) {
        case 1:
            a.offsetXZ = r.number("offsetXZ");
            a.offsetXZPercent = r.number("offsetXZPercent");
            break;
        case 2:
            a.velXZ = r.number("velXZ");
            break;
        case 3:
            a.disXZ = r.number("disXZ");
            a.disXZDelay = r.number("disXZDelay");
            a.disXZDuration = r.number("disXZDuration");
            break;
        default:
            break;
    }
    a.displacementY = r.integer("displacementY");
    switch (a.displacementY) {
        case 1:
            a.offsetY = r.number("offsetY");
            a.offsetYPercent = r.number("offsetYPercent");
            break;
        case 2:
            a.velY = r.number("velY");
            break;
        case 3:
            a.disY = r.number("disY");
            a.disYDelay = r.number("disYDelay");
            a.disYDuration = r.number("disYDuration");
            break;
        default:
            break;
    }
    return a;
}

// Differs from an attacker in more than name: the timestamp is a whole number and may be left out,
// and there are no percent or delay parameters to supply.
KzActionVictim read_victim(const Reader& r) {
    KzActionVictim v;
    v.timestamp = r.integer_or("timestamp", 0);
    v.lock = r.flag_or("lock");
    v.displacementXZ = r.integer("displacementXZ");
    switch (v.displacementXZ) {
        case 1:
            v.offsetXZ = r.number("offsetXZ");
            break;
        case 2:
            v.velXZ = r.number("velXZ");
            break;
        case 3:
            v.disXZ = r.number("disXZ");
            v.disXZDuration = r.number("disXZDuration");
            break;
        default:
            break;
    }
    v.displacementY = r.integer("displacementY");
    switch (v.displacementY) {
        case 1:
            v.offsetY = r.number("offsetY");
            break;
        case 2:
            v.velY = r.number("velY");
            break;
        case 3:
            v.disY = r.number("disY");
            v.disYDuration = r.number("disYDuration");
            break;
        default:
            break;
    }
    return v;
}

// Only the timestamp is required. A record with nothing else is a repeat at scale 1, face 1 and
// offset 0 on each axis, with all three offsets relative.
KzActionRepeat read_repeat(const Reader& r) {
    KzActionRepeat p;
    p.timestamp = r.number("timestamp");
    p.rotation = r.number_or("rotation", 0);
    p.scale = r.number_or("scale", 1);
    p.face = r.integer_or("face", 1);
    if (p.face != 1 && p.face != -1) r.fail(r.field("face"), "must be 1 or -1");
    p.x = r.number_or("x", 0);
    p.y = r.number_or("y", 0);
    p.z = r.number_or("z", 0);
    p.relativeX = r.flag_or("relativeX", true);
    p.relativeY = r.flag_or("relativeY", true);
    p.relativeZ = r.flag_or("relativeZ", true);
    return p;
}

// An empty list is refused because victim_for takes a remainder by the number of victims, which
// would divide by zero. T appears only in the return type, so callers must write it out.
template <class T, class F>
std::vector<T> read_list(const Reader& r, const std::string& key, F read_one) {
    const json& list = r.array(key);
    if (list.empty()) r.fail(r.field(key), "needs at least one entry");
    std::vector<T> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(read_one(r.element(key, i)));
    return out;
}

// Reads a skill's settings from top to bottom, so the first fault in this order is the one
// reported. Parameter groups follow their flag: while it is false or absent the group may be
// missing and is not checked, and once it is true the whole group is required.
KzSkillConfig read_config(const Reader& r) {
    KzSkillConfig c;
    // The default goes through the same range check as a written value, so changing one may mean
    // changing the other.
    c.type = r.integer_or("type", 2);
    check_code(r, "type", c.type, 1, 2);
    if (r.has("icon")) c.icon = r.text("icon");
    c.binding = r.flag_or("binding");
    c.adjust = r.flag_or("adjust");
    c.control = r.integer("control");
    check_code(r, "control", c.control, 0, 3);
    // Only control code 1 needs the factor; with 0, 2 or 3 it is not read.
    if (c.control == 1) c.controlFactorX = r.number("controlFactorX");
    c.zScale = r.number("zScale");
    c.target = r.flag_or("target");
    c.direction = r.integer_or("direction", 1);
    check_code(r, "direction", c.direction, 0, 1);
    c.interrupt = r.flag_or("interrupt");
    c.protected_ = r.flag_or("protected");
    c.rangeX = r.integer("rangeX");
    c.rangeZ = r.integer("rangeZ");
    c.usage = r.integer_or("usage", 1);
    check_code(r, "usage", c.usage, 0, 1);
    c.lockOrientation = r.flag_or("lockOrientation");
    c.attackerAgravic = r.flag_or("attackerAgravic");
    c.useCustomGravity = r.flag_or("useCustomGravity");
    if (c.useCustomGravity) c.customGravity = r.number("customGravity");
    c.agravic = r.flag_or("agravic");
    if (c.agravic) {
        c.agravicHeight = r.number("agravicHeight");
        c.agravicRiseVel = r.number("agravicRiseVel");
        c.agravicDuration = r.number("agravicDuration");
        c.agravicFallVel = r.number("agravicFallVel");
    }
    c.attackers = read_list<KzActionAttacker>(r, "attackers", read_attacker);
    c.victimAgravic = r.flag_or("victimAgravic");
    c.victims = read_list<KzActionVictim>(r, "victims", read_victim);
    c.firstShot = r.flag_or("firstShot");
    if (c.firstShot) {
        c.firstShotOffsetXZ = r.number("firstShotOffsetXZ");
        c.firstShotOffsetY = r.number("firstShotOffsetY");
    }
    c.lastShot = r.flag_or("lastShot");
    if (c.lastShot) {
        c.lastShotVelXZ = r.number("lastShotVelXZ");
        c.lastShotVelY = r.number("lastShotVelY");
    }
    c.hitFly = r.flag_or("hitFly");
    c.lastFrame = r.flag_or("lastFrame");
    if (c.lastFrame) {
        c.lastFrameVelXZ = r.number("lastFrameVelXZ");
        c.lastFrameVelY = r.number("lastFrameVelY");
    }
    c.damp = r.flag_or("damp");
    if (c.damp) {
        c.animationDamp = r.number("animationDamp");
        c.animationDampDuration = r.number("animationDampDuration");
        c.velDamp = r.number("velDamp");
        c.velDampDuration = r.number("velDampDuration");
    }
    c.endCondition = r.integer("endCondition");
    check_code(r, "endCondition", c.endCondition, 0, 6);
    // Code 3 needs a count and code 4 a time; 0, 1, 2, 5 and 6 take no parameter here.
    if (c.endCondition == 3) c.endCount = r.integer("endCount");
    if (c.endCondition == 4) c.endTime = r.number("endTime");
    c.repeats = read_list<KzActionRepeat>(r, "repeats", read_repeat);
    // Only collected here. Whether each symbol has a clip cannot be told until
    // KzActionModel::parse has read them all.
    if (r.has("subskills")) c.subskills = r.integers("subskills");
    return c;
}

KzActionClip read_clip(const Reader& r, int symbol) {
    KzActionClip c;
    c.symbol = r.integer("symbol");
    // The symbol is written twice, as the key and inside the clip, and the two must agree: key
    // "12" with symbol 13 is refused.
    if (c.symbol != symbol) r.fail(r.field("symbol"), "differs from the clip's key");
    c.frameRate = r.integer("frameRate");
    // duration divides by this rate, so zero must not get through.
    if (c.frameRate <= 0) r.fail(r.field("frameRate"), "must be above 0");
    const json& frames = r.array("frames");
    // An empty list is accepted, unlike those read through read_list; duration then answers 0.
    for (size_t i = 0; i < frames.size(); ++i) c.frames.push_back(read_frame(r.element("frames", i)));
    // Stored apart from the frames, so key_frame_count does not count it. A clip with a lastShot
    // but no key frames may therefore do without a config.
    if (r.has("lastShot")) c.lastShot = read_key(r.sub("lastShot"));
    if (r.has("config")) c.config = read_config(r.sub("config"));
    if (!c.config && c.key_frame_count() > 0)
        r.fail(r.field("config"), "is missing on a clip with key frames");
    return c;
}

// Digits only, so "-1", "+1" and " 1" are not symbols. Nine digits reach at most 999,999,999,
// which fits a 32-bit int; a tenth could make std::stoi throw std::out_of_range instead of giving
// the caller an empty answer.
std::optional<int> symbol_key(const std::string& key) {
    if (key.empty() || key.size() > 9) return std::nullopt;
    for (char ch : key)
        if (ch < '0' || ch > '9') return std::nullopt;
    return std::stoi(key);
}

}  // namespace

// Victims are reused in a cycle when there are more key frames than entries. With 3 victims, key
// frame 3 gives (3 - 1) % 3 = 2, the last, and key frame 4 gives 0, the first again. An index
// below 1 counts as 1, which keeps the remainder from going negative. The list must not be empty.
const KzActionVictim& KzSkillConfig::victim_for(int key_frame_index) const {
    const int n = static_cast<int>(victims.size());
    const int k = key_frame_index < 1 ? 1 : key_frame_index;
    return victims[static_cast<size_t>((k - 1) % n)];
}

double KzActionClip::duration() const {
    // 12 frames at a rate of 24 give 0.5; without the cast the whole-number division would give 0.
    return frames.empty() ? 0.0 : static_cast<double>(frames.size()) / frameRate;
}

int KzActionClip::key_frame_count() const {
    int n = 0;
    for (const auto& f : frames) n += f.key ? 1 : 0;
    return n;
}

// The pointer leads into this model's own map, so it must not be used after the model is gone.
const KzActionClip* KzActionModel::clip(int symbol) const {
    auto it = clips_.find(symbol);
    return it == clips_.end() ? nullptr : &it->second;
}

// Null means either no such clip or a clip without a config; call clip to tell them apart. The
// pointer depends on the model's lifetime in the same way.
const KzSkillConfig* KzActionModel::config(int symbol) const {
    const KzActionClip* c = clip(symbol);
    return c && c->config ? &*c->config : nullptr;
}

// The kind is stored as the caller gives it and is not compared with anything in the document.
KzActionModel KzActionModel::parse(const std::string& file, const nlohmann::json& doc, int kind) {
    Reader top(file, doc, "");
    KzActionModel m;
    m.kind_ = kind;
    Reader p = top.sub("properties");
    KzActionProperties& pr = m.properties_;
    pr.symbols = p.integers("symbols");
    // Any number of values is accepted as long as they form x, y pairs.
    pr.bodyPoints = p.numbers("bodyPoints", 0, true);
    pr.headerOffset = p.point("headerOffset");
    pr.deathOffset = p.point("deathOffset");
    pr.normalEffectPosition = p.point("normalEffectPosition");
    pr.hitFlyEffectPosition = p.point("hitFlyEffectPosition");
    pr.walkVel = p.number("walkVel");
    pr.zScale = p.number("zScale");
    pr.alwaysOnGround = p.flag_or("alwaysOnGround");
    pr.jumpVel = p.number("jumpVel");
    pr.laytime = p.number("laytime");
    pr.gravity = p.number("gravity");
    if (p.has("portrait")) pr.portrait = p.text("portrait");

    const json& audios = top.array("audios");
    for (size_t i = 0; i < audios.size(); ++i) {
        if (!audios[i].is_string()) top.fail("audios[" + std::to_string(i) + "]", "is not a text");
        m.audios_.push_back(audios[i].get<std::string>());
    }
    // Apart from the two names skipped below, each top-level key must be a symbol, so a misspelt
    // or extra key fails the load instead of being ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "properties" || it.key() == "audios") continue;
        auto symbol = symbol_key(it.key());
        if (!symbol) top.fail(it.key(), "is not an action symbol");
        m.clips_.emplace(*symbol, read_clip(top.sub(it.key()), *symbol));
    }
    // Every listed symbol and every part a config launches must have its clip: a fighter
    // builds them without asking.
    for (size_t i = 0; i < pr.symbols.size(); ++i)
        if (!m.clips_.count(pr.symbols[i]))
            top.fail("properties.symbols[" + std::to_string(i) + "]", "names a clip the file lacks");
    // Needs the finished clip map. If clip 5 lists subskills 51 and 52, both must be in it; the
    // error path names the launching clip and the position in its list, such as
    // "5.config.subskills[1]".
    for (const auto& [symbol, c] : m.clips_) {
        if (!c.config) continue;
        for (size_t i = 0; i < c.config->subskills.size(); ++i)
            if (!m.clips_.count(c.config->subskills[i]))
                top.fail(std::to_string(symbol) + ".config.subskills[" + std::to_string(i) + "]",
                         "names a clip the file lacks");
    }
    return m;
}
