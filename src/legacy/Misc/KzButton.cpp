/*
 * Builds buttons from a picture with a centred label and, in the KzButtonBase family, a child
 * layer that receives the touches. The picture has to be made first, because the label and
 * overlays are centred from width_ and height_, which are read from it. A touch then goes through
 * one shared handler: a press inside highlights, a release ends the highlight and calls
 * callback_func_ if the button is enabled. KzSpriteButton has no such layer; its holder drives it
 * through set_selected, set_unselected and do_callback.
 */
#include "src/legacy/Misc/KzButton.hpp"

#include "platform/engine/core/CompositeActions.hpp"
#include "platform/engine/core/IntervalAction.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Common/KzColor.hpp"
#include "src/legacy/KzCache.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyTouch.hpp"
#include "src/legacy/Misc/KzLabelTTF.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Shader/KzShaderMng.hpp"

namespace {

constexpr const char* kPressSound = "audios/button_press.mp3";
// In seconds. It also times the return half of the KzSpriteButton pulse, so a change here alters
// both kinds.
constexpr double kPressTime = 0.05;
// A factor on the base scale in KzButtonBase, but an absolute target in KzSpriteButton.
constexpr double kPressScale = 1.25;

// A button's stand-in picture: wide enough for a caption, so a button whose picture is
// missing still shows, takes touches and carries its text.
constexpr double kPlaceholderWidth = 120;
constexpr double kPlaceholderHeight = 48;

std::shared_ptr<engine::Node> picture(const std::string& frame_type, const std::string& pic) {
    if (frame_type == "png") {
        auto sprite = engine::Sprite::create(pic);
        if (!sprite->isPlaceholder()) {
            KzCache::add_cache(pic);
            return sprite;
        }
        // Already reported by the engine: only sized and named here.
        sprite->setContentSize(engine::Size(kPlaceholderWidth, kPlaceholderHeight));
        sprite->setName(pic);
        return sprite;
    }
    auto frame = kz_sprite_frame(pic);
    if (!frame) return kz_placeholder_sprite(pic, kPlaceholderWidth, kPlaceholderHeight);
    return engine::Sprite::createWithSpriteFrame(frame);
}

// Runs a per-instance override of the method when the owner stored one.
bool run_override(KzMethodOwner& owner, KzEventDispatcher* target, const char* method) {
    // Held in a local so that the override may replace or remove itself while it runs.
    KzMethod m = owner.find_method(method);
    if (!m) return false;
    m(target, {});
    return true;
}

}  // namespace

// ---- KzButtonBase ----

bool KzButtonBase::make_picture(const std::string& frame_type, const std::string& pic) {
    core_ = picture(frame_type, pic);
    if (!core_) return false;
    // This is the unscaled size. Children are placed in the picture's own space, so a later
    // set_scale needs no new layout.
    width_ = core_->getContentSize().width;
    height_ = core_->getContentSize().height;
    return true;
}

void KzButtonBase::attach_label(std::shared_ptr<KzLabelTTF> label, std::optional<int> z_order) {
    label_ = std::move(label);
    label_->set_position(width_ / 2, height_ / 2);
    label_->set_anchor_point(0.5, 0.5);
    label_->set_color(KzColor::create(1));
    add_child(label_, z_order);
}

void KzButtonBase::attach_touch_layer(int priority, bool click_sound, bool tips) {
    layer_ = std::make_shared<KzLayer>();
    add_child(layer_);
    layer_->set_enable_touch(true);
    // The handler keeps a raw this. The token expires with the button, so a touch that arrives
    // later returns before any member is read.
    const auto alive = life_token();
    layer_->register_touch_handler(
        [this, alive, click_sound, tips](const std::string& phase, double x, double y, int) {
            if (alive.expired()) return false;
            if (phase == PHASE_BEGAN) {
                if (!is_in_pos(x, y)) return false;
                set_selected();
                if (click_sound) KzAudioMng::play_effect(kPressSound);
                return true;
            }
            if (phase == PHASE_ENDED) {
                // Comes before the position test, so a finger that slid off the button still
                // shrinks it back.
                set_unselected();
                if (is_in_pos(x, y) && callback_func_ && enable_) {
                    auto callback = callback_func_;  // a click may end the button
                    callback();
                    // The callback may have destroyed the button, so the token is tested again
                    // before enable_ is read.
                    if (alive.expired()) return false;
                }
                if (tips && !enable_) on_released_disabled();
            }
            return false;
        },
        priority);
}

