#include "src/legacy/LaunchAssets.hpp"

#include "src/legacy/ModuleRegistry.hpp"

namespace LaunchAssets {

const std::vector<LaunchAsset>& list() {
    // The sheets the first screens (login, loading overlay, shared buttons and frames)
    // draw from. The shared frames come in pages by the screens that draw them (the login
    // screens, the role screens, the battle, the town); each picture is decoded when first
    // drawn, so a screen holds the pixels of the pages it draws only.
    static const std::vector<LaunchAsset> rows = {
        {"common/common.png", "common/common.plist"},
        {"common/common_role.png", "common/common_role.plist"},
        {"common/common_battle.png", "common/common_battle.plist"},
        {"common/common_town.png", "common/common_town.plist"},
        {"login/login.png", "login/login.plist"},
        {"loading/loading.png", "loading/loading.plist"},
    };
    return rows;
}

const std::vector<std::string>& firstScreenPictures() {
    // The logo, then the login screens' page of the shared frames.
    static const std::vector<std::string> pictures = {"loading/kz_logo.png", "common/common.png"};
    return pictures;
}

}  // namespace LaunchAssets

static KzModuleRegistrar registrar("legacy.LaunchAssets", [] { return std::any(&LaunchAssets::list()); });
