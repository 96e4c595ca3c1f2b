#pragma once
// KzSpriteBatchNode is what screens build as a plain container for many small pictures:
// once the game layer has booted the name stands for the touch layer, whose constructor
// ignores the (kind, path, capacity) arguments, so children may come from any texture and
// nothing needs to be in the texture cache.
//
// KzTextureBatchNode is the engine batch node that the name stood for while the modules
// loaded; no screen builds one.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

namespace engine {
class Texture;
}

using KzSpriteBatchNode = KzLayer;

class KzTextureBatchNode : public KzNode {
public:
    // Kind "file": a batch node of the picture file. Kind "texture": of the texture the
    // cache holds under the path, else no engine node. No file: no engine node.
    KzTextureBatchNode(const std::string& kind, const std::optional<std::string>& file, int capacity);
    std::shared_ptr<engine::Texture> get_texture() const;
};
