#pragma once
// The scripted scenes that play inside a stage battle, keyed by
// battle scene id x 10000 + room x 100 + wave (room and wave from 1, both below 100).
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One step. The fields a kind does not use are absent.
struct KzDramaStep {
    std::string type;                    // "None", "Say", "Move", "Action" or "Turn"; others have no player
    double timestamp = 0;                // seconds from the drama's start, never decreasing along a list
    std::vector<int64_t> targets;        // 0 the player's own role, n the role of drama index n
    std::optional<std::string> content;  // Say: the line
    std::optional<std::string> name;     // Say: speaker shown instead of the first target's name
    double offsetX = 0, offsetY = 0;     // Move: distance across and in depth
    std::optional<double> duration;      // Move: present but not read
    std::optional<std::string> symbol;   // Action: battle symbol of the skill, a number as text
    int64_t face = 1;                    // Turn: 1 or -1
    // The one value written into a loaded table: the drama player stores the delay it
    // computed for this step when it plays it.
    mutable std::optional<double> delay;
};

struct KzDramaRecord {
    std::vector<KzDramaStep> begins;  // played when the key's wave starts
    std::vector<KzDramaStep> ends;    // played at the end of the battle
    nlohmann::json subtitles = nlohmann::json::array();
};

class KzPropDramas {
public:
    explicit KzPropDramas(std::map<int64_t, KzDramaRecord> rows) : rows_(std::move(rows)) {}

    // The record of a key; a key without a row reads as one shared empty record, the same
    // for every missing key.
    const KzDramaRecord& get(int64_t key) const;
    bool has(int64_t key) const { return rows_.count(key) != 0; }
    size_t size() const { return rows_.size(); }
    static const KzDramaRecord& empty_record();

    static int64_t key(int64_t scene_id, int64_t room, int64_t wave) {
        return scene_id * 10000 + room * 100 + wave;
    }

private:
    std::map<int64_t, KzDramaRecord> rows_;
};

const KzPropDramas& propDramas();
