#pragma once
// A plain record of an NPC's place: its id, the scene resource and name, and its tile.
#include <string>

struct KzNpcPosVo {
    int npcId_ = 0;
    int scene_res_id_ = 0;
    std::string scene_name_;
    int x_ = 0;
    int y_ = 0;
};
