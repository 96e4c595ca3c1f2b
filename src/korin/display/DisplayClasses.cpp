#include "src/korin/display/DisplayClasses.hpp"

#include "src/korin/ClassBuilder.hpp"
#include "src/korin/display/ScrollClasses.hpp"
#include "src/korin/display/Stage.hpp"
#include "src/korin/display/UIButton.hpp"
#include "src/korin/display/UICheckBox.hpp"
#include "src/korin/display/UIHLayer.hpp"
#include "src/korin/display/UIImage.hpp"
#include "src/korin/display/UIItemRenderer.hpp"
#include "src/korin/display/UILazyLayer.hpp"
#include "src/korin/display/UIPopup.hpp"
#include "src/korin/display/UIProgress.hpp"
#include "src/korin/display/UIScene.hpp"
#include "src/korin/display/UISlider.hpp"
#include "src/korin/display/UITextBMFont.hpp"
#include "src/korin/display/UITextField.hpp"
#include "src/korin/display/UITextInput.hpp"
#include "src/korin/display/UIVLayer.hpp"
#include "src/korin/display/UIWindow.hpp"

namespace korin::display {

namespace {

using json = nlohmann::json;

void registerWidget() {
    ClassBuilder<UIWidget> b("UIWidget", "EventDispatcher");
    b.ctor([](UIWidget& w, const json& args) { w.initialize(args); });
    // Node-backed properties.
    b.property<double>("x", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getX(); },
                       [](UIWidget& w, double v) { w.setX(v); });
    b.property<double>("y", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getY(); },
                       [](UIWidget& w, double v) { w.setY(v); });
    b.property<double>("scaleX", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getScaleX(); },
                       [](UIWidget& w, double v) { w.setScaleX(v); });
    b.property<double>("scaleY", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getScaleY(); },
                       [](UIWidget& w, double v) { w.setScaleY(v); });
    b.property<double>("rotation", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getRotation(); },
                       [](UIWidget& w, double v) { w.setRotation(v); });
    b.property<double>("anchorX", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getAnchorX(); },
                       [](UIWidget& w, double v) { w.setAnchorX(v); });
    b.property<double>("anchorY", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getAnchorY(); },
                       [](UIWidget& w, double v) { w.setAnchorY(v); });
    b.property<bool>("visible", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getVisible(); },
                     [](UIWidget& w, bool v) { w.setVisible(v); });
    b.property<double>("alpha", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getAlpha(); },
                       [](UIWidget& w, double v) { w.setAlpha(v); });
    b.property<uint32_t>("color", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getColor(); },
                         [](UIWidget& w, uint32_t v) { w.setColor(v); });
    b.property<double>("width", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getWidth(); },
                       [](UIWidget& w, double v) { w.setWidth(v); });
    b.property<double>("height", [](const UIWidget& w) { return const_cast<UIWidget&>(w).getHeight(); },
                       [](UIWidget& w, double v) { w.setHeight(v); });
    b.getter<bool>("stage", [](const UIWidget& w) { return w.getStage() != nullptr; });
    b.getter<bool>("cobj", [](const UIWidget& w) { return w.hasNode(); });
    // Plain fields, readable and writable by name.
    b.property<bool>("pressed", [](const UIWidget& w) { return w.pressed; }, [](UIWidget& w, bool v) { w.pressed = v; });
    b.property<int>("pressedID", [](const UIWidget& w) { return w.pressedID; },
                    [](UIWidget& w, int v) { w.pressedID = v; });
    b.property<bool>("initialized", [](const UIWidget& w) { return w.initialized; },
                     [](UIWidget& w, bool v) { w.initialized = v; });
    b.getter<json>("data", [](const UIWidget& w) { return w.data; });
    b.property<std::string>("name", [](const UIWidget& w) { return w.name; },
                            [](UIWidget& w, std::string v) { w.name = std::move(v); });
    b.property<std::string>("clickSound", [](const UIWidget& w) { return w.clickSound; },
                            [](UIWidget& w, std::string v) { w.clickSound = std::move(v); });
    b.property<std::string>("horizontalAlign", [](const UIWidget& w) { return w.horizontalAlign; },
                            [](UIWidget& w, std::string v) { w.horizontalAlign = std::move(v); });
    b.property<std::string>("verticalAlign", [](const UIWidget& w) { return w.verticalAlign; },
                            [](UIWidget& w, std::string v) { w.verticalAlign = std::move(v); });
    auto num = [&b](const char* key, double UIWidget::*field) {
        b.property<double>(key, [field](const UIWidget& w) { return w.*field; },
                           [field](UIWidget& w, double v) { w.*field = v; });
    };
    num("left", &UIWidget::left);
    num("center", &UIWidget::center);
    num("right", &UIWidget::right);
    num("top", &UIWidget::top);
    num("middle", &UIWidget::middle);
    num("bottom", &UIWidget::bottom);
    num("percentWidth", &UIWidget::percentWidth);
    num("percentHeight", &UIWidget::percentHeight);
    b.property<bool>("touchEnabled", [](const UIWidget& w) { return w.touchEnabled; },
                     [](UIWidget& w, bool v) { w.touchEnabled = v; });
    b.getter<bool>("behavior", [](const UIWidget& w) { return w.behavior != nullptr; });
    b.getter<bool>("parent", [](const UIWidget& w) { return w.parent != nullptr; });
}

