/*
 * Files the view class "Login" and its mediator class once, then binds the pair on each call.
 * Filing comes first because the binding looks up both classes by name in the registry.
 */
#include "src/system/login/LoginMediator.hpp"

#include "src/korin/ClassBuilder.hpp"
#include "src/korin/ClassRegistry.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/korin/display/UILayer.hpp"
#include "src/korin/display/ui.hpp"

namespace korin {

void LoginMediator::registerModule() {
    static bool filed = false;
    if (!filed) {
        filed = true;
        display::ui::class_<display::UILayer>("Login", "UILayer");
        ClassBuilder<LoginMediator>("LoginMediator", "EventDispatcher");
    }
    auto& registry = ClassRegistry::instance();
    Korin::instance().bindMediator(registry.find("LoginMediator"), registry.find("Login"));
}

}  // namespace korin