// ScaleTo has an absolute target, so repeated presses do not add up: with scale_ at 0.8 the button
// grows to 1.25 x 0.8 = 1.0, and set_unselected brings it back to 0.8.
void KzButtonBase::set_selected() {
    if (run_override(*this, this, "set_selected")) return;
    run_action(engine::ScaleTo::create(kPressTime, kPressScale * scale_));
}

void KzButtonBase::set_unselected() {
    if (run_override(*this, this, "set_unselected")) return;
    run_action(engine::ScaleTo::create(kPressTime, scale_));
}

// Keeps the base scale that the press animation starts from and returns to. Without the stored
// value a release would resize the button to an outdated scale.
void KzButtonBase::set_scale(double value) {
    KzNode::set_scale(value);
    scale_ = value;
}

void KzButtonBase::set_visible(bool flag) {
    if (core_) core_->setVisible(flag);
    if (layer_) layer_->set_enable_touch(flag);
}

void KzButtonBase::set_string(const std::optional<std::string>& text) {
    if (label_) label_->set_string(text);
}

std::optional<std::string> KzButtonBase::get_string() const {
    return label_ ? label_->get_string() : std::nullopt;
}

void KzButtonBase::set_strcolor(const LegacyColor& color) {
    if (label_) label_->set_color(color);
}

// ---- KzButton ----

KzButton::KzButton(const std::string& frame_type, const std::string& pic1, std::function<void()> call_back,
                   std::optional<int> priority, std::optional<std::string> name,
                   std::optional<double> name_size, std::optional<int> name_color) {
    callback_func_ = std::move(call_back);
    make_picture(frame_type, pic1);
    // The blank default still creates a label, so set_string can give a nameless button its text
    // later.
    attach_label(std::make_shared<KzLabelTTF>(name.value_or(" "), "Arial", name_size.value_or(20)),
                 std::nullopt);
    label_->set_color(KzColor::create(name_color.value_or(1)));
    attach_touch_layer(priority.value_or(TOUCH_LAYER_VIEW), true, true);
}

// Enabling drops the tips callback, so an owner that disables the button again must also call
// set_unable_tips again. The touch handler reads enable_ at release, so a change made during a
// press already counts.
void KzButton::set_enable(bool flag) {
    enable_ = flag;
    if (!flag) {
        set_shader(KzShaderMng::get_gray_shader());
    } else {
        set_shader(KzShaderMng::get_default_shader());
        unable_tips_callback_ = nullptr;
    }
}

// Shares enable_ with set_enable but dims by opacity instead of the shader. Neither method resets
// the other's look, so a button should be enabled with the method that disabled it.
void KzButton::set_enable_normal(bool flag) {
    enable_ = flag;
    if (!core_) return;
    if (!flag) {
        core_->setOpacity(50);
    } else {
        unable_tips_callback_ = nullptr;
        core_->setOpacity(255);
    }
}

void KzButton::on_released_disabled() {
    if (unable_tips_callback_) {
        // A copy, because the callback may call set_enable(true), which clears the member while
        // the function is running.
        auto tips = unable_tips_callback_;
        tips();
    }
}

// ---- KzCloseButton ----

bool KzCloseButton::is_in_pos(double x, double y) {
    // The shared handler uses this test for press and release alike. With a centred anchor, a
    // picture 40 wide takes touches up to 50 from its centre; without a box nothing hits.
    auto box = geometry_box();
    return box && box_contains(x, y, *box, 2.5);
}

// ---- KzSpriteButton ----

KzSpriteButton::KzSpriteButton(const std::string& frame_type, const std::string& pic1,
                               std::function<void()> call_back, std::optional<std::string> name,
                               std::optional<double> name_size, std::optional<double> stroke_size)
    : callback_func_(std::move(call_back)) {
    // Any other type leaves core_ null; finish then keeps the size at 0 and places the label at
    // (0, 0).
    if (frame_type == "png" || frame_type == "plist") core_ = picture(frame_type, pic1);
    finish(std::move(name), name_size, stroke_size);
}

