#pragma once
// The sprite of a battle element. The battle gives it its own scheduler and action manager
// (setScheduler / setActionManager of the node), which the battle timeline steps, so its
// clips and delayed calls advance with battle time, not with the director's frames.
//
// Clip frames (LegacyAnimate) show in a picture child placed at the frame's offset and
// turned by its rotation, so that the element's own position, scale (facing) and rotation
// stay the battle's; colour and opacity cascade into the picture. The picture is the first
// child at z 0 (drawn where a sprite draws its own picture: after children with z < 0,
// before the others); it comes back if the caller removes it.
#include <memory>

#include "platform/engine/nodes/Sprite.hpp"

namespace legacy {

class LegacyBattleSprite : public engine::Sprite {
public:
    static std::shared_ptr<LegacyBattleSprite> create();
    LegacyBattleSprite();

    // Shows one clip frame. A null program keeps the picture's program in step with this
    // sprite's own.
    void showFrame(const std::shared_ptr<engine::SpriteFrame>& frame, const engine::Vec2& offset,
                   double rotation, const std::shared_ptr<engine::ShaderProgram>& program);
    const std::shared_ptr<engine::Sprite>& getPicture() const { return picture_; }
    // The sprite's own program reaches the picture at once (a clip with a program of its
    // own replaces it again at its next frame).
    void setGLProgram(std::shared_ptr<engine::ShaderProgram> program) override;

private:
    std::shared_ptr<engine::Sprite> picture_;
};

}  // namespace legacy
