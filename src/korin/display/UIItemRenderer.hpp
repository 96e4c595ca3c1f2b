#pragma once
// The base of list items: shows one data item.
#include "src/korin/display/UILayer.hpp"

namespace korin::display {

class UIItemRenderer : public UILayer {
public:
    const nlohmann::json& getDataProvider() const { return dataProvider_; }
    void setDataProvider(const nlohmann::json& item) {
        dataProvider_ = item;
        onDataChange(item);
    }
    virtual void onDataChange(const nlohmann::json& /*item*/) {}

private:
    nlohmann::json dataProvider_;
};

}  // namespace korin::display