KzSpriteButton::KzSpriteButton(const std::string& frame_type, std::shared_ptr<engine::Node> pic1,
                               std::function<void()> call_back, std::optional<std::string> name,
                               std::optional<double> name_size, std::optional<double> stroke_size)
    : callback_func_(std::move(call_back)) {
    if (frame_type == "core") core_ = std::move(pic1);
    finish(std::move(name), name_size, stroke_size);
}

void KzSpriteButton::finish(std::optional<std::string> name, std::optional<double> name_size,
                            std::optional<double> stroke_size) {
    if (core_) {
        width_ = core_->getContentSize().width;
        height_ = core_->getContentSize().height;
    }
    label_ = std::make_shared<KzLabelTTF>(name.value_or(" "), "Arial", name_size.value_or(25), std::nullopt,
                                          std::nullopt, std::nullopt, stroke_size);
    label_->set_position(width_ / 2, height_ / 2);
    label_->set_anchor_point(0.5, 0.5);
    label_->set_color(KzColor::create(1));
    add_child(label_);
}

bool KzSpriteButton::do_callback() {
    if (!callback_func_ || !enable_value_) return false;
    // Copied so that the callback may replace callback_func_ or release the button; no member is
    // read afterwards.
    auto callback = callback_func_;
    callback();
    return true;
}

void KzSpriteButton::set_enable(bool flag) {
    enable_value_ = flag;
    set_shader(flag ? KzShaderMng::get_default_shader() : KzShaderMng::get_gray_shader());
}

// A pulse that ends by itself, 0.1 s up to 1.25 and 0.05 s back to 1.0, so set_unselected has
// nothing to undo. The override is tried before the enabled test and therefore runs on a disabled
// button too.
void KzSpriteButton::set_selected() {
    if (run_override(*this, this, "set_selected")) return;
    if (!enable_value_) return;
    run_action(engine::Sequence::create(
        {engine::ScaleTo::create(0.1, kPressScale), engine::ScaleTo::create(kPressTime, 1.0)}));
}

void KzSpriteButton::set_unselected() {
    run_override(*this, this, "set_unselected");
}

void KzSpriteButton::set_string(const std::optional<std::string>& text) {
    if (label_) label_->set_string(text);
}

// ---- KzSelectButton ----

KzSelectButton::KzSelectButton(const std::string& frame_type, const std::string& pic1,
                               std::optional<std::string> pic2, std::optional<std::string> pic3,
                               std::function<void()> call_back, std::optional<int> priority,
                               std::optional<std::string> name, std::optional<double> font_size,
                               std::optional<LegacySize> name_size) {
    callback_func_ = std::move(call_back);
    make_picture(frame_type, pic1);
    scale_ = get_scale();
    if (pic2) pic2_ = make_overlay(frame_type, *pic2);
    if (pic3) pic3_ = make_overlay(frame_type, *pic3);
    attach_label(std::make_shared<KzLabelTTF>(name.value_or(" "), "Arial", font_size.value_or(22), name_size),
                 SHOW_LAYER_TIPS);
    attach_touch_layer(priority.value_or(TOUCH_LAYER_VIEW), false, false);
}

std::shared_ptr<KzSprite> KzSelectButton::make_overlay(const std::string& frame_type,
                                                       const std::string& pic) {
    auto overlay = std::make_shared<KzSprite>();
    if (frame_type == "png")
        overlay->set_sprite_from_file(pic);
    else
        overlay->set_sprite_from_frame_name(pic);
    overlay->set_position(width_ / 2, height_ / 2);
    overlay->set_anchor_point(0.5, 0.5);
    overlay->set_visible(false);
    add_child(overlay);
    return overlay;
}

void KzSelectButton::set_select_status(bool flag) {
    if (pic2_) pic2_->set_visible(flag);
}

// Presses still animate while disabled; the shared handler only withholds the callback, and no
// tips follow because the constructor passes tips as false.
void KzSelectButton::set_enable(bool flag) {
    enable_ = flag;
    const auto shader = flag ? KzShaderMng::get_default_shader() : KzShaderMng::get_gray_shader();
    set_shader(shader);
    // A disabled tab greys its selected and pressed pictures too.
    for (auto* overlay : {&pic2_, &pic3_})
        if (*overlay) (*overlay)->set_shader(shader);
}

static KzModuleRegistrar registrar("legacy.Misc.KzButton", [] { return std::any{}; });
