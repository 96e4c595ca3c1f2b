// The game layer's boot as the launcher's hand-over runs it (the compatibility layer, the
// boot module and every module of the load order: the data tables read, parsed and built)
// beside a plain read and parse of the same JSON files: for each, open, fstat, one read into
// a string of the file's size, close, then the project's own JSON reader into a document.
// The warm boot finds the launch pictures in the texture cache, as every boot after the
// first in a process does; the cold boot empties the caches first, as the client's one
// hand-over meets them, and its reference also reads the launch pictures' files (the boot
// reads them and decodes each on its first use). Another pair times the warm boot beside
// reading the same files into the flat trees the data modules build their tables from. A
// fourth times each launch picture's load and decoding into the texture cache beside a
// plain IMG_Load of the same file, and checks that the texture holds the decoded pixels. A
// fifth reads the same files alone: the file layer's readText by the names the boot asked
// for, beside the plain read. The files are the JSON files the first boot opened, caught by
// an interposed open(). After timing, each boot pair checks the tables and the id constants
// the boot built against the plain side's documents and fails the run when they differ.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdarg>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bench/SideBySide.hpp"
#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/texture/TextureCache.hpp"
#include "platform/native/Json.hpp"
#include "platform/native/JsonTree.hpp"
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Data/KzDataModule.hpp"
#include "src/legacy/Data/KzDefineModules.hpp"
#include "src/legacy/Data/KzIdConst.hpp"
#include "src/legacy/Data/prop_daily_task.hpp"
#include "src/legacy/Data/prop_destiny.hpp"
#include "src/legacy/Data/prop_item.hpp"
#include "src/legacy/Data/prop_mon_partner.hpp"
#include "src/legacy/Data/prop_monster.hpp"
#include "src/legacy/Data/prop_npc.hpp"
#include "src/legacy/Data/prop_partner_data.hpp"
#include "src/legacy/Data/prop_quest.hpp"
#include "src/legacy/Data/prop_skill.hpp"
#include "src/legacy/Data/prop_stage.hpp"
#include "src/legacy/Data/prop_store.hpp"
#include "src/legacy/Data/prop_strengthen.hpp"
#include "src/legacy/LaunchAssets.hpp"
#include "src/legacy/LegacyCompat.hpp"
#include "src/legacy/ModuleRegistry.hpp"
#include "src/legacy/Timer/KzTimerMng.hpp"

