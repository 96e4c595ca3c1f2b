#pragma once
// An empty extension point of the launcher: the mediator of a view class "Login" (a layer).
// Nothing loads this module; registerModule() files and binds the pair when called.
#include "src/korin/app/Mediator.hpp"

namespace korin {

class LoginMediator : public Mediator {
public:
    static void registerModule();
};

}  // namespace korin
