#pragma once
// A picture node: a whole picture file, a sprite frame of a loaded sheet, a rectangle of a
// texture, or an engine sprite handed in. The engine sprite is made when the picture is
// set; each picture operation makes a new one and replaces core_ without detaching the
// old one, so a screen sets the picture once, before adding the sprite to a parent.
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Misc/KzNode.hpp"

namespace engine {
class Sprite;
class SpriteFrame;
class Texture;
}  // namespace engine

class KzSprite : public KzNode {
public:
    KzSprite() = default;

    // Also marks the path for release at the next cache sweep. No path: nothing changes; a
    // file that cannot be loaded shows the engine's named stand-in.
    void set_sprite_from_file(const std::optional<std::string>& path);
    // A name the frame cache lacks keeps the previous engine sprite, if any.
    void set_sprite_from_frame_name(const std::string& frame_name);
    void set_frame(const std::shared_ptr<engine::SpriteFrame>& frame);
    void create_with_texture(const std::shared_ptr<engine::Texture>& texture,
                             const std::optional<LegacyRect>& rect);
    void set_opacity(double opacity);
    void set_flipX(bool flag);
    void set_flipY(bool flag);

    // The engine sprite, or nullptr when core_ is absent or not a sprite.
    engine::Sprite* sprite() const;
};

// A sprite whose blur operations leave the picture sharp.
class KzSpriteBlur : public KzSprite {
public:
    void set_blur_size(double) {}
    void blur_action(double, double, double) {}
};

// The frame of a loaded sheet; nullptr when no loaded sheet has it.
std::shared_ptr<engine::SpriteFrame> kz_sprite_frame(const std::string& frame_name);

// Scales the picture to `height` points high, as a money or reward icon beside its amount's
// line is drawn so that the glyph on it reads; answers its drawn width (`height` when the
// picture has no size).
double kz_fit_height(KzSprite& picture, double height);

// Default size of a stand-in picture, in points.
inline constexpr double KZ_PLACEHOLDER_SIZE = 64;
// A stand-in for a picture that no loaded sheet or file has: a frameless sprite of that size,
// named after the picture and drawn as a box with the name, so the node stays visible and
// can be touched. One "[ERR]" line per picture name and process.
std::shared_ptr<engine::Sprite> kz_placeholder_sprite(const std::string& name,
                                                      double width = KZ_PLACEHOLDER_SIZE,
                                                      double height = KZ_PLACEHOLDER_SIZE);

// 0..255 from a number (clamped, fraction dropped).
uint8_t kz_opacity_byte(double value);
