#pragma once
// The scene on screen as the toolkit (the layer manager, the windows, the text fields) and the
// town figures, NPCs, exits and the map layer see it: its node, its id and its scene record.
// Installed by KzSceneMng (KzUpcall), which answers from the session's scene manager at each
// call; none while nothing is installed or no scene is on screen.
#include <memory>

class KzNode;
struct KzSceneRecord;

class KzSceneOnScreen {
public:
    virtual ~KzSceneOnScreen() = default;
    // The scene's node; nullptr while no scene is on screen.
    virtual std::shared_ptr<KzNode> scene_node() = 0;
    // The scene's id; 0 while no scene is on screen.
    virtual int scene_id() = 0;

    // What the installed one answers: no node and id 0 while none is installed.
    static std::shared_ptr<KzNode> node();
    static int id();
    // The record of the scene's id; nullptr without a scene or a record.
    static const KzSceneRecord* record();
};
