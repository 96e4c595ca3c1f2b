/*
 * A collection of free functions for the other modules: backgrounds and sprite frames, table
 * dumps, text and time formatting, number helpers, table lookups, skill records and one-shot
 * animations. They keep no state of their own apart from the random generator; pictures come from
 * the shared frame cache and skill rows from the skill table. Lookups that find nothing mostly
 * answer an empty value instead of failing, so callers check the result.
 */
#include "src/legacy/Misc/KzUtil.hpp"

#include <cmath>
#include <cstdio>
#include <random>

#include "platform/engine/animation/Animate.hpp"
#include "platform/engine/animation/Animation.hpp"
#include "platform/engine/base/Assert.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/InstantAction.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/prop_skill.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/Misc/KzScale9Sprite.hpp"
#include "src/legacy/Misc/KzSprite.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace KzUtil {

namespace {

// The same inset fills all four fields of the rect, so it has to suit the border of the named
// frame: 50 for frameui_new_bg1, 10 for the others.
std::shared_ptr<KzScale9Sprite> nine_slice(const char* frame, double inset, double width, double height) {
    auto bg = std::make_shared<KzScale9Sprite>(frame, LegacyRect{inset, inset, inset, inset});
    bg->set_content_size(width, height);
    return bg;
}

std::string int_text(int64_t v) {
    return std::to_string(v);
}

// Numbers pass through double, so integers beyond 2^53 may lose their last digits. Objects and
// arrays become just the word "table"; dump_table prints their content itself.
std::string value_text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return kz_number_text(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_null()) return "nil";
    return "table";
}

// Reads each run of digits as one number and skips everything else: "v2.0b15" gives 2, 0, 15, and
// a text without digits gives an empty list. A run must fit in 64 bits.
std::vector<int64_t> digit_groups(const std::string& text) {
    std::vector<int64_t> groups;
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int64_t v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
        groups.push_back(v);
    }
    return groups;
}

}  // namespace

// ---- sprite frames ----

void add_sprite_frames_with_file(const std::string& path) {
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(path);
    KzCache::add_cache(path);
}

std::shared_ptr<engine::SpriteFrame> get_sprite_frame_by_name(const std::string& name) {
    return kz_sprite_frame(name);
}

std::shared_ptr<engine::Node> create_sprite_with_frame(const std::string& name) {
    auto frame = kz_sprite_frame(name);
    // A name without a frame gives null, so check before adding the result to a parent.
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
}

std::shared_ptr<KzScale9Sprite> create_bg1(double w, double h) {
    return nine_slice("frameui_new_bg1", 50, w, h);
}
std::shared_ptr<KzScale9Sprite> create_bg2(double w, double h) {
    return nine_slice("frameui_new_bg2", 10, w, h);
}
std::shared_ptr<KzScale9Sprite> create_bg2_blue(double w, double h) {
    return nine_slice("frameui_new_bg2_blue", 10, w, h);
}
std::shared_ptr<KzScale9Sprite> create_bg2_z(double w, double h) {
    return nine_slice("frameui_new_bg2_z", 10, w, h);
}
std::shared_ptr<KzScale9Sprite> create_bg3(double w, double h) {
    return nine_slice("frameui_new_bg3", 10, w, h);
}
std::shared_ptr<KzScale9Sprite> create_bg2_h(double w, double h) {
    return nine_slice("frameui_new_bg2_h", 10, w, h);
}
std::shared_ptr<KzScale9Sprite> create_bg12(double w, double h) {
    return nine_slice("frameui_new_bg12", 10, w, h);
}

// ---- tables ----

size_t table_count(const nlohmann::json& table) {
    // size() of a json string or number is 1, so the type is tested first; such values and null
    // count as 0.
    return table.is_object() || table.is_array() ? table.size() : 0;
}

bool table_is_empty(const nlohmann::json& table) {
    return table_count(table) == 0;
}

void dump_table(const nlohmann::json& table, int depth, int max_depth, const std::string& tag) {
    // Both ends are included: depth 0 with max_depth 1 prints two levels, and a table below them
    // appears only as the word "table". The depth must not be negative, because it sets the length
    // of the indent.
    if (depth > max_depth || !(table.is_object() || table.is_array())) return;
    const std::string indent(size_t(depth) * 3, ' ');
    auto line = [&](const std::string& key, const nlohmann::json& value) {
        trace(tag + " " + indent + key + " = " + value_text(value));
        if (value.is_object() || value.is_array()) dump_table(value, depth + 1, max_depth, "");
    };
    if (table.is_object()) {
        for (auto it = table.begin(); it != table.end(); ++it) line(it.key(), it.value());
    } else {
        // Array entries are printed with indices from 1, so the first element appears as 1.
        for (size_t i = 0; i < table.size(); ++i) line(int_text(int64_t(i) + 1), table[i]);
    }
}

// ---- texts ----

