/*
 * Turns action model files into shared read-only records and keeps them in one map by model id.
 * read() does the file work and throws on failure; get() and preload() wrap it, store what it
 * returns and turn a KzDataError into nullptr or false. Each id in the catalogue is also
 * registered as a module whose loader calls read() directly, so a load by that route neither
 * consults nor fills the map.
 */
#include "src/legacy/Data/actions/KzActionModelMng.hpp"

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/actions/KzActionCatalogue.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

std::map<int, KzActionModelPtr>& cache() {
    static std::map<int, KzActionModelPtr> records;
    return records;
}

// Each model file is also a game-layer module, so require_ex("Data/actions/action_1")
// answers the same validated record (as a KzActionModelPtr).
struct RegisterModelModules {
    // Runs during static initialisation, so model_ids() has to work before main() starts. No model
    // file is opened here; only the loaders are handed over.
    RegisterModelModules() {
        for (int kind : KzActionCatalogue::model_ids())
            ModuleRegistry::instance().register_module(KzActionModelMng::module_name(kind), [kind] {
                return std::any(KzActionModelMng::read(kind));
            });
    }
} register_model_modules;

}  // namespace

namespace KzActionModelMng {

std::string module_name(int kind) {
    return "legacy.Data.actions.action_" + std::to_string(kind);
}

std::string file_name(int kind) {
    return "legacy/Data/actions/action_" + std::to_string(kind) + ".json";
}

KzActionModelPtr read(int kind) {
    const std::string file = file_name(kind);
    // findFile first: a missing model file is our error to report, not a search-path log line.
    auto& files = engine::FileUtils::instance();
    const std::string path = files.findFile(file);
    // An empty path and a failed read both end as nullopt, so the two cases share one error.
    auto text = path.empty() ? std::nullopt : files.readText(path);
    if (!text) throw KzDataError(file, "", "the file is missing");
    nlohmann::json doc = KzDataModule::parse(file, *text);
    return std::make_shared<const KzActionModel>(KzActionModel::parse(file, doc, kind));
}

KzActionModelPtr get(int kind) {
    auto it = cache().find(kind);
    if (it != cache().end()) return it->second;
    try {
        KzActionModelPtr model = read(kind);
        cache()[kind] = model;
        return model;
    } catch (const KzDataError& e) {
        engine::log(std::string("[ERR] [KzActionModelMng] ") + e.what());
        return nullptr;
    }
}

bool preload(int kind) {
    try {
        // Since C++17 the right side of an assignment is evaluated first: when read() throws, no
        // null entry for this id is left behind, and is_cached() keeps its answer.
        cache()[kind] = read(kind);
        return true;
    } catch (const KzDataError&) {
        return false;
    }
}

void purge() {
    cache().clear();
}

bool is_cached(int kind) {
    return cache().count(kind) != 0;
}

}  // namespace KzActionModelMng
