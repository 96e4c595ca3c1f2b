/*
 * Attaches a ScrollImpl made from the record after the base is constructed.
 */
#include "src/korin/display/UIScroller.hpp"

namespace korin::display {

void UIScroller::construct(const nlohmann::json& rec) {
    ScrollBase::construct(rec);
    scrollImpl = ScrollImpl::create(this, rec);
}

}  // namespace korin::display
