#pragma once
// The start-up module: the framework's modules in their order (the application object with
// the widget toolkit, the shader programs, the framework's layout records, the update
// mediator's module). Modules load once per process; the application object is made when
// none exists (the engine must run a scene by then).
#include "platform/engine/base/Log.hpp"
#include "src/data/LayoutRecords.hpp"
#include "src/data/ShaderPrograms.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/shader/Shader.hpp"
#include "src/system/login/UpdateMediator.hpp"

namespace entry {

inline void init() {
    if (!korin::Korin::exists()) korin::Korin::create();
    static bool loaded = false;
    if (!loaded) {
        korin::display::registerDisplayClasses();
        korin::ShaderPrograms::load();
    }
    // The widget classes first: a layout record is checked against them when it loads.
    korin::UpdateMediator::registerModule();
    if (!loaded) {
        loaded = true;
        korin::LayoutRecords::load();
    }
}

}  // namespace entry
