#pragma once
// A town cut-scene script: an ordered list of steps that place figures, walk them, let them
// speak and strike a pose. Part of the data set; no present module plays it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct KzTownDramaStep {
    int64_t num = 0;
    std::string type;  // "role", "move", "say" or "pose"
    // "role" and "move": the figure's model, absent for the player's own figure.
    std::optional<int64_t> model;
    // "say": the spoken line; "pose": the pose name.
    std::optional<std::string> text;
    std::string name;            // the figure's label and a line's speaker; "user" is the player
    std::optional<double> x, y;  // pixels
    std::optional<int64_t> dir;  // facing, 1 or 2
    std::optional<double> delay;
    std::optional<double> time;
};

struct KzTownDramaScript {
    std::vector<KzTownDramaStep> drama;
};

const KzTownDramaScript& drama_quest_102();
