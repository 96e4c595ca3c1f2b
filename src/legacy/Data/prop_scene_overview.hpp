#pragma once
// Every scene's display name, and the dungeon choosers' pictures of a stage, by scene id.
#include <optional>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropSceneOverviewRow {
    std::string name;
    std::optional<std::string> preview;   // normal chooser: "copypreview/" + preview + ".png"
    std::optional<std::string> portrait;  // choosers: "copypreview/" or "elitecark/" + portrait
};

using KzPropSceneOverview = KzDataTable<KzPropSceneOverviewRow>;

const KzPropSceneOverview& prop_scene_overview();
