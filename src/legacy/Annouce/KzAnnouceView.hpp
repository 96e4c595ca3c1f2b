#pragma once
// The announcement board: a modal layer with the reply's title and its texts in a
// clipped vertical list, closed by its button. Without a reply: background and button.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzSpriteBatchNode.hpp"

class KzButton;
class KzLayerMask;
class KzLabelTTF;

inline constexpr int TOUCH_LAYER_ANNOUNCE = -128;

class KzAnnouceView : public KzLayer {
public:
    explicit KzAnnouceView(std::optional<nlohmann::json> reply);

    // Adds the board to the scene shown at SHOW_LAYER_TOP; nothing without a scene.
    void show();
    void close();

    std::optional<nlohmann::json> announce_respone_;
    std::shared_ptr<KzSpriteBatchNode> frame_node_;
    std::shared_ptr<KzButton> close_button_;
    std::shared_ptr<KzLayerMask> mask_layer_;
    // The announcement labels in display order.
    std::vector<std::shared_ptr<KzLabelTTF>> labels_;
    double width_ = 780;
    double height_ = 530;
};
