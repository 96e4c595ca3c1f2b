#include "tools/assetgen/Inventory.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int FIGURE_W = 96, FIGURE_H = 128;
constexpr int EFFECT_SIZE = 96;
constexpr int MAX_BACKGROUND_W = 2048;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

json readJson(const fs::path& path) {
    try {
        return json::parse(readText(path));
    } catch (const json::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// "act_100001_fightbreath_0003" -> {"act_100001_fightbreath", 3}; no index -> {name, -1}.
std::pair<std::string, int> splitIndex(const std::string& name) {
    static const std::regex indexed(R"((.*)_(\d+))");
    std::smatch m;
    if (std::regex_match(name, m, indexed)) return {m[1].str(), std::stoi(m[2].str())};
    return {name, -1};
}

// "act_12_attack1" -> model 12, action "attack1"; not a figure frame -> model 0.
std::pair<int, std::string> figureOf(const std::string& base) {
    static const std::regex act(R"(act_(\d+)_(.+))");
    std::smatch m;
    if (std::regex_match(base, m, act)) return {std::stoi(m[1].str()), m[2].str()};
    return {0, ""};
}

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The kind and default size a shared frame's name suggests.
Picture sharedPicture(const std::string& name) {
    Picture p;
    p.name = name;
    const auto [base, index] = splitIndex(name);
    if (contains(name, "button") || contains(name, "btn") || contains(name, "checkbox") ||
        contains(name, "gamepad") || contains(name, "_on") || contains(name, "_off") ||
        contains(name, "close") || contains(name, "comeback")) {
        p.kind = Kind::Button, p.width = 120, p.height = 48;
        if (contains(name, "square") || contains(name, "close") || contains(name, "checkbox") ||
            contains(name, "gamepad"))
            p.width = p.height = 64;
    } else if (contains(name, "_bar") || contains(name, "progress") || contains(name, "process")) {
        p.kind = Kind::Bar, p.width = 160, p.height = 20;
    } else if (name.rfind("icon_", 0) == 0 || contains(name, "_icon") || contains(name, "head")) {
        p.kind = Kind::Icon, p.width = p.height = 80;
    } else if (index >= 0 &&
               (contains(name, "effect") || contains(name, "efftect") || contains(name, "arrow") ||
                contains(name, "born") || contains(name, "dead") || contains(name, "level_up"))) {
        p.kind = Kind::Effect, p.width = p.height = EFFECT_SIZE, p.action = base, p.frame = index,
        p.frames = 8;
    } else if (name.rfind("count_down_", 0) == 0) {
        // The battle's count-down: a window large enough to carry its name.
        p.kind = Kind::Panel, p.width = 240, p.height = 140;
    } else {
        p.kind = Kind::Panel, p.width = 96, p.height = 64;
        if (contains(name, "line")) p.width = 96, p.height = 8;
    }
    return p;
}

// ---- model files and the model sheet index ----

void collectModels(const fs::path& data, Inventory& inv, std::set<std::string>& namedSheets) {
    const json assets = readJson(data / "action_assets.json");
    const auto& lists = assets.at("lists");
    for (const auto& list : lists)
        for (const auto& s : list) namedSheets.insert("res/" + s.get<std::string>());
    std::map<int, const json*> entries;
    for (const auto& e : assets.at("entries")) entries[e.at("kind").get<int>()] = &e.at("symbols");
    for (const auto& file : fs::directory_iterator(data / "actions")) {
        static const std::regex model(R"(action_(\d+)\.json)");
        std::smatch m;
        const std::string leaf = file.path().filename().string();
        if (!std::regex_match(leaf, m, model)) continue;
        const int id = std::stoi(m[1].str());
        const json actions = readJson(file.path());
        for (const auto& [symbol, action] : actions.items()) {
            if (!action.is_object() || !action.contains("frames")) continue;
            const auto& frames = action.at("frames");
            for (size_t i = 0; i < frames.size(); ++i) {
                const std::string name = frames[i].at("name").get<std::string>();
                const auto [base, index] = splitIndex(name);
                const auto [figureModel, figureAction] = figureOf(base);
                Picture p;
                p.name = name;
                p.frame = static_cast<int>(i);
                p.frames = static_cast<int>(frames.size());
                if (figureModel) {
                    p.kind = Kind::Figure, p.width = FIGURE_W, p.height = FIGURE_H;
                    p.model = figureModel, p.action = figureAction;
                } else {
                    p.kind = Kind::Effect, p.width = p.height = EFFECT_SIZE, p.action = base;
                }
                // The sheets the index names for this model's action; else the sheet of the
                // frame's own base name.
                std::vector<std::string> sheets;
                auto entry = entries.find(id);
                if (entry != entries.end() && entry->second->contains(symbol)) {
                    const size_t list = entry->second->at(symbol).get<size_t>();
                    for (const auto& s : lists.at(list)) sheets.push_back("res/" + s.get<std::string>());
                }
                if (sheets.empty()) sheets.push_back("res/images/actions/" + base + ".plist");
                bool placed = false;
                for (const auto& s : sheets) placed = placed || inv.hasFrame(s, name);
                if (!placed) inv.addFrame(sheets.front(), p);
            }
        }
    }
}

// ---- scene sheets and scene records ----

void collectScenes(const fs::path& data, Inventory& inv, std::set<std::string>& namedSheets) {
    const json assets = readJson(data / "scene_assets.json");
    for (const auto& scene : assets.at("scenes"))
        for (const auto& s : scene.at("sheets")) namedSheets.insert("res/" + s.get<std::string>());
    for (const auto& file : fs::directory_iterator(data / "scenes")) {
        if (file.path().extension() != ".json") continue;
        const json scene = readJson(file.path());
        const auto bg = scene.find("background");
        if (bg == scene.end() || !bg->is_array() || bg->empty()) continue;
        const int width = scene.value("width", 1200), height = scene.value("height", 640);
        const int pieceW = std::clamp(width / static_cast<int>(bg->size()), 64, MAX_BACKGROUND_W);
        for (const auto& piece : *bg) {
            if (!piece.is_string()) continue;
            const std::string name = piece.get<std::string>();
            const std::string base = splitIndex(name).first;
            std::string sheet = "res/images/scenes/" + base + ".plist";
            if (!namedSheets.count(sheet) && namedSheets.count("res/images/scenes/" + name + ".plist"))
                sheet = "res/images/scenes/" + name + ".plist";
            Picture p;
            p.name = name, p.kind = Kind::Background, p.width = pieceW,
            p.height = std::clamp(height, 64, 1024);
            inv.addFrame(sheet, p);
        }
    }
}

// ---- layout records of the game layer ----

void walkLayout(const json& record, Inventory& inv) {
    if (!record.is_object()) return;
    // A layout file holds its symbol and the record tree under "root".
    if (auto root = record.find("root"); root != record.end() && !record.contains("class")) {
        walkLayout(*root, inv);
        return;
    }
    const std::string cls = record.value("class", "");
    const double w = record.value("width", 0.0), h = record.value("height", 0.0);
    for (const char* key : {"texture", "selectedTexture", "disabledTexture", "normal", "skin", "bar"}) {
        auto it = record.find(key);
        if (it == record.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) continue;
        Picture p = sharedPicture(it->get<std::string>());
        if (cls == "UIButton" || cls == "UICheckBox") p.kind = Kind::Button;
        if (cls == "UIProgressTimer") p.kind = Kind::Bar;
        if (w >= 4 && h >= 4 && w <= 2048 && h <= 2048)
            p.width = static_cast<int>(w), p.height = static_cast<int>(h);
        inv.addFrame(Inventory::COMMON_SHEET, p);
    }
    if (auto path = record.find("path"); path != record.end() && path->is_string()) {
        const std::string file = path->get<std::string>();
        if (file.size() > 4 && (file.ends_with(".png") || file.ends_with(".jpg"))) {
            Picture p;
            p.name = fs::path(file).stem().string(), p.kind = Kind::Panel, p.width = 256, p.height = 256;
            inv.pictures.emplace("res/" + file, p);
        }
    }
    if (auto children = record.find("children"); children != record.end() && children->is_array())
        for (const auto& child : *children) walkLayout(child, inv);
}

// ---- the resource-name tables: every quoted frame name of their source ----

void collectResourceNames(const fs::path& source, Inventory& inv) {
    static const std::regex quoted("\"([a-z][a-z0-9_]*[a-z0-9])\"");
    // Numbered animation frames: numbered("prefix", first, last, digits).
    static const std::regex numbered(R"re(numbered\("([a-z0-9_]+)",\s*(\d+),\s*(\d+),\s*(\d+)\))re");
    for (const char* file :
         {"src/legacy/Common/KzResourceName.hpp", "src/legacy/Common/KzResourceName.cpp",
          "src/legacy/Battle/KzCountDownLayer.cpp", "src/legacy/Login/KzLoginFrames.hpp"}) {
        const std::string text = readText(source / file);
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            inv.addFrame(Inventory::COMMON_SHEET, sharedPicture((*it)[1].str()));
        for (std::sregex_iterator it(text.begin(), text.end(), numbered), end; it != end; ++it) {
            const std::string prefix = (*it)[1].str();
            const int first = std::stoi((*it)[2].str()), last = std::stoi((*it)[3].str());
            const int digits = std::stoi((*it)[4].str());
            for (int i = first; i <= last; ++i) {
                std::string number = std::to_string(i);
                if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
                Picture p;
                p.name = prefix + number, p.kind = Kind::Effect, p.width = p.height = EFFECT_SIZE;
                p.action = prefix, p.frame = i - first, p.frames = last - first + 1;
                inv.addFrame(Inventory::COMMON_SHEET, p);
            }
        }
    }
}

// The window backgrounds the common utilities stretch: nine_slice("frame", inset, ...).
void collectWindowBackgrounds(const fs::path& source, Inventory& inv) {
    static const std::regex call(R"re(nine_slice\("([a-z0-9_]+)",\s*(\d+))re");
    const std::string text = readText(source / "src/legacy/Misc/KzUtil.cpp");
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        Picture p;
        p.name = (*it)[1].str(), p.kind = Kind::Panel;
        // Room for both insets and a middle to stretch.
        p.width = p.height = std::max(64, 2 * std::stoi((*it)[2].str()) + 28);
        inv.addFrame(Inventory::COMMON_SHEET, p);
    }
}

// The sheets the game layer loads by name (the launch sheets and a town's shared sheets),
// relative to "res/images/" in their source.
void collectCodeSheets(const fs::path& source, std::set<std::string>& namedSheets) {
    static const std::regex sheet("\"([a-z0-9_/]+\\.plist)\"");
    for (const char* file : {"src/legacy/LaunchAssets.cpp", "src/legacy/Scene/KzSceneGame.cpp",
                             "src/legacy/BattleField/KzBattleFieldSteps.cpp"}) {
        const std::string text = readText(source / file);
        for (std::sregex_iterator it(text.begin(), text.end(), sheet), end; it != end; ++it)
            namedSheets.insert("res/images/" + (*it)[1].str());
    }
}

void collectIcons(const fs::path& data, Inventory& inv) {
    const json icons = readJson(data / "prop_skill_icons.json");
    for (const auto& [job, bySkill] : icons.items())
        for (const auto& [skill, frame] : bySkill.items())
            if (frame.is_string()) {
                Picture p = sharedPicture(frame.get<std::string>());
                p.kind = Kind::Icon, p.width = p.height = 80;
                inv.addFrame(Inventory::COMMON_SHEET, p);
            }
}

// The world map's sheet: the world picture and a button for every city of the city list.
void collectWorldMap(const fs::path& data, Inventory& inv) {
    const std::string sheet = "res/images/worldmap/worldmap.plist";
    Picture world;
    world.name = "worldmap", world.kind = Kind::Background, world.width = 960, world.height = 640;
    inv.addFrame(sheet, world);
    const json cities = readJson(data / "prop_world_map.json");
    for (const auto& [row, city] : cities.items()) {
        if (!city.is_object() || !city.contains("IconName") || !city["IconName"].is_string()) continue;
        Picture p;
        p.name = city["IconName"].get<std::string>(), p.kind = Kind::Icon, p.width = 120, p.height = 80;
        inv.addFrame(sheet, p);
    }
}

// The character-growth screens (bag, sheets, forge, costume): every item's icon "<ResId>.png"
// and the frames their sources name, at the sizes those screens lay out.
void collectGrowth(const fs::path& source, const fs::path& data, Inventory& inv) {
    for (const auto& row : readJson(data / "prop_item.json")) {
        if (!row.is_object() || !row.contains("ResId") || !row["ResId"].is_number_integer()) continue;
        Picture p;
        p.name = std::to_string(row["ResId"].get<long long>()) + ".png", p.kind = Kind::Icon;
        p.width = p.height = 64;
        inv.addFrame(Inventory::COMMON_SHEET, p);
    }
    static const std::regex frame(
        R"re("((?:frameui|createrole|stove|topeffec|topeffect|ui)_[a-z0-9_]*[a-z0-9](?:\.png)?)")re");
    for (const char* folder : {"src/legacy/Figure", "src/legacy/Stove", "src/legacy/Dress"}) {
        for (const auto& file : fs::directory_iterator(source / folder)) {
            if (file.path().extension() != ".cpp") continue;
            const std::string text = readText(file.path());
            for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) {
                const std::string name = (*it)[1].str();
                Picture p = sharedPicture(name);
                if (contains(name, "tab_vertical")) p.kind = Kind::Button, p.width = 52, p.height = 110;
                if (name == "ui_gzbg.png" || name == "frameui_square_bg")
                    p.kind = Kind::Panel, p.width = p.height = 72;
                if (name == "ui_lock.png") p.kind = Kind::Icon, p.width = p.height = 40;
                if (name == "frameui_item_bg") p.kind = Kind::Panel, p.width = 64, p.height = 64;
                if (contains(name, "selected") || contains(name, "selec_"))
                    p.kind = Kind::Panel, p.width = 250, p.height = 72;
                if (contains(name, "stove_bar_center")) p.kind = Kind::Bar, p.width = 8, p.height = 18;
                if (name == "stove_bar_center_02") p.kind = Kind::Panel;
                if (name == "stove_bar_left") p.kind = Kind::Bar, p.width = 10, p.height = 18;
                if (contains(name, "tips_")) p.kind = Kind::Icon, p.width = p.height = 36;
                if (contains(name, "arrow")) p.kind = Kind::Icon, p.width = 56, p.height = 36;
                if (name == "frameui_silver" || contains(name, "gold"))
                    p.kind = Kind::Icon, p.width = p.height = 40;
                inv.addFrame(Inventory::COMMON_SHEET, p);
            }
            // Single pictures under the image folder: the figure's and the forge's backgrounds.
            static const std::regex picture(R"re(RESOURCE_PATH\) \+ "([a-z0-9_/]+\.(?:jpg|png))")re");
            for (std::sregex_iterator it(text.begin(), text.end(), picture), end; it != end; ++it) {
                Picture p;
                p.name = fs::path((*it)[1].str()).stem().string(), p.kind = Kind::Panel;
                p.width = 300, p.height = 360;
                if (contains(p.name, "quest_view")) p.width = 417, p.height = 474;
                if (contains(p.name, "ftbg")) p.kind = Kind::Background, p.width = 300, p.height = 360;
                if (contains(p.name, "icons_")) p.kind = Kind::Icon, p.width = 120, p.height = 150;
                inv.pictures.emplace("res/images/" + (*it)[1].str(), p);
            }
        }
    }
}

