#pragma once
// prop_skill_icons: per job, the icon frame of each skill symbol written as text ("310").
// Part of the data set; nothing in the game reads it.
#include <map>
#include <string>

#include "src/legacy/Data/KzDataTable.hpp"

struct KzSkillIconsRow {
    std::map<std::string, std::string> icons;  // "310" -> frame name
};

using KzPropSkillIcons = KzDataTable<KzSkillIconsRow>;
const KzPropSkillIcons& prop_skill_icons();
