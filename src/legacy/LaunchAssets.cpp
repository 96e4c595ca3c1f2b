#include "src/legacy/LaunchAssets.hpp"

#include "src/legacy/ModuleRegistry.hpp"

namespace LaunchAssets {

const std::vector<LaunchAsset>& list() {
    // The sheets the first screens (login, loading overlay, shared buttons and frames)
    // draw from.
    static const std::vector<LaunchAsset> rows = {
        {"common/common.png", "common/common.plist"},
        {"login/login.png", "login/login.plist"},
        {"loading/loading.png", "loading/loading.plist"},
    };
    return rows;
}

}  // namespace LaunchAssets

static KzModuleRegistrar registrar("legacy.LaunchAssets", [] { return std::any(&LaunchAssets::list()); });