int length(const std::string& text) {
    // Counts display units, not characters: three bytes in a row of 128 or more, as in a Chinese
    // character in UTF-8, count 2 and any other byte counts 1. "ab万" gives 1 + 1 + 2 = 4.
    int units = 0;
    for (size_t i = 0; i < text.size();) {
        const bool wide = i + 2 < text.size() && (unsigned char)text[i] >= 128 &&
                          (unsigned char)text[i + 1] >= 128 && (unsigned char)text[i + 2] >= 128;
        units += wide ? 2 : 1;
        i += wide ? 3 : 1;
    }
    return units;
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Empty pieces are dropped: ",a,,b" split at commas gives a and b, and an empty text gives an
    // empty list. A piece's index therefore does not tell its field number when fields may be
    // empty.
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

int get_int_number_len(double number) {
    // Counts the characters of the printed number, so a minus sign adds one.
    return int(kz_number_text(number).size());
}

std::string transfor_wan(double number) {
    if (number < 10000) return kz_number_text(number);
    char buf[64];
    // The width of 6 pads short results with spaces on the left: 12345 gives two spaces and
    // "1.23", while 1234567 gives "123.46" without padding.
    std::snprintf(buf, sizeof buf, "%6.2f", number / 10000);
    return std::string(buf) + "万";
}

std::string get_job_name(std::optional<int> job) {
    if (!job) return "不限";
    switch (*job) {
        case 1:
            return "白龙";
        case 2:
            return "紫霞";
        case 3:
            return "灵狐";
        case 4:
            return "妖猴";
        case 5:
        // Jobs 5 to 7 give an empty text, unlike unknown numbers, which get the same text as no
        // job at all.
        case 6:
        case 7:
            return "";
        default:
            return "不限";
    }
}

int count(const std::string& text, char character) {
    int n = 0;
    for (char c : text) n += c == character;
    return n;
}

// ---- time texts ----

std::string get_time_str_inter(int64_t seconds, int kind) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)(seconds / 3600),
                  (long long)(seconds % 3600 / 60), (long long)(seconds % 60));
    // 3725 seconds make "01:02:05"; TYPE_MINUTE keeps "02:05" and TYPE_SECOND keeps "05". The cuts
    // at 3 and 6 count on an hour of two digits.
    const std::string all = buf;
    if (kind == TYPE_MINUTE) return all.substr(std::min<size_t>(3, all.size()));
    if (kind == TYPE_SECOND) return all.substr(std::min<size_t>(6, all.size()));
    return all;
}

std::string get_time_str_chinese(int64_t seconds) {
    // Only the largest unit is shown, rounded down: 3599 seconds read as 59 minutes and 86399 as
    // 23 hours.
    if (seconds < 60) return int_text(seconds) + "秒";
    if (seconds < 3600) return int_text(seconds / 60) + "分钟";
    if (seconds < 86400) return int_text(seconds / 3600) + "小时";
    return int_text(seconds / 86400) + "天";
}

// ---- versions ----

int version_compare(const std::string& a, const std::string& b) {
    // Groups compare as numbers, not as text, so "1.2.10" is above "1.2.9". Only the first three
    // groups count; a fourth makes no difference.
    const auto ga = digit_groups(a), gb = digit_groups(b);
    for (size_t i = 0; i < 3; ++i) {
        if (i >= ga.size()) return -1;
        if (i >= gb.size()) return 1;
        if (ga[i] != gb[i]) return ga[i] > gb[i] ? 1 : -1;
    }
    return 0;
}

// ---- numbers ----

double calculate_distance(double x1, double z1, double x2, double z2) {
    // The result is the squared distance, with no root taken: (0, 0) to (3, 4) gives 25. Compare
    // it with a squared range.
    return (x1 - x2) * (x1 - x2) + (z1 - z2) * (z1 - z2);
}

int64_t get_random(int64_t a, int64_t b) {
    static std::mt19937_64 generator{std::random_device{}()};
    // Both ends are included and may come in either order: 3 and 1 become 1 and 3, the span is 3,
    // and the remainder 0 to 2 is added to 1.
    if (b < a) std::swap(a, b);
    const uint64_t span = uint64_t(b - a) + 1;
    return span == 0 ? int64_t(generator()) : a + int64_t(generator() % span);
}

double round(double n) {
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
    // -3.
    return std::floor(n + 0.5);
}

bool is_same_pos(double x1, double z1, double x2, double z2) {
    return x1 == x2 && z1 == z2;
}

bool is_pos_nearby(double x1, double z1, double x2, double z2, double x_range, double z_range) {
    // Tests a rectangle, not a circle, and its edge is outside: a difference equal to the range is
    // not nearby, so a range of 0 never matches.
    return std::abs(x1 - x2) < x_range && std::abs(z1 - z2) < z_range;
}