void collectResources(const fs::path& data, Inventory& inv) {
    const json list = readJson(data / "prop_resource.json");
    for (const auto& [path, wanted] : list.items()) {
        if (!(path.ends_with(".png") || path.ends_with(".jpg"))) continue;
        Picture p;
        p.name = fs::path(path).stem().string();
        if (contains(path, "/scene/") || contains(p.name, "bg") || contains(p.name, "fg")) {
            p.kind = Kind::Background, p.width = 1136, p.height = 640;
        } else {
            p = sharedPicture(p.name);
        }
        inv.pictures.emplace(path, p);
        (void)wanted;
    }
}

}  // namespace

void Inventory::addFrame(const std::string& sheet, Picture picture) {
    auto& frames = sheets[sheet];
    for (const auto& f : frames)
        if (f.name == picture.name) return;
    frames.push_back(std::move(picture));
}

bool Inventory::hasFrame(const std::string& sheet, const std::string& name) const {
    auto it = sheets.find(sheet);
    if (it == sheets.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Picture& p) { return p.name == name; });
}

std::size_t Inventory::frameCount() const {
    std::size_t n = 0;
    for (const auto& [sheet, frames] : sheets) n += frames.size();
    return n;
}

Inventory collect(const fs::path& source) {
    const fs::path data = source / "src/legacy/Data";
    Inventory inv;
    std::set<std::string> namedSheets;
    collectCodeSheets(source, namedSheets);
    collectScenes(data, inv, namedSheets);
    collectModels(data, inv, namedSheets);
    for (const auto& file : fs::directory_iterator(data / "layouts"))
        if (file.path().extension() == ".json") walkLayout(readJson(file.path()), inv);
    collectResourceNames(source, inv);
    collectWindowBackgrounds(source, inv);
    collectIcons(data, inv);
    collectWorldMap(data, inv);
    collectGrowth(source, data, inv);
    collectResources(data, inv);
    // Every sheet the indexes name exists, even one whose frames no data names yet: it
    // holds one frame named after it, so loading it succeeds.
    for (const auto& sheet : namedSheets)
        if (!inv.sheets.count(sheet)) {
            Picture p;
            p.name = fs::path(sheet).stem().string();
            p.kind = contains(sheet, "/scenes/") ? Kind::Background : Kind::Effect;
            p.width = p.kind == Kind::Background ? 1136 : EFFECT_SIZE;
            p.height = p.kind == Kind::Background ? 640 : EFFECT_SIZE;
            inv.addFrame(sheet, p);
        }
    return inv;
}

}  // namespace assetgen
