/*
 * Draws text as one sprite per byte and recycles sprites by frame name. In KzBitmapFont,
 * add_string builds the characters under a batch node and appends them to char_list_, and
 * reset_pos then walks that list to lay out all texts as one block. Call set_size and set_align
 * before reset_pos, which is where their values are read. KzSpriteCache is independent of the
 * font: sprites leave through get_sprite and come back through cache.
 */
#include "src/legacy/Misc/KzBitmapFont.hpp"

#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/GlobalDefine.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzSpriteBatchNode.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

constexpr double kBaseSize = 20;

// The factor is relative to the font scale, while ScaleTo takes an absolute target. At font scale
// 1.5, factor 1.25 aims for 1.875 and factor 1 returns to 1.5. Characters already destroyed are
// skipped.
void scale_text(const std::vector<std::weak_ptr<KzBitmapChar>>& chars, double factor) {
    for (const auto& weak : chars)
        if (auto c = weak.lock())
            c->run_action(engine::ScaleTo::create(0.05, factor * c->scale_.value_or(1)));
}

LegacySize size_of(const KzBitmapChar& c) {
    return c.get_content_size().value_or(LegacySize{});
}

}  // namespace

// ---- KzBitmapFont ----

KzBitmapFont::KzBitmapFont(std::optional<std::string> kind, std::optional<std::string> file,
                           std::optional<int> capacity) {
    init_batch(kind.value_or("texture"),
               file.value_or(std::string(RESOURCE_PATH) + "font/normal_atk_number.png"),
               capacity.value_or(30));
}

void KzBitmapFont::init_batch(const std::string& kind, const std::string& file, int capacity) {
    name_ = "KzBitmapFont";
    batch_node_ = std::make_shared<KzSpriteBatchNode>(kind, file, capacity);
    add_child(batch_node_);
    char_list_.clear();
    str_list_.clear();
    width_ = 99999;
    height_ = 99999;
    text_align_ = 1;
    vert_align_ = 1;
}

void KzBitmapFont::set_align(int text_align, int vert_align) {
    text_align_ = text_align;
    vert_align_ = vert_align;
}

void KzBitmapFont::set_size(double width, double height) {
    width_ = width;
    height_ = height;
}

void KzBitmapFont::add_string(const std::string& text, std::optional<int> color_id,
                              std::optional<double> font_size, std::function<void()> callback) {
    const double size = font_size.value_or(kBaseSize);
    const LegacyColor color = KzColor::create(color_id.value_or(1));
    str_list_.emplace_back();
    const size_t text_index = str_list_.size() - 1;
    // The characters of this text, filled below; the touch handlers see it complete.
    auto same_text = std::make_shared<std::vector<std::weak_ptr<KzBitmapChar>>>();
    // Shared because every character of the text gets its own handler, all leading to the same
    // function.
    auto shared_callback = callback ? std::make_shared<std::function<void()>>(std::move(callback)) : nullptr;

    for (char byte : text) {
        auto c = std::make_shared<KzBitmapChar>();
        c->set_sprite_from_frame_name(std::string(1, byte));
        c->set_color(color);
        if (size != kBaseSize) {
            // Size 30 gives ratio 1.5 and anchor 0.25; size 10 gives 0.5 and 0.75. The content
            // size is scaled as well, since reset_pos advances by it, and scale_ records the ratio
            // for scale_text.
            const double ratio = size / kBaseSize;
            c->set_scale(ratio);
            c->scale_ = ratio;
            const LegacySize frame = size_of(*c);
            c->set_content_size(frame.width * ratio, frame.height * ratio);
            const double anchor = 0.5 - (ratio - 1) / 2;
            c->set_anchor_point(anchor, anchor);
        }
        if (shared_callback) {
            c->layer_ = std::make_shared<KzLayer>();
            add_child(c->layer_);
            c->layer_->set_enable_touch(true);
            // Weak because the character owns the layer and the layer's handler holds this
            // pointer; a strong one would keep both alive forever. The list in same_text is weak
            // for the same reason.
            std::weak_ptr<KzBitmapChar> weak_char = c;
            c->layer_->register_touch_handler(
                [weak_char, same_text, shared_callback](const std::string& phase, double x, double y, int) {
                    if (phase == PHASE_BEGAN) {
                        auto me = weak_char.lock();
                        if (!me || !me->is_in_pos(x, y)) return false;
                        // Touching one character enlarges the whole text, as the handlers share
                        // one list.
                        scale_text(*same_text, 1.25);
                        return true;
                    }
                    if (phase == PHASE_ENDED) {
                        scale_text(*same_text, 1);
                        auto fn = shared_callback;  // the callback may remove the font
                        (*fn)();
                    }
                    return false;
                },
                TOUCH_LAYER_VIEW);
        }
        batch_node_->add_child(c);
        char_list_.push_back(c);
        str_list_[text_index].push_back(c);
        same_text->push_back(c);
    }
}

