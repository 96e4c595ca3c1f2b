// The program's entry: settings and options, the backend, then the launcher's start and the
// director's frames.
//
// Settings ("--key=value" arguments, KZ_<KEY> variables, and the file named by the setting
// settings_file) are taken first; every other argument is the backend's.
#include "src/main.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/ClientBackend.hpp"
#include "platform/backend/ClientOptions.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/native/Settings.hpp"

namespace {

bool isSetting(const std::string& arg) {
    return arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos;
}

void loadSettings(int argc, char** argv) {
    auto& settings = korin::Settings::instance();
    settings.loadEnvironment();
    settings.loadArguments(argc, argv);
    const std::string file = settings.get("settings_file");
    if (file.empty()) return;
    if (!settings.loadFile(file)) std::fprintf(stderr, "kzclient: cannot read the settings file\n");
    // The file is the weakest source: environment and command line win over it.
    settings.loadEnvironment();
    settings.loadArguments(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    loadSettings(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (!isSetting(argv[i])) args.emplace_back(argv[i]);

    std::string error;
    auto options = backend::ClientOptions::parse(args, &error);
    if (!options) {
        std::fprintf(stderr, "kzclient: %s\n%s\n", error.c_str(), backend::ClientOptions::usage());
        return 2;
    }
    backend::ClientBackend client(*options);
    if (!client.open()) return 1;
    engine::Director::instance().runWithScene(engine::Scene::create());
    entry::load();
    entry::main();
    return client.run();
}
