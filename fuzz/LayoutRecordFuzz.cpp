// Layout records as a patch brings them. Input: "<file>\n<file text>", where the file is the
// launcher's record (data/layouts/update.json) or one of the game's layout modules
// (legacy/Data/layouts/layout_<symbol>.json); the text is installed as its patched copy.
//
// Checked: the launcher's records always load (a patched copy the checks refuse gives way to
// the packaged one); the game's layout module loads or refuses the copy with a data error,
// nothing else; and every record that passed the checks is built without a fault, an
// include cycle included.
#include <cstdint>
#include <string>

#include "fuzz/FuzzFolder.hpp"
#include "fuzz/FuzzInput.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "src/data/LayoutRecords.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "src/legacy/Layout/UICreator.hpp"
#include "src/legacy/Layout/UILayoutMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/system/login/UpdateUI.hpp"

namespace {

void buildGameLayouts() {
    static engine::TestDriver driver;
    static const bool registered = [] {
        UICreator::register_builtin();
        return true;
    }();
    (void)registered;
    UILayoutMng::add_data_layouts();
    for (const std::string& symbol : layouts().symbols()) UILayoutMng::create(symbol);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string name;
    std::string_view text;
    if (!kzfuzz::splitNamedFile(std::string_view(reinterpret_cast<const char*>(data), size), name, text))
        return 0;
    const bool launcher = name.rfind("data/layouts/", 0) == 0;
    const bool game = name.rfind("legacy/Data/layouts/layout_", 0) == 0;
    if (!launcher && !game) return 0;
    kzfuzz::silenceLog();
    kzfuzz::resetWritableFolder();
    kzfuzz::putContentFile(name, text);
    if (launcher) {
        // The widget classes a record is checked against, as the start-up registers them.
        static const bool registered = [] {
            korin::display::registerDisplayClasses();
            korin::UpdateUI::registerClass();
            return true;
        }();
        (void)registered;
        kzfuzz::check(korin::LayoutRecords::load(), "the launcher's records did not load");
        return 0;
    }
    auto& registry = ModuleRegistry::instance();
    registry.forget_results();
    KzIdConst::clear();
    try {
        layouts();
    } catch (const KzDataError& e) {
        kzfuzz::check(!std::string(e.what()).empty(), "a data error without a text");
        return 0;
    }
    buildGameLayouts();
    return 0;
}
