#pragma once
// The scene on screen as the town figures, NPCs, exits and the map layer see it: its node, its
// id and its scene record; none without a scene or a record.
#include <memory>

class KzNode;
struct KzSceneRecord;

struct KzSceneOnScreen {
    static std::shared_ptr<KzNode> node();
    static int id();
    static const KzSceneRecord* record();
};
