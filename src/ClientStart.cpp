#include "src/ClientStart.hpp"

#include <cstdio>

#include "platform/backend/ClientBackend.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/native/Settings.hpp"
#include "src/main.hpp"
#include "src/system/login/GameLayerStart.hpp"

namespace entry {

namespace {

bool isSetting(const std::string& arg) {
    return arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos;
}

}  // namespace

std::vector<std::string> takeSettings(int argc, const char* const* argv) {
    auto& settings = korin::Settings::instance();
    settings.loadEnvironment();
    settings.loadArguments(argc, argv);
    const std::string file = settings.get("settings_file");
    if (!file.empty()) {
        if (!settings.loadFile(file)) std::fprintf(stderr, "kzclient: cannot read the settings file\n");
        // The file is the weakest source: environment and command line win over it.
        settings.loadEnvironment();
        settings.loadArguments(argc, argv);
    }
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i)
        if (!isSetting(argv[i])) rest.emplace_back(argv[i]);
    return rest;
}

bool start(backend::ClientBackend& client) {
    if (!client.open()) return false;
    engine::Director::instance().runWithScene(engine::Scene::create());
    load();
    main();
    return true;
}

void stop() {
    korin::GameLayerStart::stop();
    engine::Director::instance().end();
}

}  // namespace entry
