#include "src/legacy/Misc/KzSprite.hpp"

#include <algorithm>
#include <set>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/ModuleRegistry.hpp"

std::shared_ptr<engine::SpriteFrame> kz_sprite_frame(const std::string& frame_name) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(frame_name);
}

std::shared_ptr<engine::Sprite> kz_placeholder_sprite(const std::string& name, double width, double height) {
    static std::set<std::string> reported;
    // insert reports true only for a new name, which limits the log to one line per picture.
    if (reported.insert(name).second)
        engine::log("[ERR] [KzSprite] no picture \"" + name + "\": a placeholder stands in");
    auto sprite = engine::Sprite::create();
    sprite->setMissingPicture(name);
    sprite->setContentSize(engine::Size(width, height));
    sprite->setName(name);
    return sprite;
}

double kz_fit_height(KzSprite& picture, double height) {
    const auto size = picture.get_content_size();
    // The negated test also catches a NaN height. A 40 by 20 picture fitted to 10 gets scale 0.5
    // and answers 20.
    if (!size || !(size->height > 0)) return height;
    const double scale = height / size->height;
    picture.set_scale(scale);
    return size->width * scale;
}

uint8_t kz_opacity_byte(double value) {
    // Written as a negation so that NaN gives 0 like negative values do; 300 gives 255 and 254.9
    // gives 254.
    if (!(value > 0)) return 0;
    return static_cast<uint8_t>(std::min(value, 255.0));
}

void KzSprite::set_sprite_from_file(const std::optional<std::string>& path) {
    if (!path) return;
    auto sprite = engine::Sprite::create(*path);
    if (!sprite) return;
    // Reached only after a successful load, so a failure neither drops the old picture nor
    // registers the path.
    core_ = std::move(sprite);
    KzCache::add_cache(path);
}

void KzSprite::set_sprite_from_frame_name(const std::string& frame_name) {
    auto frame = kz_sprite_frame(frame_name);
    // A missing frame keeps the picture shown; a sprite that has none yet shows a stand-in.
    if (!frame && !core_) {
        core_ = kz_placeholder_sprite(frame_name);
        return;
    }
    set_frame(frame);
}

void KzSprite::set_frame(const std::shared_ptr<engine::SpriteFrame>& frame) {
    if (!frame) return;
    // A sprite already in the tree changes its picture in place: a new engine sprite would
    // stand nowhere, and the old picture would go on showing.
    if (auto* shown = dynamic_cast<engine::Sprite*>(core_.get()); shown && core_->getParent()) {
        shown->setSpriteFrame(frame);
        return;
    }
    // Settings made on a previous engine sprite do not carry over to this new one.
    core_ = engine::Sprite::createWithSpriteFrame(frame);
}

void KzSprite::create_with_texture(const std::shared_ptr<engine::Texture>& texture,
                                   const std::optional<LegacyRect>& rect) {
    if (!texture || !rect) return;
    core_ =
        engine::Sprite::createWithTexture(texture, engine::Rect(rect->x, rect->y, rect->width, rect->height));
}

engine::Sprite* KzSprite::sprite() const {
    return dynamic_cast<engine::Sprite*>(core_.get());
}

void KzSprite::set_opacity(double opacity) {
    if (core_) core_->setOpacity(kz_opacity_byte(opacity));
}

void KzSprite::set_flipX(bool flag) {
    if (auto* s = sprite()) s->setFlippedX(flag);
}

void KzSprite::set_flipY(bool flag) {
    if (auto* s = sprite()) s->setFlippedY(flag);
}

static KzModuleRegistrar registrar("legacy.Misc.KzSprite", [] { return std::any{}; });
