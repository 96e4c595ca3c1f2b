/*
 * Reads the index of action sheets, checks it and hands the resulting path lists to KzAssetMng.
 * Entries point into a shared pool by position, so read takes the pool first and then tests each
 * position against its size. register_all relies on that test and indexes the pool without one of
 * its own. Because read throws before register_all starts, a malformed index registers nothing.
 */
#include "src/legacy/Data/actions/KzActionAssets.hpp"

#include <any>
#include <nlohmann/json.hpp>

#include "platform/engine/base/FileUtils.hpp"
#include "src/legacy/Data/KzDataError.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const char* kFile = "legacy/Data/action_assets.json";

[[noreturn]] void fail(const std::string& field, const std::string& what) {
    throw KzDataError(kFile, field, what);
}

// The module has no value to give, hence the empty std::any; it is loaded for its effect on
// KzAssetMng.
KzModuleRegistrar register_index("legacy.Data.action_assets", [] {
    KzActionAssets::register_all(KzActionAssets::read(), platform().resources_path);
    return std::any{};
});

}  // namespace

namespace KzActionAssets {

Index read() {
    auto text = engine::FileUtils::instance().readText(kFile);
    if (!text) fail("", "the file is missing");
    nlohmann::json doc = KzDataModule::parse(kFile, *text);
    if (!doc.is_object()) fail("", "is not a record");
    Index index;
    if (!doc.contains("lists")) fail("lists", "is missing");
    const auto& lists = doc["lists"];
    if (!lists.is_array()) fail("lists", "is not a list");
    for (size_t i = 0; i < lists.size(); ++i) {
        const std::string field = "lists[" + std::to_string(i) + "]";
        if (!lists[i].is_array() || lists[i].empty()) fail(field, "is not a list of sheet paths");
        std::vector<std::string> paths;
        for (size_t j = 0; j < lists[i].size(); ++j) {
            if (!lists[i][j].is_string()) fail(field + "[" + std::to_string(j) + "]", "is not a text");
            paths.push_back(lists[i][j].get<std::string>());
        }
        index.lists.push_back(std::move(paths));
    }
    if (!doc.contains("entries")) fail("entries", "is missing");
    const auto& entries = doc["entries"];
    if (!entries.is_array()) fail("entries", "is not a list");
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string field = "entries[" + std::to_string(i) + "]";
        const auto& e = entries[i];
        if (!e.is_object()) fail(field, "is not a record");
        if (!e.contains("kind") || !e["kind"].is_number_integer())
            fail(field + ".kind", "is not a whole number");
        if (!e.contains("symbols") || !e["symbols"].is_object()) fail(field + ".symbols", "is not a record");
        const int kind = e["kind"].get<int>();
        // This test must come before the subscript below, which inserts the id. An entry with an
        // empty symbols record still registers its id, with no lists.
        if (index.entries.count(kind))
            fail(field + ".kind", "registers the id " + std::to_string(kind) + " twice");
        auto& map = index.entries[kind];
        for (auto it = e["symbols"].begin(); it != e["symbols"].end(); ++it) {
            const std::string sf = field + ".symbols." + it.key();
            int symbol = 0;
            try {
                size_t used = 0;
                symbol = std::stoi(it.key(), &used);
                // std::stoi stops at the first character it cannot use, so "12a" would read as 12
                // with 2 of 3 characters used. The throw joins stoi's own errors, for no digits or
                // a number too large, in one handler.
                if (used != it.key().size()) throw std::invalid_argument(it.key());
            } catch (const std::exception&) {
                fail(sf, "is not an action symbol");
            }
            // Negative and fractional numbers fail the unsigned test. With 5 lists, 4 is the last
            // position accepted.
            if (!it->is_number_unsigned() || it->get<size_t>() >= index.lists.size())
                fail(sf, "does not name a list of the pool");
            map[symbol] = it->get<size_t>();
        }
    }
    return index;
}

// Needs an index whose list positions are valid, as read produces. The prefix is joined without a
// separator, so it must bring its own slash, as "res/" does. Symbols that share a list each get
// their own copy of the paths.
std::vector<int> register_all(const Index& index, const std::string& resources_path) {
    std::vector<int> ids;
    for (const auto& [kind, symbols] : index.entries) {
        KzAssetMng::ActionAssets assets;
        for (const auto& [symbol, list] : symbols) {
            std::vector<std::string> paths;
            for (const auto& p : index.lists[list]) paths.push_back(resources_path + p);
            assets[symbol] = std::move(paths);
        }
        KzAssetMng::add_action_asset(kind, std::move(assets));
        ids.push_back(kind);
    }
    return ids;
}

}  // namespace KzActionAssets
