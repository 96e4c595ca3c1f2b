#pragma once
// A layer that builds the children of its record the first time it is shown.
#include <functional>

#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class UILazyLayer : public UILayer {
public:
    static std::shared_ptr<UILazyLayer> create(const nlohmann::json& record = nlohmann::json::object());

    bool _childrenCreated = false;
    std::function<void()> _lazyCallback;

    // Called once, after the children are built.
    void setLazyCallback(std::function<void()> callback) { _lazyCallback = std::move(callback); }
    void lazyCreate();
    void setVisible(bool visible) override;

protected:
    void construct(const nlohmann::json& record) override;

private:
    // The base constructor writes `visible` before this layer can hold children.
    bool constructed_ = false;
};

}  // namespace korin::display
