#include "src/korin/display/UIButton.hpp"

#include "src/korin/display/Behavior.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/UIImage.hpp"
#include "src/korin/display/UITextField.hpp"

namespace korin::display {

std::shared_ptr<UIButton> UIButton::create(const nlohmann::json& record) {
    return makeWidget<UIButton>("UIButton", record);
}

std::shared_ptr<engine::Node> UIButton::createNode() { return engine::Node::create(); }

void UIButton::construct(const nlohmann::json& rec) {
    UIWidget::construct(rec);
    nlohmann::json skinRec = nlohmann::json::object();
    for (const char* key : {"insetLeft", "insetRight", "insetTop", "insetBottom", "width", "height"})
        if (rec.contains(key)) skinRec[key] = rec[key];
    std::string normal = record::subText(rec, "skin", "normal");
    if (!normal.empty()) skinRec["skin"] = normal;
    _skin = UIImage::create(skinRec);
    nlohmann::json labelRec = nlohmann::json::object();
    for (const char* key : {"text", "fontSize", "shadowEnabled", "outlineEnabled"})
        if (rec.contains(key)) labelRec[key] = rec[key];
    if (rec.contains("fontColor")) labelRec["color"] = rec["fontColor"];
    _label = UITextField::create(labelRec);
    _label->cobj()->setIgnoreAnchorPointForPosition(false);  // placed by its centre
    cobj()->addChild(_skin->cobj(), 0);
    cobj()->addChild(_label->cobj(), 1);
    // A button whose record gives no size takes its skin's.
    if (getWidth() == 0 && getHeight() == 0) {
        auto s = _skin->cobj()->getContentSize();
        cobj()->setContentSize(s);
    }
    auto b = rec.find("behavior");
    if (b != rec.end() && b->is_boolean() && !b->get<bool>()) behavior = nullptr;
    else if (b != rec.end() && b->is_string() && b->get<std::string>() == "State") behavior = Behavior::State();
    else behavior = Behavior::Scale();
}

void UIButton::setSkin(const std::string& skin) {
    if (!_skin) return;
    _skin->setContent(skin);
    cobj()->setContentSize(_skin->cobj()->getContentSize());
}

void UIButton::layoutComplete(bool) {
    if (_label) _label->setPosition(getWidth() / 2, getHeight() / 2);
}

std::string UIButton::getText() { return _label ? _label->getText() : ""; }
void UIButton::setText(const std::string& text) {
    if (_label) _label->setText(text);
}
bool UIButton::getGray() { return _skin && _skin->getGray(); }
void UIButton::setGray(bool gray) {
    if (_skin) _skin->setGray(gray);
}

void UIButton::setWidth(double width) {
    UIWidget::setWidth(width);
    if (_skin) _skin->setWidth(width);
}

void UIButton::setHeight(double height) {
    UIWidget::setHeight(height);
    if (_skin) _skin->setHeight(height);
}

}  // namespace korin::display
