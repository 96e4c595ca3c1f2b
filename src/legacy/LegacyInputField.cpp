/*
 * Wraps one engine text field, which makeInputField must supply, because the methods use field_
 * without a null check.
 */
#include "src/legacy/LegacyInputField.hpp"

#include "platform/engine/label/TextField.hpp"

void LegacyInputField::openIME() {
    field_->attachWithIME();
}
void LegacyInputField::closeIME() {
    field_->detachWithIME();
}
void LegacyInputField::enableTouch(bool) {
    field_->setTouchEnabled(false);
}

std::shared_ptr<LegacyInputField> makeInputField(const std::string& placeholder, const LegacySize& size, int,
                                                 const std::string&, double font_size) {
    auto input = std::shared_ptr<LegacyInputField>(new LegacyInputField());
    auto field = engine::TextField::create(placeholder, "", font_size);
    field->setFontSize(font_size);
    field->setPlaceHolder(placeholder);
    field->setIgnoreAnchorPointForPosition(true);
    engine::Size dims = field->getDimensions();
    // A size of {200, 0} sets the width to 200 and keeps the field's own height; designed_ still
    // records the 0 as passed.
    if (size.width != 0) dims.width = size.width;
    if (size.height != 0) dims.height = size.height;
    field->setDimensions(dims);
    input->field_ = std::move(field);
    input->designed_ = size;
    return input;
}