std::optional<double> get_first_match_score(const std::optional<double>& value,
                                            const std::vector<std::pair<double, double>>* rows) {
    if (!value || !rows) korin::assertFail("value and score_table both can't be nil");
    // Rows must be in ascending order of limit, since the first limit above the value wins. With
    // rows (10, 1) and (20, 2), value 5 scores 1 and value 10 already scores 2; value 25 passes
    // every limit, logs a line and takes the last score, 2.
    for (const auto& [limit, score] : *rows)
        if (limit > *value) return score;
    trace("[ERR] get_first_match_score fail");
    if (rows->empty()) return std::nullopt;
    return rows->back().second;
}

std::optional<int64_t> get_labber_value(const std::optional<double>& value,
                                        const std::vector<std::pair<int64_t, double>>* rows) {
    if (!value || !rows) korin::assertFail("value and labbel_table both can't be nil");
    // The same search as get_first_match_score, but the pairs hold the label first and the limit
    // second, and a value past every limit gives nothing, not the last label.
    for (const auto& [label, limit] : *rows)
        if (limit > *value) return label;
    return std::nullopt;
}

// ---- skills ----

std::optional<KzSkillProp> get_skill_prop(int64_t job, int64_t symbol, int64_t level) {
    // The table has one row per job and symbol; the level is not part of the key and only enters
    // the values computed below.
    const KzPropSkillRow* row = propSkill().get(prop_skill_key(job, symbol));
    if (!row) {
        trace("skill prop not exist(job:" + int_text(job) + " symbol_num:" + int_text(symbol) +
              " level:" + int_text(level) + ")");
        return std::nullopt;
    }
    auto series = [level](const std::array<double, 4>& p) { return skill_series_at(p, level); };
    KzSkillProp prop;
    prop.Lv = level;
    prop.SkillName = row->SkillName;
    prop.Mp = double(row->Mp);
    prop.MpReply_1 = row->MpReply_1;
    prop.MpReply_2 = row->MpReply_2;
    prop.MpReply_3 = row->MpReply_3;
    prop.MpReply_4 = row->MpReply_4;
    prop.CD = row->CD;
    prop.SkillIcon = row->SkillIcon;
    prop.Desc = row->Desc;
    prop.Ratio = skill_ratio_at(*row, level);
    prop.Silver = series(row->Silver);
    prop.XiuWei = series(row->XiuWei);
    prop.FightLevel = series(row->FightLevel);
    // Ten levels make one stage, and stages count from 1: level 9 is stage 1 level 9, level 10 is
    // stage 2 level 0, and level 25 is stage 3 level 5.
    prop.LevelName = int_text(level / 10 + 1) + "阶" + int_text(level % 10) + "级";
    return prop;
}

std::optional<KzSkillProp> get_skill_prop_by_sn(int64_t serial) {
    // The serial packs job, symbol and level in decimal, with three digits each for the last two:
    // 2015003 is job 2, symbol 15, level 3.
    return get_skill_prop(serial / 1000000, serial % 1000000 / 1000, serial % 1000);
}

// ---- animations ----

std::vector<std::shared_ptr<engine::SpriteFrame>> numbered_frames(const std::string& prefix, int last) {
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    for (int i = 1; i <= last; ++i) {
        auto frame = get_sprite_frame_by_name(prefix + std::to_string(i));
        // Stops at the first gap: if frames 1, 2 and 4 exist, only 1 and 2 are returned. Numbers
        // are appended without leading zeros.
        if (!frame) break;
        frames.push_back(std::move(frame));
    }
    return frames;
}

void play_animation(KzNode& parent, const KzFrameList& frames, double total_time, double x, double z) {
    // Leaving here on an empty list also keeps the division by the number of names below from
    // dividing by zero.
    if (frames.names.empty()) return;
    std::vector<std::shared_ptr<engine::SpriteFrame>> found;
    for (const auto& name : frames.names)
        if (auto frame = get_sprite_frame_by_name(name)) found.push_back(std::move(frame));
    if (found.empty()) return;
    auto sprite = std::make_shared<KzSprite>();
    sprite->set_frame(found.front());
    sprite->set_position(x, z + frames.offset_z.value_or(0));
    parent.add_child(sprite);
    // Each name's share of the time, even for the skipped ones: missing frames shorten it.
    const double per_frame = total_time / double(frames.names.size());
    auto animation = engine::Animation::createWithSpriteFrames(found, per_frame);
    // The sprite runs the action that holds this callback, so a strong pointer in it would form a
    // cycle; the weak one lets the sprite go if it is removed early.
    std::weak_ptr<KzSprite> weak = sprite;
    sprite->run_action(
        engine::Sequence::create({engine::Animate::create(animation), engine::CallFunction::create([weak] {
                                      if (auto s = weak.lock()) s->remove_from_parent();
                                  })}));
}

}  // namespace KzUtil

static KzModuleRegistrar registrar("legacy.Misc.KzUtil", [] { return std::any{}; });
