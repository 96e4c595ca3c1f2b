#pragma once
// A stand-in for the scene on screen as the toolkit and the town figures see it, for tests
// without a scene manager: it answers the node and the id its functions give (none and 0
// without them), and is installed while the object lives.
#include <functional>
#include <memory>
#include <utility>

#include "src/legacy/Core/KzUpcall.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"

class SceneOnScreenStandIn final : public KzSceneOnScreen {
public:
    explicit SceneOnScreenStandIn(std::function<std::shared_ptr<KzNode>()> node, std::function<int()> id = {})
        : node_(std::move(node)), id_(std::move(id)) {}

    std::shared_ptr<KzNode> scene_node() override { return node_ ? node_() : nullptr; }
    int scene_id() override { return id_ ? id_() : 0; }

private:
    std::function<std::shared_ptr<KzNode>()> node_;
    std::function<int()> id_;
    KzUpcall<KzSceneOnScreen>::Scoped installed_{this};
};