void KzBitmapFont::reset_pos() {
    if (char_list_.empty()) return;
    // The first pass only measures. The character that crosses width_ stays on its line and the
    // next one starts a new line. With width_ 100 and five characters 30 wide and 20 high, the
    // fourth reaches 120, so block_height becomes 20 and the fifth begins line two.
    double running = 0, block_height = 0;
    for (const auto& c : char_list_) {
        const LegacySize s = size_of(*c);
        running += s.width;
        if (running > width_) {
            running = 0;
            block_height += s.height;
        }
    }
    // Any wrap makes the block as wide as width_; an unwrapped text uses its measured width unless
    // text_align_ is 0.
    const double block_w = (block_height > 0 || text_align_ == 0) ? width_ : running;
    const double block_h = vert_align_ == 0 ? height_ : block_height;
    const LegacySize first = size_of(*char_list_.front());
    // The block is centred on the font's origin. In the five-character example x0 is -50 + 15 =
    // -35 and y0 is 10 + 10 = 20.
    const double x0 = -block_w / 2 + first.width / 2;
    const double y0 = block_h / 2 + first.height / 2;

    double x = x0, y = y0, line = 0, placed = 0;
    for (const auto& c : char_list_) {
        const LegacySize s = size_of(*c);
        c->set_position(x, y);
        // placed is the height of the lines already finished, so a line starting at exactly
        // height_ still shows and only later ones are hidden.
        if (placed > height_) c->set_visible(false);
        line += s.width;
        x += s.width;
        // Must break by the same test as the measuring pass, or the block would no longer match
        // its computed size. In the example the fifth character lands at (-35, 0).
        if (line > width_) {
            y -= s.height;
            x = x0;
            line = 0;
            placed += s.height;
        }
    }
}

// ---- KzSpriteCache ----

KzSpriteCache::KzSpriteCache(std::shared_ptr<KzNode> batch_node) : batch_node_(std::move(batch_node)) {}

std::shared_ptr<KzCachedSprite> KzSpriteCache::get_sprite(const std::string& frame_name) {
    auto& stack = sprite_map_[frame_name];
    if (stack.empty()) {
        auto sprite = std::make_shared<KzCachedSprite>();
        sprite->set_sprite_from_frame_name(frame_name);
        sprite->frame_name_ = frame_name;
        if (batch_node_) batch_node_->add_child(sprite);
        // Pushed only to be popped below, so new and reused sprites leave by the same path. A
        // sprite handed out is no longer in the map.
        stack.push_back(sprite);
    }
    auto sprite = stack.back();
    stack.pop_back();
    return sprite;
}

void KzSpriteCache::cache(const std::shared_ptr<KzCachedSprite>& sprite) {
    if (!sprite) return;
    // Files the sprite under the frame name get_sprite gave it; changing frame_name_ in between
    // would put it in another stack.
    auto& stack = sprite_map_[sprite->frame_name_];
    // The test precedes the push: with 300 idle one more is kept, and with 301 the sprite is
    // removed instead.
    if (stack.size() > MAX_IDLE) {
        sprite->remove_from_parent();
        return;
    }
    stack.push_back(sprite);
}

void KzSpriteCache::clean_cache() {
    // This also takes sprites still in use off the batch node, because handing one out does not
    // detach it.
    if (batch_node_) batch_node_->remove_all_children();
    sprite_map_.clear();
}

static KzModuleRegistrar registrar("legacy.Misc.KzBitmapFont", [] { return std::any{}; });