void registerLayers() {
    ClassBuilder<UILayer> layer("UILayer", "UIWidget");
    layer.property<bool>("touchChildren", [](const UILayer& l) { return l.touchChildren; },
                         [](UILayer& l, bool v) { l.touchChildren = v; });
    layer.getter<bool>("layout", [](const UILayer& l) { return l.layout != nullptr; });
    layer.getter<size_t>("children", [](const UILayer& l) { return l.getChildren().size(); });
    layer.getter<int>("_orderIndex", [](const UILayer& l) { return l._orderIndex; });
    layer.getter<bool>("backgroundImage", [](const UILayer& l) { return l.backgroundImage != nullptr; });

    ClassBuilder<Stage> stage("Stage", "UILayer");
    stage.setterOff("stage");
    stage.getter<bool>("focus", [](const Stage& s) { return s.getFocus() != nullptr; });
    ClassBuilder<UIScene> scene("UIScene", "UILayer");
    scene.getter<bool>("popup", [](const UIScene& s) { return s.popup != nullptr; });
    scene.getter<json>("assets", [](const UIScene& s) { return json(s.assets); });
    ClassBuilder<UIPopup>("UIPopup", "UILayer");
    ClassBuilder<UIWindow> window("UIWindow", "UILayer");
    window.getter<bool>("opening", [](const UIWindow& w) { return w.opening; });
    window.getter<bool>("closing", [](const UIWindow& w) { return w.closing; });
    window.method("closeButtonOnClick", [](UIWindow& w, const Event&) { w.closeButtonOnClick(); });
    ClassBuilder<UILazyLayer>("UILazyLayer", "UILayer");
    ClassBuilder<UIItemRenderer> item("UIItemRenderer", "UILayer");
    item.property<json>("dataProvider", [](const UIItemRenderer& r) { return r.getDataProvider(); },
                        [](UIItemRenderer& r, json v) { r.setDataProvider(v); });
    ClassBuilder<UIHLayer>("UIHLayer", "UILayer");
    ClassBuilder<UIVLayer>("UIVLayer", "UILayer");
}

void registerLeaves() {
    ClassBuilder<UIButton> button("UIButton", "UIWidget");
    button.property<std::string>("text", [](const UIButton& b) { return const_cast<UIButton&>(b).getText(); },
                                 [](UIButton& b, std::string v) { b.setText(v); });
    button.property<bool>("gray", [](const UIButton& b) { return const_cast<UIButton&>(b).getGray(); },
                          [](UIButton& b, bool v) { b.setGray(v); });
    ClassBuilder<UICheckBox> check("UICheckBox", "UIButton");
    check.property<bool>("selected", [](const UICheckBox& c) { return c.getSelected(); },
                         [](UICheckBox& c, bool v) { c.setSelected(v); });
    ClassBuilder<UIImage> image("UIImage", "UIWidget");
    image.property<bool>("gray", [](const UIImage& i) { return const_cast<UIImage&>(i).getGray(); },
                         [](UIImage& i, bool v) { i.setGray(v); });
    ClassBuilder<UIProgress> progress("UIProgress", "UIWidget");
    progress.property<double>("percent", [](const UIProgress& p) { return const_cast<UIProgress&>(p).getPercent(); },
                              [](UIProgress& p, double v) { p.setPercent(v); });
    progress.property<bool>("gray", [](const UIProgress& p) { return const_cast<UIProgress&>(p).getGray(); },
                            [](UIProgress& p, bool v) { p.setGray(v); });
    ClassBuilder<UISlider> slider("UISlider", "UIWidget");
    slider.property<double>("value", [](const UISlider& s) { return s.getValue(); },
                            [](UISlider& s, double v) { s.setValue(v); });

    ClassBuilder<TextBase> text("TextBase", "UIWidget");
    text.property<std::string>("text", [](const TextBase& t) { return const_cast<TextBase&>(t).getText(); },
                               [](TextBase& t, std::string v) { t.setText(v); });
    text.property<uint32_t>("textColor", [](const TextBase& t) { return const_cast<TextBase&>(t).getTextColor(); },
                            [](TextBase& t, uint32_t v) { t.setTextColor(v); });
    ClassBuilder<UITextBMFont>("UITextBMFont", "TextBase");
    ClassBuilder<UITextField> field("UITextField", "TextBase");
    field.property<double>("fontSize", [](const UITextField& f) { return f.getFontSize(); },
                           [](UITextField& f, double v) { f.setFontSize(v); });
    ClassBuilder<UITextInput> input("UITextInput", "TextBase");
    input.property<std::string>("placeHolder",
                                [](const UITextInput& t) { return const_cast<UITextInput&>(t).getPlaceHolder(); },
                                [](UITextInput& t, std::string v) { t.setPlaceHolder(v); });
    input.getter<int>("maxLength", [](const UITextInput& t) { return t.maxLength; });
    input.method("focusInHandler", [](UITextInput& t, const Event&) { t.focusInHandler(); });
    input.method("focusOutHandler", [](UITextInput& t, const Event&) { t.focusOutHandler(); });
}

}  // namespace

void registerDisplayClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerWidget();
    registerLayers();
    registerLeaves();
    registerScrollClasses();
}

std::shared_ptr<UIWidget> makeWidgetByName(const std::string& classname, const nlohmann::json& record) {
    registerDisplayClasses();
    auto obj = ClassRegistry::create(classname, record.is_object() ? record : nlohmann::json::object());
    auto widget = std::dynamic_pointer_cast<UIWidget>(obj);
    kzAssert(widget != nullptr, "'" + classname + "' is not a widget class");
    return widget;
}

}  // namespace korin::display