namespace {

// Full paths of the JSON files opened while `recording` is set, in order, each once.
bool recording = false;
std::vector<std::string> opened;

void note(const char* path) {
    if (!recording || path == nullptr) return;
    const size_t n = std::strlen(path);
    if (n < 5 || std::strcmp(path + n - 5, ".json") != 0) return;
    for (const auto& p : opened)
        if (p == path) return;
    opened.emplace_back(path);
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    using Open = int (*)(const char*, int, ...);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    const int fd = real(path, flags, mode);
    if (fd >= 0) note(path);  // the lookup tries search folders that lack the file
    return fd;
}

namespace {

void boot() {
    KzSession::clear();
    KzTimerMng::clear_all_timer();
    LegacyCompat::unload();
    ModuleRegistry::instance().forget_results();
    KzIdConst::clear();
    LegacyCompat::load();
}

// The boot's files, found by booting once.
const std::vector<std::string>& bootFiles() {
    static const std::vector<std::string> files = [] {
        recording = true;
        boot();
        recording = false;
        return opened;
    }();
    return files;
}

// The name the file layer answers with this full path (the path past its search folder).
std::string resourceName(const std::string& full) {
    for (const auto& dir : engine::FileUtils::instance().searchPaths())
        if (full.rfind(dir, 0) == 0) return full.substr(dir.size());
    return full;
}

std::string plainRead(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        text.resize(size_t(st.st_size));
        const ssize_t n = ::read(fd, text.data(), text.size());
        text.resize(n > 0 ? size_t(n) : 0);
    }
    ::close(fd);
    return text;
}

// The launch pictures by the names the boot loads them under, and their full paths.
struct LaunchPicture {
    std::string name, path;
};
const std::vector<LaunchPicture>& launchPictures() {
    static const std::vector<LaunchPicture> pictures = [] {
        std::vector<LaunchPicture> list;
        for (const auto& asset : LaunchAssets::list()) {
            const std::string name = std::string(RESOURCE_PATH) + asset.picture;
            list.push_back({name, engine::FileUtils::instance().findFile(name)});
        }
        return list;
    }();
    return pictures;
}

void plainParse(const std::vector<std::string>& files, size_t& bytes) {
    bytes = 0;
    for (const auto& path : files) {
        const std::string text = plainRead(path);
        bytes += text.size();
        auto doc = korin::Json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
}

// The same files read into the flat trees the data modules read their tables from.
void plainTreeRead(const std::vector<std::string>& files) {
    for (const auto& path : files) {
        auto tree = korin::JsonTree::read(plainRead(path), korin::JsonLimits{}.maxDepth);
        benchmark::DoNotOptimize(tree);
    }
}

void plainPictureLoad(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
}

// The plain side's document of a data module the boot read (an object), or the error text.
korin::JsonResult bootDocument(const std::string& module, const std::vector<std::string>& files) {
    const std::string tail = "/legacy/Data/" + module + ".json";
    const std::string* path = nullptr;
    for (const auto& f : files)
        if (f.size() > tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0) path = &f;
    korin::JsonResult doc;
    if (!path) {
        doc.error = module + ": the boot read no " + tail;
        return doc;
    }
    doc = korin::Json::parse(plainRead(*path));
    if (!doc || !doc.value->is_object()) {
        doc.value.reset();
        doc.error = module + ": its document does not parse";
    }
    return doc;
}

// The boot's tables beside the plain side's documents of the same files: each table was
// built by the boot itself (not on a later look), with a row under every key of its
// document (a decimal or an id constant) and no other; the monster groups hold the main
// monster and every spawn row, each of its ten cells, as their documents give them. "" when
// all hold, else what differs.
template <class Table>
std::string sameRows(const std::string& module, const Table& (*table)(),
                     const std::vector<std::string>& files,
                     const std::function<std::string(const Table&, const nlohmann::json&)>& rows = {}) {
    if (!ModuleRegistry::instance().is_loaded("legacy.Data." + module))
        return module + " was not built by the boot";
    const auto doc = bootDocument(module, files);
    if (!doc.ok()) return doc.error;
    std::set<int64_t> keys, built;
    for (const auto& [text, row] : doc.value->items()) {
        int64_t key = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (ec != std::errc() || end != text.data() + text.size()) {
            const auto id = KzIdConst::resolve(text);
            if (!id) return module + ": key " + text + " names no constant";
            key = *id;
        }
        keys.insert(key);
    }
    for (const auto& [key, row] : table()) built.insert(key);
    if (keys != built)
        return module + ": " + std::to_string(built.size()) + " rows built for " +
               std::to_string(keys.size()) + " keys, or other keys";
    return rows ? rows(table(), *doc.value) : "";
}

// An id cell as the tables read it: a whole number or an id constant's name (-1 for neither).
int64_t idOf(const nlohmann::json& cell) {
    if (cell.is_number_integer()) return cell.get<int64_t>();
    return cell.is_string() ? KzIdConst::resolve(cell.get<std::string>()).value_or(-1) : -1;
}

// A flag cell as the tables read it: true/false or 1/0.
bool flagOf(const nlohmann::json& cell) {
    return cell.is_boolean() ? cell.get<bool>() : cell.get<int64_t>() == 1;
}

// Each id-constant module the boot loaded defines every constant of its document with the
// document's value, and no other.
std::string sameConstants(const std::vector<std::string>& files) {
    for (const auto& name : KzDefineModules::names()) {
        if (!ModuleRegistry::instance().is_loaded(KzDataModule::module_name(name))) continue;
        const auto doc = bootDocument(name, files);
        if (!doc.ok()) return doc.error;
        const auto& constants = KzDefineModules::require(name);
        if (constants.size() != doc.value->size()) return name + ": another number of constants";
        for (const auto& [constant, value] : doc.value->items()) {
            const auto kept = constants.find(constant);
            if (kept == constants.end() || !value.is_number_integer() ||
                kept->second != value.get<int64_t>() || KzIdConst::resolve(constant) != value.get<int64_t>())
                return name + ": " + constant + " differs from its document";
        }
    }
    return "";
}

std::string checkTables(const std::vector<std::string>& files) {
    const std::function<std::string(const KzPropMonster&, const nlohmann::json&)> groups =
        [](const KzPropMonster& table, const nlohmann::json& doc) -> std::string {
        for (const auto& [text, record] : doc.items()) {
            const auto* row = table.get(idOf(record.at("ID")));
            const auto& spawns = record.at("MonList");
            if (!row || row->MainMonID != idOf(record.at("MainMonID")) ||
                row->MonList.size() != spawns.size())
                return "prop_monster: the group under " + text + " differs from its document";
            for (size_t i = 0; i < spawns.size(); ++i) {
                const KzSpawnRow& built = row->MonList[i];
                const auto& cells = spawns[i];
                if (built.combatant != idOf(cells.at(0)) || built.column != cells.at(1).get<int64_t>() ||
                    built.row != cells.at(2).get<int64_t>() || built.friendly != flagOf(cells.at(3)) ||
                    built.face != cells.at(4).get<int64_t>() ||
                    built.drama_index != cells.at(5).get<int64_t>() ||
                    built.attack_path != cells.at(6).get<int64_t>() ||
                    built.walk_speed != cells.at(7).get<double>() ||
                    built.always_on_ground != flagOf(cells.at(8)) || built.scale != cells.at(9).get<double>())
                    return "prop_monster: spawn row " + std::to_string(i + 1) + " of " + text +
                           " differs from its document";
            }
        }
        return "";
    };
    for (const auto& fault :
         {sameRows("prop_monster", &propMonster, files, groups), sameRows("prop_item", &propItem, files),
          sameRows("prop_stage", &propStage, files), sameRows("prop_quest", &propQuest, files),
          sameRows("prop_partner_data", &propPartnerData, files),
          sameRows("prop_mon_partner", &propMonPartner, files), sameRows("prop_skill", &propSkill, files),
          sameRows("prop_npc", &propNpc, files), sameRows("prop_store", &propStore, files),
          sameRows("prop_destiny", &propDestiny, files), sameRows("prop_daily_task", &propDailyTask, files),
          sameRows("prop_strengthen", &propStrengthen, files), sameConstants(files)})
        if (!fault.empty()) return fault;
    return "";
}

void coldBoot() {
    engine::TextureCache::instance().removeAllTextures();
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    boot();
}

void BM_DataBoot(benchmark::State& state) {
    const auto& files = bootFiles();
    size_t bytes = 0;
    SideBySide timing(state);
    for (auto _ : state) timing.round(boot, [&] { plainParse(files, bytes); });
    timing.report();
    if (const std::string fault = checkTables(files); !fault.empty()) state.SkipWithError(fault.c_str());
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DataBoot)->Unit(benchmark::kMillisecond);

// The warm boot beside reading the same files into the trees the tables are built from: the
// share of the boot that is table building and the modules' own work, past the reading.
void BM_DataBootBesideTreeRead(benchmark::State& state) {
    const auto& files = bootFiles();
    SideBySide timing(state);
    for (auto _ : state) timing.round(boot, [&] { plainTreeRead(files); });
    timing.report();
    if (const std::string fault = checkTables(files); !fault.empty()) state.SkipWithError(fault.c_str());
}
BENCHMARK(BM_DataBootBesideTreeRead)->Unit(benchmark::kMillisecond);

void BM_DataBootCold(benchmark::State& state) {
    const auto& files = bootFiles();
    const auto& pictures = launchPictures();
    size_t bytes = 0;
    SideBySide timing(state);
    for (auto _ : state) {
        timing.round(coldBoot, [&] {
            plainParse(files, bytes);
            for (const auto& picture : pictures) benchmark::DoNotOptimize(plainRead(picture.path));
        });
    }
    timing.report();
    if (const std::string fault = checkTables(files); !fault.empty()) state.SkipWithError(fault.c_str());
    coldBoot();  // leaves the caches as a boot does
}
BENCHMARK(BM_DataBootCold)->Unit(benchmark::kMillisecond);

// One launch picture (in LaunchAssets' order: the shared frames' pages for the login screens,
// the role screens, the battle and the town, then login and loading) into the texture cache,
// beside a plain IMG_Load of its file. Before timing, the texture must hold what IMG_Load decodes, as
// RGBA bytes.
void BM_LaunchPictureLoad(benchmark::State& state) {
    bootFiles();
    const LaunchPicture& picture = launchPictures()[size_t(state.range(0))];
    auto& cache = engine::TextureCache::instance();
    cache.removeTextureForKey(picture.name);
    const auto texture = cache.addImage(picture.name);
    SDL_Surface* decoded = IMG_Load(picture.path.c_str());
    SDL_Surface* rgba = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    bool same = texture && rgba && texture->getPixelsWide() == rgba->w && texture->getPixelsHigh() == rgba->h;
    for (int y = 0; same && y < rgba->h; ++y)
        same = std::memcmp(texture->pixels().data() + size_t(y) * size_t(rgba->w) * 4,
                           static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                           size_t(rgba->w) * 4) == 0;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
    if (!same) {
        state.SkipWithError("the texture's pixels differ from the decoded picture");
        return;
    }
    state.counters["pixels"] = double(texture->getPixelsWide()) * texture->getPixelsHigh();
    SideBySide timing(state);
    for (auto _ : state) {
        timing.round(
            [&] {
                cache.removeTextureForKey(picture.name);
                benchmark::DoNotOptimize(cache.addImage(picture.name)->pixels().data());
            },
            [&] { plainPictureLoad(picture.path); });
    }
    timing.report();
}
BENCHMARK(BM_LaunchPictureLoad)
    ->ArgName("picture")
    ->DenseRange(0, int(LaunchAssets::list().size()) - 1)
    ->Unit(benchmark::kMillisecond);

void BM_ReadBootFiles(benchmark::State& state) {
    const auto& files = bootFiles();
    std::vector<std::string> names;
    for (const auto& full : files) names.push_back(resourceName(full));
    auto& fileLayer = engine::FileUtils::instance();
    size_t projectBytes = 0, plainBytes = 0;
    SideBySide timing(state);
    for (auto _ : state) {
        timing.round(
            [&] {
                projectBytes = 0;
                for (const auto& name : names) {
                    auto text = fileLayer.readText(name);
                    projectBytes += text ? text->size() : 0;
                    benchmark::DoNotOptimize(text);
                }
            },
            [&] {
                plainBytes = 0;
                for (const auto& path : files) {
                    auto text = plainRead(path);
                    plainBytes += text.size();
                    benchmark::DoNotOptimize(text);
                }
            });
    }
    timing.report();
    if (projectBytes != plainBytes)
        state.SkipWithError("the file layer read other bytes than the plain read");
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(plainBytes);
}
BENCHMARK(BM_ReadBootFiles)->Unit(benchmark::kMillisecond);

}  // namespace
