#pragma once
// A named service that the application object holds under its name.
#include <string>

#include "src/korin/EventDispatcher.hpp"

namespace korin {

class Service : public EventDispatcher {
public:
    explicit Service(std::string name = "") : name(std::move(name)) {}
    std::string name;
    // Run by Korin::clean(); services that own something release it here.
    virtual void delete_() {}
};

}  // namespace korin
