#pragma once
// propSystemOpen: when each feature of the town HUD unlocks, keyed by the feature key of the
// HUD's button tables (or of a feature without a button of its own, which names the button
// that stands for it in `parent`), with what the unlock shows and how it guides the player.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

struct KzSystemOpenRow {
    std::string key;
    // "level", "quest", "questaccept" or "newcreaterole".
    std::string openType;
    // The level or quest id. A "newcreaterole" row has none until the tutorial opens it for a
    // new role; the mark stays for the rest of the run (the bars then show the button).
    mutable std::optional<int64_t> value;
    std::string desc;
    std::string guideView;     // window class primed through its NEW_GUIDE_FLAG; "" none
    nlohmann::json guideFlag;  // what that class's NEW_GUIDE_FLAG becomes
    int guideType = 0;         // 1 forced guide on the button, 2 blinking note, else neither
    std::string parent;        // "" none

    bool is_level() const { return openType == "level"; }
    bool is_quest() const { return openType == "quest"; }
    bool is_questaccept() const { return openType == "questaccept"; }
    bool is_newcreaterole() const { return openType == "newcreaterole"; }
};

using KzPropSystemOpen = std::map<std::string, KzSystemOpenRow>;

// The loaded table ("NewGuide/prop_system_open").
const KzPropSystemOpen& propSystemOpen();
// The row of a key; nullptr without one.
const KzSystemOpenRow* system_open_row(const std::string& key);
