#include "src/korin/display/UILazyLayer.hpp"

#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/ui.hpp"

namespace korin::display {

std::shared_ptr<UILazyLayer> UILazyLayer::create(const nlohmann::json& record) {
    return makeWidget<UILazyLayer>("UILazyLayer", record);
}

void UILazyLayer::construct(const nlohmann::json& rec) {
    UILayer::construct(rec);
    constructed_ = true;
    // A record that does not start hidden gets its children at once, now that the
    // layer can hold them.
    if (getVisible()) lazyCreate();
}

void UILazyLayer::setVisible(bool visible) {
    UILayer::setVisible(visible);
    if (visible && constructed_) lazyCreate();
}

void UILazyLayer::lazyCreate() {
    if (_childrenCreated) return;
    _childrenCreated = true;
    ui::instantiate(data, std::static_pointer_cast<UILayer>(self()));
    if (auto callback = std::move(_lazyCallback)) {
        _lazyCallback = nullptr;
        callback();
    }
}

}  // namespace korin::display
