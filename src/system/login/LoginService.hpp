#pragma once
// An empty extension point of the launcher: a service for the login, loaded with the update
// module and registered by nobody.
#include "src/korin/app/Service.hpp"

namespace korin {

class LoginService : public Service {
public:
    LoginService() = default;
};

}  // namespace korin
