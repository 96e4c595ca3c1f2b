/*
 * Shows clip frames in a child sprite, so that a frame's offset, rotation and program change the
 * child and not this node. create builds that child up front; showFrame puts it back under this
 * node if it has gone, then applies the frame.
 */
#include "platform/engine/legacy/LegacyBattleSprite.hpp"

namespace legacy {

LegacyBattleSprite::LegacyBattleSprite() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

std::shared_ptr<LegacyBattleSprite> LegacyBattleSprite::create() {
    auto s = std::make_shared<LegacyBattleSprite>();
    s->picture_ = engine::Sprite::create();
    s->addChild(s->picture_, 0);
    return s;
}

void LegacyBattleSprite::setGLProgram(std::shared_ptr<engine::ShaderProgram> program) {
    engine::Sprite::setGLProgram(program);
    if (picture_) picture_->setGLProgram(std::move(program));
}

void LegacyBattleSprite::showFrame(const std::shared_ptr<engine::SpriteFrame>& frame,
                                   const engine::Vec2& offset, double rotation,
                                   const std::shared_ptr<engine::ShaderProgram>& program) {
    // Covers a sprite made through the constructor alone, which has no picture yet.
    if (!picture_) picture_ = engine::Sprite::create();
    if (picture_->getParent() != this) {
        picture_->removeFromParentAndCleanup(false);
        addChild(picture_, 0);
        // Back to first place among the z 0 children.
        for (auto& c : std::vector<std::shared_ptr<engine::Node>>(getChildren()))
            if (c != picture_ && c->getLocalZOrder() == 0) reorderChild(c.get(), 0);
    }
    // A null frame keeps the image already shown, while the position, rotation and program below
    // still change.
    if (frame) picture_->setSpriteFrame(frame);
    picture_->setPosition(offset);
    picture_->setRotation(rotation);
    picture_->setGLProgram(program ? program : getGLProgram());
}

}  // namespace legacy
