#pragma once
// KzBitmapFont writes short texts of single-byte characters with one sprite frame per
// character (the frame named by the character itself), laid out in lines of a given
// width, scaled to a font size, and optionally tappable as a whole text. Characters are
// built once in add_string; reset_pos only moves and hides them.
//
// KzSpriteCache keeps idle sprites per frame name for reuse: a sprite given back is reused
// unchanged (not detached, not re-added, its frame not reloaded), at most 301 per frame.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzSprite.hpp"

// One character of a KzBitmapFont: its font scale (absent at size 20) and, for a tappable
// text, its own touch layer.
class KzBitmapChar : public KzSprite {
public:
    std::optional<double> scale_;
    std::shared_ptr<KzLayer> layer_;
};

class KzBitmapFont : public KzLayer {
public:
    // Defaults: "texture", RESOURCE_PATH + "font/normal_atk_number.png", 30.
    explicit KzBitmapFont(std::optional<std::string> kind = std::nullopt,
                          std::optional<std::string> file = std::nullopt,
                          std::optional<int> capacity = std::nullopt);
    void init_batch(const std::string& kind, const std::string& file, int capacity);
    // 0: the block spans width_ (height_); otherwise it is as wide (high) as its text.
    void set_align(int text_align, int vert_align);
    void set_size(double width, double height);
    // Adds the characters of one text (one per byte); they are placed by reset_pos.
    void add_string(const std::string& text, std::optional<int> color_id = std::nullopt,
                    std::optional<double> font_size = std::nullopt, std::function<void()> callback = {});
    // Places every character added so far; nothing when none was.
    void reset_pos();

    std::shared_ptr<KzNode> batch_node_;
    std::vector<std::shared_ptr<KzBitmapChar>> char_list_;
    std::vector<std::vector<std::shared_ptr<KzBitmapChar>>> str_list_;
    double width_ = 99999;
    double height_ = 99999;
    int text_align_ = 1;
    int vert_align_ = 1;
};

// A sprite of the cache, carrying the frame it shows.
class KzCachedSprite : public KzSprite {
public:
    std::string frame_name_;
};

class KzSpriteCache {
public:
    static constexpr size_t MAX_IDLE = 300;

    explicit KzSpriteCache(std::shared_ptr<KzNode> batch_node = nullptr);
    // An idle sprite of the frame (the one given back last), else a new one added to the
    // batch node.
    std::shared_ptr<KzCachedSprite> get_sprite(const std::string& frame_name);
    // Gives a sprite back without hiding or detaching it; beyond the bound it is removed
    // from its parent instead.
    void cache(const std::shared_ptr<KzCachedSprite>& sprite);
    // Removes every child of the batch node and forgets every idle sprite.
    void clean_cache();

    std::shared_ptr<KzNode> batch_node_;
    std::map<std::string, std::vector<std::shared_ptr<KzCachedSprite>>> sprite_map_;
};
