#pragma once
// propNpc: the NPCs, keyed by NPC id (the hundreds digit names the town: 1xx stands in scene 101).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/legacy/Data/KzDataForms.hpp"
#include "src/legacy/Data/KzDataTable.hpp"

struct KzPropNpcRow {
    struct Dialog {
        int64_t dtype = 0;
        std::string text;
        int64_t ref = 0;
    };
    int64_t ID = 0, NpcID = 0;
    int64_t SceneId = 0;
    std::string NpcName, Title;
    std::string NpcHeadRes;          // picture "partnerhalf/<NpcHeadRes>" under the images folder
    std::vector<Dialog> DialogList;  // entry 1 is the greeting
};

using KzPropNpc = KzDataTable<KzPropNpcRow>;
const KzPropNpc& propNpc();
