// Data modules as a patch brings them. Input: "<module>\n<file text>", e.g.
// "prop_item\n{...}": the text is installed as the module's patched copy and the module is
// loaded the way the boot loads it. A scene record ("scenes/scene_<id>", a scene that has a
// packaged record) is loaded by its id, as the game reads it.
//
// Checked: whatever the patched copy holds, the load goes on with the packaged copy (it
// refuses the patched one with a data error naming the file) and never fails otherwise: no
// other exception, no crash.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/KzPatchedCopy.hpp"
#include "src/legacy/Data/prop_scenes.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

// The id of "scenes/scene_<id>"; nothing for another name.
std::optional<int64_t> sceneId(const std::string& name) {
    constexpr std::string_view prefix = "scenes/scene_";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 || name.rfind(prefix, 0) != 0)
        return std::nullopt;
    int64_t id = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string name;
    std::string_view text;
    if (!kzfuzz::splitNamedFile(std::string_view(reinterpret_cast<const char*>(data), size), name, text))
        return 0;
    kzfuzz::silenceLog();
    auto& registry = ModuleRegistry::instance();
    if (const auto scene = sceneId(name)) {
        const std::string path = KzPropScenes::module_path(*scene);
        kzfuzz::resetWritableFolder();
        if (!engine::FileUtils::instance().isFileExist(KzDataModule::file_of(path))) return 0;
        registry.forget_results();
        KzIdConst::clear();
        prop_scenes().clear();
        kzfuzz::putContentFile(KzDataModule::file_of(path), text);
        kz_load_refusing_bad_patches([&] { prop_scenes().get(*scene); });
        kzfuzz::check(prop_scenes().is_loaded(*scene), "the scene record is not loaded");
        return 0;
    }
    const std::string module = KzDataModule::module_name(name);
    if (module.rfind("legacy.Data.", 0) != 0 || !registry.has_module(module)) return 0;

    kzfuzz::resetWritableFolder();
    registry.forget_results();
    KzIdConst::clear();
    kzfuzz::putContentFile(KzDataModule::file_of(module), text);
    kz_load_refusing_bad_patches([&] { registry.require(module); });
    kzfuzz::check(registry.is_loaded(module), "the module is not loaded");
    return 0;
}
