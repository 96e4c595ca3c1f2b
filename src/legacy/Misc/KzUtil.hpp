#pragma once
// The game layer's library of small stateless functions: sprite frames, the standard
// nine-slice backgrounds, list and text helpers, time texts, version comparison, the
// skill level formulas, look-ups by threshold and one-shot frame animations.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/legacy/LegacyRecords.hpp"

namespace engine {
class Node;
class SpriteFrame;
}  // namespace engine
class KzNode;
class KzScale9Sprite;

// A skill at one level, from its propSkill row.
struct KzSkillProp {
    int64_t Lv = 0;
    std::string SkillName;
    double Mp = 0;
    double MpReply_1 = 0, MpReply_2 = 0, MpReply_3 = 0, MpReply_4 = 0;
    double CD = 0;
    std::string SkillIcon;
    std::string Desc;
    double Ratio = 0;
    double Silver = 0, XiuWei = 0, FightLevel = 0;
    std::string LevelName;
};

// A frame list for play_animation, with the optional depth offset.
struct KzFrameList {
    std::vector<std::string> names;
    std::optional<double> offset_z;
};

namespace KzUtil {

inline constexpr int TYPE_HOUR = 0;
inline constexpr int TYPE_MINUTE = 1;
inline constexpr int TYPE_SECOND = 2;

// ---- sprite frames ----
void add_sprite_frames_with_file(const std::string& path);
std::shared_ptr<engine::SpriteFrame> get_sprite_frame_by_name(const std::string& name);
// A plain engine sprite of the frame (nullptr when the frame is missing).
std::shared_ptr<engine::Node> create_sprite_with_frame(const std::string& name);

// ---- nine-slice backgrounds: new, unattached, content size width x height ----
std::shared_ptr<KzScale9Sprite> create_bg1(double width, double height);
std::shared_ptr<KzScale9Sprite> create_bg2(double width, double height);
std::shared_ptr<KzScale9Sprite> create_bg2_blue(double width, double height);
std::shared_ptr<KzScale9Sprite> create_bg2_z(double width, double height);
std::shared_ptr<KzScale9Sprite> create_bg3(double width, double height);
std::shared_ptr<KzScale9Sprite> create_bg2_h(double width, double height);
std::shared_ptr<KzScale9Sprite> create_bg12(double width, double height);

// ---- tables and lists ----
// Keys of any kind; a non-table (or nothing) counts 0.
size_t table_count(const nlohmann::json& table);
bool table_is_empty(const nlohmann::json& table);
template <class T>
void pop_head(std::vector<T>& list) {
    if (!list.empty()) list.erase(list.begin());
}
// One log line per key ("tag" + three blanks per depth + "key = value"), going into
// nested tables up to max_depth; deeper lines carry an empty tag.
void dump_table(const nlohmann::json& table, int depth = 0, int max_depth = 1, const std::string& tag = "");

// ---- texts ----
// Width in half-width units: a run of three bytes >= 128 counts 2, any other byte 1.
int length(const std::string& text);
// The non-empty pieces between separators, in order.
std::vector<std::string> split(const std::string& text, char separator);
int get_int_number_len(double number);
std::string transfor_wan(double number);
std::string get_job_name(std::optional<int> job);
// How many bytes of the text equal the character.
int count(const std::string& text, char character);

// ---- time texts ----
std::string get_time_str_inter(int64_t seconds, int kind);
std::string get_time_str_chinese(int64_t seconds);

// ---- versions ----
int version_compare(const std::string& a, const std::string& b);

// ---- numbers and look-ups ----
double calculate_distance(double x1, double z1, double x2, double z2);
// A whole number from a to b, both included (bounds swapped when b < a).
int64_t get_random(int64_t a, int64_t b);
double round(double n);
bool is_same_pos(double x1, double z1, double x2, double z2);
bool is_pos_nearby(double x1, double z1, double x2, double z2, double x_range, double z_range);
// Rows of (limit, score): the score of the first row whose limit is greater than the
// value. A value no row exceeds logs "get_first_match_score fail" and answers the last
// row's score (the top grade), or nothing for no rows. Nothing given asserts.
std::optional<double> get_first_match_score(const std::optional<double>& value,
                                            const std::vector<std::pair<double, double>>* rows);
// Rows of (label, limit): the label of the first row whose limit is greater than the
// value, or nothing. Nothing given asserts.
std::optional<int64_t> get_labber_value(const std::optional<double>& value,
                                        const std::vector<std::pair<int64_t, double>>* rows);

// ---- skills ----
std::optional<KzSkillProp> get_skill_prop(int64_t job, int64_t symbol, int64_t level);
std::optional<KzSkillProp> get_skill_prop_by_sn(int64_t serial);

// ---- animations ----
// A sprite of the first frame at (x, z + offset_z) on the parent plays the frames once,
// total_time spread evenly over the names, then removes itself; missing frames are skipped.
void play_animation(KzNode& parent, const KzFrameList& frames, double total_time, double x, double z);
// The frames prefix1, prefix2 ... up to prefix<last>, stopping at the first one missing
// from the frame cache.
std::vector<std::shared_ptr<engine::SpriteFrame>> numbered_frames(const std::string& prefix, int last);

}  // namespace KzUtil
