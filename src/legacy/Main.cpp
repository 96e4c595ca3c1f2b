#include "src/legacy/Main.hpp"

#include <cstdlib>
#include <ctime>

#include "platform/engine/base/UserDefault.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/HostEntries.hpp"
#include "platform/native/Runtime.hpp"
#include "src/korin/sdk/ChannelSdk.hpp"
#include "src/legacy/Annouce/KzAnnouceController.hpp"
#include "src/legacy/Audio/KzAudioMng.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Controller.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/LaunchAssets.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Network/KzCenterNet.hpp"
#include "src/legacy/Network/KzNetUpcalls.hpp"
#include "src/legacy/Network/KzNetwork.hpp"
#include "src/legacy/Push/KzPushSettingController.hpp"
#include "src/legacy/Scene/KzSceneMng.hpp"
#include "src/legacy/Update/KzDownResourceController.hpp"
#include "src/legacy/Update/KzUpdateController.hpp"
#include "src/system/login/GameLayerStart.hpp"

namespace {

const utility::Trace log_main("[Main]");

}  // namespace

void init_global() {
    // The connection and the announcement fetch below rely on the globals set before them.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    g_os = platform().platform_code;
    g_debug = g_os == PLATFORM_WIN32;
    init_global_visibel_rect();
    g_res = 1;
    // One game-server connection per run: reset and reconnected, never replaced.
    if (!g_socket()) g_socket() = std::make_shared<KzNetwork>();
    g_center_socket().reset();
    KzUserDefault = &engine::UserDefault::instance();
    if (auto announce = kz_annouce_controller()) announce->init_announce();
}

void init_channel_sdk() {
    if (!platform().has_sdk) return;
    using korin::sdk::ChannelSdk;
    auto& sdk = ChannelSdk::instance();
    sdk.addEventListener(ChannelSdk::LOGOUT_SUCCESS, korin::Listener([](const korin::Event&) {
                             log_main("channel logout success");
                             destroy_session();
                             if (auto mng = kz_scene_mng()) mng->replay_by_login();
                         }));
    sdk.addEventListener(ChannelSdk::LOGOUT_FAILED, korin::Listener([](const korin::Event&) {}));
    sdk.addEventListener(
        ChannelSdk::SWITCH_ACCOUNT, korin::Listener([](const korin::Event& e) {
            auto text = [&e](size_t i) {
                const std::string* s = e.tryArg<std::string>(i);
                return s ? *s : std::string();
            };
            // The token is a credential: handed on, never traced.
            log_main("channel switch account: uid=" + text(0));
            destroy_session();
            if (auto mng = kz_scene_mng()) mng->replay_by_login(KzChannelAccount{text(0), text(1), text(2)});
        }));
}

void legacy_main() {
    if (!platform().has_sdk) korin::sdk::ChannelSdk::instance().setDisable();
    init_global();
    KzAudioMng::audio_init();
    if (auto scenes = kz_scene_mng()) scenes->run_scene();
    engine::Director::instance().setDisplayStats(false);
    init_notify_layer();
    init_channel_sdk();
    trace("platform code:" + std::to_string(platform().platform_code));
}

// ---- entry functions ----

void update_activity_version() {
    trace("[Main] update_activity_version!!!");
    if (KzSession::has("KzLoginController"))
        if (auto update = kz_update_controller()) update->check_activity_update();
    // Not run again once loaded; not there at all until the update controller is built.
    if (ModuleRegistry::instance().has_module(ModuleRegistry::module_name("Update/KzUpdateController")))
        require_ex("Update/KzUpdateController");
    if (auto update = kz_update_controller()) update->reload_update_script();
}

void resource_down_complete() {
    if (auto downloads = kz_down_resource_controller()) downloads->down_complete();
    trace("[Main] resource_down_complete!!! ");
}

void resouces_down_progress(const std::string& file, int percent) {
    if (auto downloads = kz_down_resource_controller()) downloads->down_progress(file, percent);
    trace("[Main] resouces_down_progress!!! " + file + std::to_string(percent));
}

void copy_assets_success() {}

std::string getLocalPushString(int type) {
    auto push = KzSession::get<KzPushSettingController>(KzPushSettingController::MEMBER);
    return push ? push->get_local_push_string(type) : std::string();
}

// ---- the boot module ----

void Main::load() {
    auto& host = platform();
    host.platform_code = Runtime().getPlatformCode();
    host.has_sdk = host.platform_code == PLATFORM_IOS || host.platform_code == PLATFORM_ANDROID;

    require_ex("Core/KzExtensions");
    require_ex("Configure");
    require_ex("Controller");

    auto& entries = korin::HostEntries::instance();
    entries.update_activity_version = update_activity_version;
    entries.resource_down_complete = resource_down_complete;
    entries.resouces_down_progress = resouces_down_progress;
    entries.copy_assets_success = copy_assets_success;
    entries.getLocalPushString = getLocalPushString;
}

static KzModuleRegistrar registrar(Main::MODULE, [] {
    Main::load();
    return std::any{};
});

// The launcher's hand-over: load the compatibility layer (which ends by loading this module),
// then start the game layer. Its end is the session's shutdown.
static const bool start_installed = [] {
    korin::GameLayerStart::set(
        [] {
            ModuleRegistry::instance().require(LegacyCompat::MODULE);
            LegacyCompat::follow_scheduler();
            // A hand-over after a relaunch in the same process: the shutdown took the boot
            // members, and the load-order module (loaded once) does not make them again.
            if (KzSession::size() == 0) KzSession::make_members(KzSession::BOOT_MEMBERS());
            // The modules that copy settings (the web-service URLs, the editor's switches)
            // take them anew at every hand-over, as the launcher does: a copy kept from the
            // first boot would hold the settings the process started with.
            auto& registry = ModuleRegistry::instance();
            for (const std::string& name : {std::string(Configure::MODULE),
                                            ModuleRegistry::module_name("Editor/KzUIEditor")})
                if (registry.is_loaded(name)) registry.reload(name);
            legacy_main();
            // The first screen has taken its pictures; one decoded ahead of other content
            // (replaced since) goes.
            engine::TextureCache::instance().dropDecodesAhead();
        },
        shutdown_session);
    korin::GameLayerStart::setPrepare([] {
        // Only a window draws them; headless, pixels are decoded when something reads them.
        if (!engine::Director::instance().getRenderer()) return;
        for (const auto& picture : LaunchAssets::firstScreenPictures())
            engine::TextureCache::instance().decodeAhead(std::string(RESOURCE_PATH) + picture);
    });
    return true;
}();
