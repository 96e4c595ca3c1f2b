// Data modules as a patch brings them. Input: "<module>\n<file text>", e.g.
// "prop_item\n{...}": the text is installed as the module's patched copy and the module is
// loaded the way the boot loads it.
//
// Checked: whatever the patched copy holds, the load goes on with the packaged copy (it
// refuses the patched one with a data error naming the file) and never fails otherwise: no
// other exception, no crash.
#include <cstdint>
#include <string>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/KzPatchedCopy.hpp"
#include "src/legacy/ModuleRegistry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string name;
    std::string_view text;
    if (!kzfuzz::splitNamedFile(std::string_view(reinterpret_cast<const char*>(data), size), name, text))
        return 0;
    auto& registry = ModuleRegistry::instance();
    const std::string module = KzDataModule::module_name(name);
    if (module.rfind("legacy.Data.", 0) != 0 || !registry.has_module(module)) return 0;

    kzfuzz::silenceLog();
    kzfuzz::resetWritableFolder();
    registry.forget_results();
    KzIdConst::clear();
    kzfuzz::putContentFile(KzDataModule::file_of(module), text);
    kz_load_refusing_bad_patches([&] { registry.require(module); });
    kzfuzz::check(registry.is_loaded(module), "the module is not loaded");
    return 0;
}
