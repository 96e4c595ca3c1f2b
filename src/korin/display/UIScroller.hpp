#pragma once
// The free scroller: any content on a canvas, scrolled by its own engine made from its
// record (horizontalEnabled, horizontalScrollAlign, verticalEnabled, verticalScrollAlign).
#include "src/korin/display/supports/ScrollBase.hpp"

namespace korin::display {

class UIScroller : public ScrollBase {
public:
    bool getHorizontalEnabled() const { return scrollImpl->horizontalEnabled; }
    void setHorizontalEnabled(bool on) { scrollImpl->horizontalEnabled = on; }
    const std::string& getHorizontalScrollAlign() const { return scrollImpl->horizontalScrollAlign; }
    void setHorizontalScrollAlign(const std::string& align) { scrollImpl->horizontalScrollAlign = align; }
    bool getVerticalEnabled() const { return scrollImpl->verticalEnabled; }
    void setVerticalEnabled(bool on) { scrollImpl->verticalEnabled = on; }
    const std::string& getVerticalScrollAlign() const { return scrollImpl->verticalScrollAlign; }
    void setVerticalScrollAlign(const std::string& align) { scrollImpl->verticalScrollAlign = align; }

protected:
    void construct(const nlohmann::json& record) override;
};

}  // namespace korin::display
