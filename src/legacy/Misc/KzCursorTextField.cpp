/*
 * Puts an engine input field inside a scroll view and forwards focus, text, password mode and
 * touch switching to it. The constructor creates text_, which the other methods use without a
 * check.
 */
#include "src/legacy/Misc/KzCursorTextField.hpp"

#include "platform/engine/label/TextField.hpp"
#include "src/legacy/Layer/KzSceneOnScreen.hpp"
#include "src/legacy/LegacyEngine.hpp"
#include "src/legacy/LegacyInputField.hpp"
#include "src/legacy/ModuleRegistry.hpp"

KzCursorTextField::KzCursorTextField(std::optional<std::string> placeholder, std::optional<double> width,
                                     std::optional<double> height, std::optional<int> alignment,
                                     std::optional<std::string> font, std::optional<double> font_size)
    : width_(width), height_(height) {
    // The defaults of 100 x 50 shape only the engine objects; width_ and height_ keep what the
    // caller passed, possibly nothing.
    const double w = width.value_or(100);
    const double h = height.value_or(50);
    core_ = LegacyScrollView::create(engine::Size(w, h));
    text_ = makeInputField(placeholder.value_or(""), makeSize(w, h), alignment.value_or(0),
                           font.value_or("Arial"), font_size.value_or(26));
    // The content size follows the field's designed size, which need not equal the requested w and
    // h.
    const LegacySize designed = text_->getDesignedSize();
    set_content_size(designed.width, designed.height);
    core_->addChild(text_->node());
    if (auto scene = KzSceneOnScreen::node()) set_cur_scene(scene.get());
}

// A missing flag counts as false and closes the keyboard.
void KzCursorTextField::focus(std::optional<bool> flag) {
    if (flag.value_or(false))
        text_->openIME();
    else
        text_->closeIME();
}

void KzCursorTextField::attach_with_ime() {
    text_->openIME();
}

void KzCursorTextField::detach_with_ime() {
    text_->closeIME();
}

std::string KzCursorTextField::get_string() const {
    return text_->field().getString();
}

void KzCursorTextField::set_string(const std::optional<std::string>& text) {
    text_->field().setString(text.value_or(""));
}

void KzCursorTextField::set_is_psd(bool flag) {
    text_->setIsPsw(flag);
}

void KzCursorTextField::set_enable(bool flag) {
    text_->enableTouch(flag);
}

// A null scene, or one without an engine node, leaves the field's current scene unchanged.
void KzCursorTextField::set_cur_scene(const KzNode* scene) {
    if (scene && scene->core_) text_->setCurScene(scene->core_);
}

static KzModuleRegistrar registrar("legacy.Misc.KzCursorTextField", [] { return std::any{}; });
