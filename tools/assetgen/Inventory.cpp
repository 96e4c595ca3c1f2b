#include "tools/assetgen/Inventory.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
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
constexpr int MAX_BACKGROUND_W = 4096;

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

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The kind and default size a shared frame's name suggests.
Picture sharedPicture(const std::string& name) {
    Picture p;
    p.name = name;
    const auto [base, index] = splitIndex(name);
    static const std::regex trailingNumber(R"((.*[a-z])(\d+))");
    std::smatch number;
    const bool numbered = index >= 0 || std::regex_match(name, number, trailingNumber);
    if (contains(name, "shadow")) {
        p.kind = Kind::Shadow, p.width = 72, p.height = 24;
    } else if (name == "framui_quest_selectbg") {
        // The highlight of a chosen list row (quests, mails, friends: 0.67 by 0.75 of it covers
        // a friend row): a row-wide frame that leaves the row's texts showing.
        p.kind = Kind::Panel, p.width = 376, p.height = 80, p.hollow = true;
    } else if (endsWith(name, "_word")) {
        p.kind = Kind::Word, p.width = 140, p.height = 40;
    } else if (contains(name, "_name_")) {
        // A name plate drawn as letters.
        p.kind = Kind::Word, p.width = 180, p.height = 48;
    } else if (contains(name, "_big_")) {
        // A whole-figure illustration standing on its lower edge.
        p.kind = Kind::Figure, p.width = 280, p.height = 400, p.action = "stand";
    } else if (name.rfind("loginbg", 0) == 0 || endsWith(name, "role_bg") ||
               (name.rfind("loading_", 0) == 0 && !contains(name, "bar"))) {
        p.kind = Kind::Background, p.width = 1136, p.height = 640;
    } else if (endsWith(name, "_yuanji")) {
        // The ink arc the role-creation page draws beside its figure, from the page's centre
        // to the right: a soft mark, never a card the figure would stand in front of.
        p.kind = Kind::Shadow, p.width = 220, p.height = 420;
    } else if (isJobPortrait(name)) {
        // A class's portrait on a card ("pk_pvp_job2").
        p.kind = Kind::Icon, p.width = p.height = 96;
    } else if ((name.rfind("frameui_day", 0) == 0 && numbered) || name == "frameui_qdword") {
        // The sign-in board's caption and day numbers, one above and one below each day's star.
        p.kind = Kind::Word, p.width = 72, p.height = 24;
    } else if (name.rfind("createrole_", 0) == 0 && name.find('_', 11) == std::string::npos &&
               !contains(name, "line")) {
        // The role-creation page's job portraits.
        p.kind = Kind::Icon, p.width = p.height = 90;
    } else if (contains(name, "pad")) {
        // The joystick: its round base and the knob.
        p.kind = Kind::Button, p.width = p.height = contains(name, "bg") ? 180 : 84;
    } else if (contains(name, "button") || contains(name, "btn") || contains(name, "checkbox") ||
               contains(name, "gamepad") || contains(name, "_on") || contains(name, "_off") ||
               contains(name, "close") || contains(name, "comeback") || contains(name, "page") ||
               contains(name, "saizi") || endsWith(name, "_header")) {
        p.kind = Kind::Button, p.width = 120, p.height = 48;
        if (contains(name, "square") || contains(name, "close") || contains(name, "checkbox") ||
            contains(name, "gamepad") || contains(name, "page") || contains(name, "saizi"))
            p.width = p.height = 64;
        if (endsWith(name, "_header")) p.width = p.height = 40;
    } else if (name == "battleui_hp") {
        // The fill of a fighter's small hp bar, inside the bar's frame.
        p.kind = Kind::Bar, p.width = 150, p.height = 14;
    } else if (contains(name, "_bar") || contains(name, "progress") || contains(name, "process")) {
        p.kind = Kind::Bar, p.width = 160, p.height = 20;
    } else if (name.rfind("icon_", 0) == 0 || contains(name, "_icon") || contains(name, "head") ||
               contains(name, "touxiang") || contains(name, "task")) {
        p.kind = Kind::Icon, p.width = p.height = contains(name, "task") ? 48 : 80;
        if (contains(name, "touxiang")) p.width = p.height = 100;
    } else if (numbered &&
               (contains(name, "effect") || contains(name, "efftect") || contains(name, "effec") ||
                contains(name, "arrow") || contains(name, "born") || contains(name, "dead") ||
                contains(name, "level_up") || contains(name, "levelup") || contains(name, "act_"))) {
        p.kind = Kind::Effect, p.width = p.height = EFFECT_SIZE, p.frames = 8;
        p.action = index >= 0 ? base : number[1].str();
        p.frame = index >= 0 ? index : std::stoi(number[2].str());
    } else if (endsWith(name, "_lr") || endsWith(name, "_rl") || endsWith(name, "_ll") ||
               endsWith(name, "_right") || endsWith(name, "_left")) {
        // The end caps of a strip stretched between them.
        p.kind = Kind::Panel, p.width = 16, p.height = 48;
    } else if (endsWith(name, "_center") || endsWith(name, "_ct") || endsWith(name, "_bgcenter")) {
        p.kind = Kind::Panel, p.width = 32, p.height = 48;
    } else if (contains(name, "title")) {
        p.kind = Kind::Panel, p.width = 260, p.height = 44;
    } else if (contains(name, "server_") || contains(name, "setting_") || contains(name, "_tips") ||
               contains(name, "_num")) {
        // Marks and menu entries: a small emblem with its word.
        p.kind = Kind::Icon, p.width = 64, p.height = 40;
        if (contains(name, "setting_")) p.width = p.height = 80;
        if (contains(name, "_bg") || contains(name, "select"))
            p.kind = Kind::Panel, p.width = 240, p.height = 64;
    } else if (name.rfind("count_down_", 0) == 0) {
        // The battle's count-down: its numeral, and the word of the start.
        p.kind = Kind::Word, p.width = 200, p.height = 140;
        p.caption = name == "count_down_begin" ? "开始" : name.substr(11);
    } else {
        p.kind = Kind::Panel, p.width = 96, p.height = 64;
        if (contains(name, "shuimo"))
            p.width = 1136, p.height = 16;  // a brush stroke across the screen
        else if (name.rfind("frameui_jinseline", 0) == 0)
            // The gold divider: a short middle piece the windows stretch, and its end cap.
            p.width = endsWith(name, "2") ? 53 : 40, p.height = 8;
        else if (contains(name, "line"))
            p.width = 96, p.height = 8;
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
        // The game writes a figure's name centred on its head point: the figure stays a
        // name's half height (and a little) below it.
        double head = 0;
        if (const auto props = actions.find("properties");
            props != actions.end() && props->contains("headerOffset"))
            head = props->at("headerOffset").value("y", 0.0);
        constexpr double NAME_CLEARANCE = 18;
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
                    // The game places a frame's centre at its (x, y) from the figure's foot
                    // point: a frame twice that high stands its feet on the foot point.
                    const double y = frames[i].value("y", 0.0);
                    if (y > FIGURE_H / 4.0) {
                        p.height = std::clamp(static_cast<int>(2 * y), 64, 420);
                        p.width = std::clamp(static_cast<int>(p.height * 0.6), 64, 256);
                        if (head > 2 * NAME_CLEARANCE)
                            p.bodyHeight = std::min(p.height, static_cast<int>(head - NAME_CLEARANCE));
                    }
                } else {
                    p.kind = Kind::Effect, p.width = p.height = EFFECT_SIZE, p.action = base;
                }
                // The sheets the index names for this model's action. An action the index does
                // not list (a skill's stronger form, 331 beside 330) goes into the sheets of the
                // model's nearest listed action below it: a battle loads every listed sheet of
                // its models, and no other. A model the index lacks: the sheet of the frame's
                // own base name.
                std::vector<std::string> sheets;
                auto entry = entries.find(id);
                if (entry != entries.end()) {
                    const json& listed = *entry->second;
                    const json* list = listed.contains(symbol) ? &listed.at(symbol) : nullptr;
                    if (!list) {
                        int best = -1;
                        const int wanted = std::atoi(symbol.c_str());
                        for (const auto& [other, at] : listed.items())
                            if (const int n = std::atoi(other.c_str()); n < wanted && n > best)
                                best = n, list = &at;
                    }
                    if (list)
                        for (const auto& s : lists.at(list->get<size_t>()))
                            sheets.push_back("res/" + s.get<std::string>());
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
        // A town map lays every piece at its origin, so each one spans the whole scene.
        const int pieceW = std::clamp(width, 64, MAX_BACKGROUND_W);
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

// The textures of image records drawn over an earlier sibling named "icon" (a skill button's
// frame over its skill's icon): those frames are painted hollow so the icon shows.
void collectFramesOverIcons(const json& record, std::set<std::string>& out) {
    if (!record.is_object()) return;
    if (auto root = record.find("root"); root != record.end() && !record.contains("class"))
        return collectFramesOverIcons(*root, out);
    auto children = record.find("children");
    if (children == record.end() || !children->is_array()) return;
    bool icon = false;
    for (const auto& child : *children) {
        if (!child.is_object()) continue;
        if (icon && child.value("class", "") == "UIImage" && child.contains("texture") &&
            child["texture"].is_string())
            out.insert(child["texture"].get<std::string>());
        icon = icon || child.value("name", "") == "icon";
        collectFramesOverIcons(child, out);
    }
}

// Numbered animation frames named in a source: numbered("prefix", first, last, digits).
// A prefix named in `sheets` (by the sheet's stem) goes into that sheet, any other into the
// common one.
void addNumbered(const std::string& text, Inventory& inv,
                 const std::map<std::string, std::string>& sheets = {}) {
    static const std::regex numbered(R"re(numbered\("([a-z0-9_]+)",\s*(\d+),\s*(\d+),\s*(\d+)\))re");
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
            auto own = sheets.find(prefix);
            inv.addFrame(own == sheets.end() ? Inventory::COMMON_SHEET : own->second, p);
        }
    }
}

// ---- the resource-name tables: every quoted frame name of their source ----

void collectResourceNames(const fs::path& source, Inventory& inv) {
    static const std::regex quoted("\"([a-z][a-z0-9_]*[a-z0-9])\"");
    for (const char* file :
         {"src/legacy/Common/KzResourceName.hpp", "src/legacy/Common/KzResourceName.cpp",
          "src/legacy/Battle/KzCountDownLayer.cpp", "src/legacy/Login/KzLoginFrames.hpp"}) {
        const std::string text = readText(source / file);
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            inv.addFrame(Inventory::COMMON_SHEET, sharedPicture((*it)[1].str()));
        addNumbered(text, inv);
    }
}

// The town interface's pictures, named in its own sources (the HUD, its button tables, the
// header, the tutorial's layers, the tip windows and the VIP windows): shared frames by their prefixes,
// numbered("prefix", first, last, digits) animations (in the sheet "topeffect/<prefix>.plist"
// when a source names one, else the common sheet), and picture files under "frameui/".
// The HUD's buttons are icons.
void collectTownInterface(const fs::path& source, Inventory& inv) {
    static const std::regex frame(
        "\"((?:frameui_|frame_ui_tip_|vip_|guide_|topeffec_|quest_tips_|ui_gz|icon_portrait)[a-z0-9_]*(?:\\.png)?)\"");
    static const std::regex file("\"(frameui/[a-z0-9_]+\\.(?:png|jpg))\"");
    static const std::regex sheet("\"(topeffect/([a-z0-9_]+)\\.plist)\"");
    std::vector<fs::path> files;
    for (const char* dir : {"src/legacy/Hud", "src/legacy/Layer", "src/legacy/NewGuide", "src/legacy/Tips",
                            "src/legacy/GameChat", "src/legacy/Mail", "src/legacy/Friend", "src/legacy/Gm",
                            "src/legacy/Team", "src/legacy/Interaction", "src/legacy/Mutual", "src/legacy/Vip"}) {
        if (!fs::is_directory(source / dir)) continue;
        for (const auto& f : fs::directory_iterator(source / dir))
            if (f.path().extension() == ".cpp") files.push_back(f.path());
    }
    // The HUD's experience bar.
    files.push_back(source / "src/legacy/Misc/KzProcessTimer.cpp");
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> sheets;  // numbered prefix -> its own sheet
    for (const auto& path : files) {
        const std::string text = readText(path);
        for (std::sregex_iterator it(text.begin(), text.end(), sheet), end; it != end; ++it)
            sheets[(*it)[2].str()] = "res/images/" + (*it)[1].str();
    }
    for (const auto& path : files) {
        const std::string text = readText(path);
        const bool buttons = path.filename() == "KzUIConfig.cpp";
        for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) {
            Picture p = sharedPicture((*it)[1].str());
            if (buttons) p.kind = Kind::Icon, p.width = p.height = 80;
            inv.addFrame(Inventory::COMMON_SHEET, p);
        }
        for (std::sregex_iterator it(text.begin(), text.end(), file), end; it != end; ++it) {
            Picture p;
            p.name = fs::path((*it)[1].str()).stem().string(), p.kind = Kind::Icon, p.width = p.height = 80;
            // The team tab's member panels.
            if (p.name == "frameui_teambg") p.kind = Kind::Panel, p.width = 278, p.height = 440;
            inv.pictures.emplace("res/images/" + (*it)[1].str(), p);
        }
        addNumbered(text, inv, sheets);
    }
    // The header's portraits, one per job, and the icons of each job's skills.
    const json overview = readJson(source / "src/legacy/Data/prop_action_overview.json");
    for (const auto& [job, row] : overview.items())
        for (const auto& [key, value] : row.items())
            if (value.is_string() && (key == "portrait" || value.get<std::string>().rfind("icon_", 0) == 0)) {
                Picture p = sharedPicture(value.get<std::string>());
                p.kind = Kind::Icon, p.width = p.height = 80;
                inv.addFrame(Inventory::COMMON_SHEET, p);
            }
}

// Sizes as the screens lay the shared frames out, applied once every frame is listed (some
// are named only by the code's literals): a name, or a prefix ending in '_' for numbered
// frames.
void applyLaidOutSizes(Inventory& inv) {
    struct Shape {
        const char* name;
        Kind kind;
        int width, height;
        bool hollow = false;  // laid over what it marks
    };
    static const Shape shapes[] = {
        {"frameui_info_bg", Kind::Panel, 180, 56},
        {"frameui_headerbg", Kind::Panel, 80, 24},
        {"frameui_upgrade_icon", Kind::Icon, 24, 24},
        {"frameui_quest", Kind::Panel, 300, 36},
        {"frameui_quest_suojin", Kind::Button, 28, 36},
        {"frameui_chat", Kind::Icon, 64, 64},
        // the header's VIP mark and digits, 40 below the top: low enough to leave the combat
        // power, 20 below it, clear
        {"vip_level_logo", Kind::Panel, 40, 18},
        {"vip_level_", Kind::Icon, 14, 18},
        {"vip_big_", Kind::Icon, 26, 34},
        {"vip_world4", Kind::Word, 120, 30},
        {"vip_world5", Kind::Word, 110, 30},
        {"frameui_vip_title", Kind::Word, 100, 40},
        {"frameui_vip_gift", Kind::Word, 140, 36},
        {"frameui_payget", Kind::Word, 120, 34},
        {"frameui_guide_hand", Kind::Icon, 44, 44},
        {"frameui_levelteam", Kind::Button, 72, 30},
        {"frameui_ui_teamheaderbg", Kind::Panel, 72, 72},
        {"frameui_opensys_bg", Kind::Panel, 90, 130},
        {"frameui_opensys_quan", Kind::Icon, 110, 110},
        // the cell behind an item icon, in rows 80 apart (the mail's slots, the bag, the treasure
        // ring): wider than the icon, clear of the next cell and of the heading above the row
        {"ui_gzbg.png", Kind::Panel, 72, 72},
        // the VIP window's mark moved onto the chosen gift's icon
        {"ui_gzselect.png", Kind::Panel, 72, 72, true},
        {"quest_tips_", Kind::Effect, 28, 28},
        {"frameui_exppress_bg", Kind::Bar, 64, 14},
        {"frameui_exppress_pres_center", Kind::Bar, 64, 10},
        {"frameui_exppress_bglr", Kind::Panel, 8, 14},
        {"frameui_express_jiedian", Kind::Panel, 2, 14},
        // the VIP bar: the fill as wide as its track and inside its rim (3 pixels above and
        // below), so a share of the fill is that share of the track
        {"frameui_press_bg", Kind::Bar, 120, 24},
        {"frameui_press_center", Kind::Bar, 120, 18},
        {"frameui_press_lr", Kind::Panel, 10, 24},
        // the upgrade dialogs' shortcuts and the tips' price line
        {"frame_ui_tip_bg", Kind::Button, 180, 64},
        {"frame_ui_tip_select", Kind::Panel, 188, 72},
        // the description's mark, from 20 points left of the line to past its end: the combat
        // dialog's twenty characters of 20 points and a margin, inside the 500-point window
        {"frame_ui_tip_ink", Kind::Panel, 440, 30},
        {"frame_ui_tip_pratice", Kind::Icon, 48, 48},
        {"frame_ui_tip_daily", Kind::Icon, 48, 48},
        {"frame_ui_tip_hook", Kind::Icon, 48, 48},
        {"frame_ui_tip_equip", Kind::Icon, 48, 48},
        {"frame_ui_tip_skill", Kind::Icon, 48, 48},
        {"frame_ui_tip_destiny", Kind::Icon, 48, 48},
        {"frameui_silver", Kind::Icon, 26, 26},
        // the title plate's pieces besides its middle and its right end: the strip along its top
        // and bottom edges and the corner beside the strip, each a thin edge and not a box over
        // the title
        {"frameui_cd_tbct", Kind::Panel, 32, 6},
        {"frameui_cd_tbrl", Kind::Panel, 16, 6},
        // the plus sign on the square buy buttons, and the escort screen's button that carries
        // a "+" of its own at 40 points, scaled to 34 points high
        {"frameui_add_sprite", Kind::Icon, 48, 48},
        // the victory board's reward glyphs beside their amounts, and the bound gold's two
        // glyphs beside its amount: each picture as wide as its two glyphs at its height
        {"frameui_exp", Kind::Icon, 48, 26},
        {"frameui_xiuwei", Kind::Icon, 48, 26},
        {"frameui_bindgold", Kind::Icon, 48, 26},
        {"frameui_bind_gold", Kind::Icon, 48, 26},
        // the social screens
        {"frameui_tab_01", Kind::Button, 100, 50},
        {"frameui_tab_02", Kind::Button, 100, 50},
        {"frameui_btn_red", Kind::Button, 120, 50},
        {"frameui_mail_unread", Kind::Icon, 40, 40},
        {"frameui_mail_readed", Kind::Icon, 40, 40},
        {"frameui_mail_attachment", Kind::Icon, 36, 36},
        {"frameui_friend_figure_bg", Kind::Panel, 96, 96},
        {"frameui_friend_add_bg", Kind::Button, 56, 56},
        {"frameui_friend_add", Kind::Icon, 40, 40},
        {"frameui_teamlogo", Kind::Icon, 36, 36},
        // the frame moved onto the chosen row of the nearby players (as large as a row) and onto
        // the forge's chosen equipment button
        {"frameui_item_selected", Kind::Panel, 330, 90, true},
        // the marker the team list and the invite window lay over the chosen card (a 120 x 150
        // picture at most), each of its frames; the stage chooser stretches it around its own
        {"topeffect_jymw_selec_", Kind::Panel, 132, 162, true},
        // the assist panel: each entry's backing square just around its 80-point button, clear
        // of the caption 50 below the button's centre, and the push toggle's two buttons in the
        // 76-point gaps between their words, the chosen one marked with a tick
        {"frameui_setting_bg", Kind::Panel, 84, 84},
        {"frameui_setting_select_bg", Kind::Button, 60, 40},
        {"frameui_setting_selected", Kind::Icon, 32, 32},
        // the PvP matching screen's background, which the screen stretches to its width: at
        // the screen's own size its border stays a thin line instead of a band under the
        // bottom bar's words
        {"pk_pvp_bg", Kind::Panel, 1136, 640},
        // the role-creation page: the plain square behind each class button (the button's
        // picture carries the class's name), and the name field's middle, which the page
        // stretches twice across: wider than the 130-point text it frames
        {"createrole_touxiang_bg", Kind::Panel, 100, 100},
        {"login_createrol_nameinput_center", Kind::Panel, 76, 44},
    };
    for (auto& picture : inv.sheets[Inventory::COMMON_SHEET])
        for (const auto& shape : shapes) {
            const std::string name = shape.name;
            const bool prefix = name.back() == '_';
            if (prefix ? picture.name.rfind(name, 0) != 0 || picture.name.size() == name.size() ||
                             !std::isdigit(static_cast<unsigned char>(picture.name[name.size()]))
                       : picture.name != name)
                continue;
            picture.kind = shape.kind, picture.width = shape.width, picture.height = shape.height;
            if (shape.hollow) picture.hollow = true;
        }
}

// The words painted on captioned pictures. The HUD's buttons carry their entries' names from
// the HUD's button tables ({"人物背包", "frameui_figure", ...}); the other captions are this
// generator's words for what each picture says in the game: a grade as its letter (1 best), a
// reward's glyph, the VIP window's sentence around the gold still needed and the next level.
void applyCaptions(const fs::path& source, Inventory& inv) {
    std::map<std::string, std::string> captions = {
        {"battle_evaluate_1", "S"},
        {"battle_evaluate_2", "A"},
        {"battle_evaluate_3", "B"},
        {"battle_score", "战斗评分"},
        {"battle_reward", "战斗奖励"},
        {"card_reward", "翻牌奖励"},
        {"fail_text", "战斗失败"},
        {"frameui_silver", "银"},
        {"frameui_gold", "金"},
        {"frameui_add_sprite", "+"},
        {"frameui_bindgold", "绑金"},
        {"frameui_bind_gold", "绑金"},
        {"frameui_exp", "经验"},
        {"frameui_xiuwei", "修为"},
        {"vip_world4", "再充值"},
        {"vip_world5", "元宝升至"},
        {"frameui_vip_title", "VIP"},
        {"frameui_vip_gift", "VIP礼包"},
        {"frameui_payget", "全部领取"},
        {"frameui_entergame_word", "进入游戏"},
        {"frameui_sure_word", "确定"},
        {"frameui_qdword", "签到"},
        {"frameui_chat", "聊天"},
        {"createrole_name_ziwei", "紫微"},
        {"createrole_name_pojun", "破军"},
        {"createrole_name_langren", "贪狼"},
        {"createrole_name_tanlang", "贪狼"},
        {"createrole_name_qisha", "七杀"},
        {"banquet_word_shangweikaiyan", "尚未开宴"},
        {"banquet_word_kaiyan", "开宴"},
        {"hsqj_word", "护送取经"},
    };
    for (int n = 0; n <= 9; ++n)
        captions["frameui_day" + std::to_string(n)] = "第" + std::to_string(n) + "天";
    for (int n = 1; n <= 5; ++n)
        captions["banquet_word_level_" + std::to_string(n)] = std::to_string(n) + "级";
    static const std::regex row(R"re(\{"([^"]+)",\s*"((?:frameui_|frameui/)[a-z0-9_/]+(?:\.png)?)")re");
    const std::string hud = readText(source / "src/legacy/Hud/KzUIConfig.cpp");
    // The names too long for a button's face, in the short form a player knows them by.
    static const std::map<std::string, std::string> shortForms = {
        {"竞技场、跨服PK", "竞技场"},
        {"寻找最近的NPC", "寻找NPC"},
    };
    for (std::sregex_iterator it(hud.begin(), hud.end(), row), end; it != end; ++it) {
        const auto shortForm = shortForms.find((*it)[1].str());
        captions[fs::path((*it)[2].str()).stem().string()] =
            shortForm == shortForms.end() ? (*it)[1].str() : shortForm->second;
    }
    auto caption = [&](Picture& p) {
        if (const auto it = captions.find(p.name); it != captions.end()) p.caption = it->second;
    };
    for (auto& [sheet, frames] : inv.sheets)
        for (auto& frame : frames) caption(frame);
    for (auto& [path, picture] : inv.pictures) caption(picture);
}

// Animations the code plays frame by frame from a prefix: kz_looping_frames("prefix", first,
// last, ...) (the role-selection ring, the creation page's tips) and the top layer's quest
// effects, quest_effect("prefix") over its kEffectFrames frames counted from 1.
void collectFrameLoops(const fs::path& source, Inventory& inv) {
    static const std::regex looping(R"re(kz_looping_frames\("([a-z0-9_]+)",\s*(\d+),\s*(\d+))re");
    static const std::regex quest(R"re(quest_effect\("([a-z0-9_]+)"\))re");
    static const std::regex count(R"re(kEffectFrames\s*=\s*(\d+))re");
    auto add = [&](const std::string& prefix, int first, int last) {
        for (int i = first; i <= last; ++i) {
            Picture p = sharedPicture(prefix + std::to_string(i));
            const bool known = std::any_of(inv.sheets.begin(), inv.sheets.end(), [&](const auto& sheet) {
                return inv.hasFrame(sheet.first, p.name);
            });
            if (known) continue;
            p.kind = Kind::Effect, p.width = p.height = EFFECT_SIZE;
            p.action = prefix, p.frame = i - first, p.frames = last - first + 1;
            inv.addFrame(Inventory::COMMON_SHEET, p);
        }
    };
    for (const auto& file : fs::recursive_directory_iterator(source / "src/legacy")) {
        if (file.path().extension() != ".cpp") continue;
        const std::string text = readText(file.path());
        if (text.find("kz_looping_frames(\"") == std::string::npos &&
            text.find("quest_effect(\"") == std::string::npos)
            continue;
        for (std::sregex_iterator it(text.begin(), text.end(), looping), end; it != end; ++it)
            add((*it)[1].str(), std::stoi((*it)[2].str()), std::stoi((*it)[3].str()));
        std::smatch frames;
        if (!std::regex_search(text, frames, count)) continue;
        for (std::sregex_iterator it(text.begin(), text.end(), quest), end; it != end; ++it)
            add((*it)[1].str(), 1, std::stoi(frames[1].str()));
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

// The sheets the game layer loads by name (the launch sheets, a town's shared sheets, a battle
// field's and the login scene's), relative to "res/images/" in their source.
void collectCodeSheets(const fs::path& source, std::set<std::string>& namedSheets) {
    static const std::regex sheet("\"([a-z0-9_/]+\\.plist)\"");
    for (const char* file :
         {"src/legacy/LaunchAssets.cpp", "src/legacy/Scene/KzSceneGame.cpp",
          "src/legacy/BattleField/KzBattleFieldSteps.cpp", "src/legacy/Login/KzSceneLogin.cpp"}) {
        const std::string text = readText(source / file);
        for (std::sregex_iterator it(text.begin(), text.end(), sheet), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            namedSheets.insert(name.rfind("res/", 0) == 0 ? name : "res/images/" + name);
        }
    }
}

// ---- names the game layer's code gives as literals ----

// The string literals of a source file, comments left out.
std::vector<std::string> literalsOf(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'') {
            // A character literal: skip it whole ('"' would open a string).
            const size_t end = text.find('\'', i + (i + 1 < text.size() && text[i + 1] == '\\' ? 3 : 2));
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '"') {
            std::string lit;
            size_t j = i + 1;
            for (; j < text.size() && text[j] != '"' && text[j] != '\n'; ++j) {
                if (text[j] == '\\' && j + 1 < text.size()) ++j;
                lit += text[j];
            }
            out.push_back(lit);
            i = j;
        }
    }
    return out;
}

// Frame names that shipped sheets hold already (the generated ones must not shadow them).
std::set<std::string> shippedFrames(const fs::path& assets) {
    std::set<std::string> names;
    if (!fs::exists(assets)) return names;
    static const std::regex key(R"(<key>([^<]+)</key>\s*<dict>)");
    for (const auto& file : fs::recursive_directory_iterator(assets)) {
        if (file.path().extension() != ".plist") continue;
        const std::string text = readText(file.path());
        for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    names.erase("frames");
    names.erase("metadata");
    return names;
}

// The first word of a frame name ("frameui" of "frameui_close", "levelup" of "levelup1").
std::string prefixOf(const std::string& name) {
    size_t n = 0;
    while (n < name.size() && std::islower(static_cast<unsigned char>(name[n]))) ++n;
    return name.substr(0, n);
}

bool frameShaped(const std::string& s) {
    static const std::regex shape("[a-z][a-z0-9_]*[a-z0-9](\\.png)?");
    return s.size() >= 4 && std::regex_match(s, shape);
}

// The game layer names many pictures in its code: sheets it loads ("login/login2.plist"),
// single pictures ("loading/kz_logo.png", relative to res/images/ unless they start with
// res/), and frames. A literal is taken for a frame when a frame-taking call is given it
// ("plist", "name"; frame_sprite("name"); ...), or when it starts with the first word of
// such a frame, of a frame the data names, or of the game's picture families. Numbered
// effect frames get the frames that follow them.
void collectCodeLiterals(const fs::path& source, Inventory& inv, std::set<std::string>& namedSheets) {
    static const std::regex call(
        R"re((?:"plist",|frame_sprite\(|frame_kz_sprite\(|add_sprite\(|set_sprite_from_frame_name\(|get_sprite_frame_by_name\(|getSpriteFrameByName\(|add_button\(|kz_make_progress\(|nine_slice\()\s*"([a-z][a-z0-9_]*)")re");
    std::set<std::string> prefixes = {"frameui", "battleui", "createrole", "login", "loginbg",   "loading",
                                      "act",     "topeffec", "levelup",    "icon",  "borneffect"};
    for (const auto& [sheet, frames] : inv.sheets)
        if (sheet == Inventory::COMMON_SHEET)
            for (const auto& f : frames) prefixes.insert(prefixOf(f.name));
    std::vector<std::string> texts;
    for (const char* folder : {"src/legacy", "src/system", "src/scene"}) {
        if (!fs::exists(source / folder)) continue;
        for (const auto& file : fs::recursive_directory_iterator(source / folder)) {
            const auto ext = file.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            texts.push_back(readText(file.path()));
            const std::string& text = texts.back();
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it)
                prefixes.insert(prefixOf((*it)[1].str()));
        }
    }
    prefixes.erase("");
    const std::set<std::string> shipped = shippedFrames(source / "assets");
    std::set<std::string> frames, pictures, digitFrames;
    // Names the code numbers with a digit: "vip_level_" + std::to_string(d), and without the
    // underscore, "pk_pvp_job" + std::to_string(job). A family without it is taken only where
    // it starts a text that is not a node's, a layout field's or a data column's name, nor the
    // middle of a log line.
    static const std::regex digitNamed(R"re("([a-z][a-z0-9_]*)"\s*\+\s*std::to_string)re");
    static const std::regex notAPicture(
        R"re((setName\(|field_as<[^>]*>\(|layout_field\(|require_[a-z_]+\(|\+)\s*$)re");
    for (const std::string& text : texts)
        for (std::sregex_iterator it(text.begin(), text.end(), digitNamed), end; it != end; ++it) {
            const std::string family = (*it)[1].str();
            if (!prefixes.count(prefixOf(family))) continue;
            if (family.back() != '_') {
                const auto at = static_cast<size_t>(it->position(0));
                const size_t line = text.rfind('\n', at);
                const std::string before = text.substr(line == std::string::npos ? 0 : line + 1,
                                                       at - (line == std::string::npos ? 0 : line + 1));
                if (std::regex_search(before, notAPicture)) continue;
            }
            for (int d = 0; d <= 9; ++d) digitFrames.insert(family + std::to_string(d));
        }
    for (const std::string& text : texts)
        for (const std::string& lit : literalsOf(text)) {
            const bool path = lit.find('/') != std::string::npos && lit.find('/') > 0 &&
                              lit.find("..") == std::string::npos && lit.find(' ') == std::string::npos &&
                              lit.find('%') == std::string::npos;
            if (path && lit.ends_with(".plist"))
                namedSheets.insert(lit.rfind("res/", 0) == 0 ? lit : "res/images/" + lit);
            else if (path && (lit.ends_with(".png") || lit.ends_with(".jpg")))
                pictures.insert(lit.rfind("res/", 0) == 0 ? lit : "res/images/" + lit);
            else if (frameShaped(lit) && prefixes.count(prefixOf(lit)) && lit.size() > prefixOf(lit).size())
                frames.insert(lit);
        }
    auto known = [&](const std::string& name) {
        if (shipped.count(name)) return true;
        for (const auto& [sheet, list] : inv.sheets)
            for (const auto& f : list)
                if (f.name == name) return true;
        return false;
    };
    // A frame named like a sheet the code loads goes into that sheet ("loading_ziwei").
    std::map<std::string, std::string> sheetByStem;
    for (const auto& sheet : namedSheets) sheetByStem.emplace(fs::path(sheet).stem().string(), sheet);
    for (const std::string& name : frames) {
        Picture p = sharedPicture(name);
        if (p.kind != Kind::Effect) {
            const auto own = sheetByStem.find(name);
            if (own != sheetByStem.end() && !inv.sheets.count(own->second))
                inv.addFrame(own->second, p);
            else if (!known(name))
                inv.addFrame(Inventory::COMMON_SHEET, p);
            continue;
        }
        // "act_click_00000": the frames 0..7 with as many digits, each in its place.
        static const std::regex digits(R"((.*?)(\d+))");
        std::smatch m;
        if (!std::regex_match(name, m, digits)) continue;
        const std::string stem = m[1].str();
        const size_t width = m[2].str().size();
        const int first = std::stoi(m[2].str());
        for (int i = 0; i < p.frames; ++i) {
            std::string n = std::to_string(first + i);
            if (n.size() < width) n.insert(0, width - n.size(), '0');
            Picture frame = p;
            frame.name = stem + n, frame.frame = i;
            if (!known(frame.name)) inv.addFrame(Inventory::COMMON_SHEET, frame);
        }
    }
    for (const std::string& name : digitFrames)
        if (!known(name)) {
            // "vip_level_3": a small numbered mark. A family without the underscore is drawn as
            // its name suggests; numbered animations ("levelup" + i) have their frames already.
            Picture p = sharedPicture(name);
            if (name[name.size() - 2] == '_')
                p.kind = Kind::Icon, p.width = 32, p.height = 40;
            else if (p.kind == Kind::Effect)
                continue;
            inv.addFrame(Inventory::COMMON_SHEET, p);
        }
    for (const std::string& path : pictures) {
        Picture p = sharedPicture(fs::path(path).stem().string());
        if (p.kind == Kind::Effect || p.kind == Kind::Word) p.kind = Kind::Panel;
        if (contains(path, "logo")) p.kind = Kind::Word, p.width = 400, p.height = 160;
        if (contains(path, "/worldmap/")) p.kind = Kind::Background, p.width = 1136, p.height = 640;
        if (contains(path, "_bg")) p.width = std::max(p.width, 360), p.height = std::max(p.height, 220);
        // The role-creation page's class description: two lines, 35 and 75 below its top, with
        // the create button below it.
        if (path.ends_with("login/createrole_jobdesc_bg.png")) p.width = 380, p.height = 110;
        // The treasure ring's highlight: around one 72-point cell, its rim in the 6-point gaps
        // beside it, clear of the count in the cell's corner.
        if (path.ends_with("yyactivity/yyactivity_viptreasure_select.png")) p.width = p.height = 82;
        // The treasure panel's search area behind the ring, the pager and the button: the panel's
        // left part, as high as the panel.
        if (path.ends_with("yyactivity/yyactivity_viptreasure_bg.png")) p.width = 336, p.height = 440;
        // A highlight laid over a cell ("..._select.png"): its frame only, the cell showing through.
        if (p.kind == Kind::Panel && fs::path(path).stem().string().ends_with("_select")) p.hollow = true;
        inv.pictures.emplace(path, p);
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

// The companion window's icon sheet: an icon "partner_icon_<id>.png" for every companion.
void collectBrothers(const fs::path& data, Inventory& inv) {
    const json brothers = readJson(data / "prop_brother.json");
    for (const auto& [id, row] : brothers.items()) {
        Picture p;
        p.name = "partner_icon_" + id + ".png";
        p.kind = Kind::Icon, p.width = p.height = 80;
        inv.addFrame("res/images/frameui/partner_icon.plist", p);
    }
}

// The world map's sheet: the world picture and a button for every city of the city list,
// carrying the city's name.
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
        if (city.contains("SceneName") && city["SceneName"].is_string())
            p.caption = city["SceneName"].get<std::string>();
        inv.addFrame(sheet, p);
    }
}

// The character an item's icon carries: the first of its name past a grade ("1级黄宝石" -> "黄",
// "VIP1寻宝符" -> "寻") or a rank ("初.七杀" -> "七"); nothing for a name without one.
std::string initialOf(const std::string& name) {
    size_t at = 0;
    while (at < name.size() && static_cast<unsigned char>(name[at]) < 0x80) ++at;
    if (name.compare(at, 3, "级") == 0) at += 3;
    if (at + 3 < name.size() && name[at + 3] == '.') at += 4;
    if (at >= name.size() || static_cast<unsigned char>(name[at]) < 0xC0) return "";
    const auto lead = static_cast<unsigned char>(name[at]);
    return name.substr(at, lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
}

// The character-growth screens (bag, sheets, forge, costume): every item's icon "<ResId>.png",
// with the initial of the item of the lowest id that shows it (the first of a line: "青锋11阶"
// before "碧魂11阶" and the necklaces on the same picture), and the frames their sources name,
// at the sizes those screens lay out.
void collectGrowth(const fs::path& source, const fs::path& data, Inventory& inv) {
    std::map<long long, std::pair<long long, std::string>> firstItem;  // ResId -> id, name
    for (const auto& row : readJson(data / "prop_item.json")) {
        if (!row.is_object() || !row.contains("ResId") || !row["ResId"].is_number_integer()) continue;
        const long long id =
            row.contains("ID") && row["ID"].is_number_integer() ? row["ID"].get<long long>() : 0;
        const std::string name =
            row.contains("Name") && row["Name"].is_string() ? row["Name"].get<std::string>() : "";
        const auto [at, fresh] = firstItem.emplace(row["ResId"].get<long long>(), std::pair{id, name});
        if (!fresh && id < at->second.first) at->second = {id, name};
    }
    for (const auto& [resId, item] : firstItem) {
        Picture p;
        p.name = std::to_string(resId) + ".png", p.kind = Kind::Icon;
        p.width = p.height = 64;
        p.caption = initialOf(item.second);
        inv.addFrame(Inventory::COMMON_SHEET, p);
    }
    static const std::regex frame(
        R"re("((?:frameui|createrole|stove|topeffec|topeffect|ui|destiny)_[a-z0-9_]*[a-z0-9](?:\.png)?)")re");
    for (const char* folder : {"src/legacy/Figure", "src/legacy/Stove", "src/legacy/Dress", "src/legacy/Destiny",
                               "src/legacy/Shop"}) {
        if (!fs::is_directory(source / folder)) continue;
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
                // The star chart's places, buttons and orbit, and the shops' goods cells.
                if (name == "destiny_gz_bg" || name == "destiny_gz_ban")
                    p.kind = Kind::Panel, p.width = p.height = 72;
                if (name == "destiny_figure_bg") p.kind = Kind::Panel, p.width = 400, p.height = 340;
                if (name.rfind("destiny_btn", 0) == 0 || contains(name, "destiny_gold_btn") ||
                    name == "destiny_store_btn")
                    p.kind = Kind::Button, p.width = 72, p.height = 64;
                if (name == "destiny_fragment" || name == "frameui_shendan")
                    p.kind = Kind::Icon, p.width = p.height = 40;
                if (name == "frameui_goods_bg") p.kind = Kind::Panel, p.width = 200, p.height = 80;
                // The frame the shop moves onto the chosen cell: just around it, its middle clear.
                if (name == "frameui_goods_selected")
                    p.kind = Kind::Panel, p.width = 206, p.height = 86, p.hollow = true;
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

// The opening slideshow's and story's pictures, named in their sources: the page pictures
// under "actions/begin/" and "actions/start/" at their design sizes, and the logo, caption band
// and caption frames of the login sheet.
void collectOpening(const fs::path& source, Inventory& inv) {
    static const std::regex file("\"((?:begin|start)_[a-z0-9_]+\\.(?:jpg|png))\"");
    static const std::regex frame("\"(begin_(?:logo|text_[a-z0-9_]+))\"");
    for (const char* name : {"KzLayerBegin.cpp", "KzLayerStart.cpp"}) {
        const fs::path path = source / "src/legacy/Layer" / name;
        if (!fs::exists(path)) continue;
        const std::string text = readText(path);
        const bool begin = std::string(name) == "KzLayerBegin.cpp";
        for (std::sregex_iterator it(text.begin(), text.end(), file), end; it != end; ++it) {
            Picture p;
            p.name = fs::path((*it)[1].str()).stem().string(), p.kind = Kind::Background;
            p.width = 960, p.height = begin ? 640 : 600;
            if (contains(p.name, "ink")) p.kind = Kind::Panel, p.height = 90;
            if (!begin && !contains(p.name, "bg") && !contains(p.name, "ink")) p.width = 720, p.height = 450;
            inv.pictures.emplace(
                std::string("res/images/actions/") + (begin ? "begin/" : "start/") + (*it)[1].str(), p);
        }
        for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) {
            Picture p;
            p.name = (*it)[1].str(), p.kind = Kind::Word, p.width = 420, p.height = 48;
            if (p.name == "begin_logo") p.width = 360, p.height = 160;
            if (p.name == "begin_text_bg") p.kind = Kind::Panel, p.width = 960, p.height = 70;
            inv.addFrame("res/images/login/login.plist", p);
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
        } else if (p.name.ends_with("_logo")) {
            p.kind = Kind::Word, p.width = 400, p.height = 160;  // the game's logo on its banner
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

namespace {

// A frame of a given kind and size, as the screens that lay it out need it.
struct Shape {
    const char* name;
    Kind kind;
    int width, height;
};

void addShapes(Inventory& inv, const std::string& sheet, std::initializer_list<Shape> shapes) {
    for (const auto& f : shapes) {
        Picture p;
        p.name = f.name, p.kind = f.kind, p.width = f.width, p.height = f.height;
        inv.addFrame(sheet, p);
    }
}

}  // namespace

// The victory and defeat screens: their boards, titles, grades and cards at the sizes they lay
// out (the titles, grades and the defeat caption drawn as words), in the common sheet, and the
// defeat screen's two pictures.
void collectBattleResult(Inventory& inv) {
    addShapes(inv, Inventory::COMMON_SHEET, {
        {"battle_long_bar", Kind::Bar, 440, 44},
        {"battle_short_bar", Kind::Bar, 340, 34},
        {"battle_score", Kind::Word, 200, 40},
        {"battle_reward", Kind::Word, 200, 40},
        {"card_reward", Kind::Word, 240, 48},
        {"battle_evaluate_bg", Kind::Panel, 220, 150},
        {"battle_evaluate_1", Kind::Word, 200, 70},
        {"battle_evaluate_2", Kind::Word, 200, 70},
        {"battle_evaluate_3", Kind::Word, 200, 70},
        {"battle_light", Kind::Panel, 24, 120},
        {"battle_reward_continue", Kind::Button, 150, 60},
        {"battle_card_front", Kind::Panel, 160, 220},
        {"battle_card_back", Kind::Button, 160, 220},
        {"frameui_xiuwei", Kind::Icon, 40, 40},
    });
    Picture bg;
    bg.name = "fail_bg", bg.kind = Kind::Panel, bg.width = 760, bg.height = 360;
    inv.pictures.emplace("res/images/battle/fail_bg.png", bg);
    Picture caption;
    caption.name = "fail_text", caption.kind = Kind::Word, caption.width = 320, caption.height = 110;
    inv.pictures.emplace("res/images/battle/fail_text.png", caption);
}

// The arena screen: its background over the whole screen, the buy button with its plus, the
// two board buttons, the opponents' pedestal and the record lines' icon.
void collectArena(Inventory& inv) {
    addShapes(inv, Inventory::COMMON_SHEET, {
        {"add_time", Kind::Button, 56, 56},
        {"plus_sign", Kind::Icon, 32, 32},
        {"athletic_billboard", Kind::Button, 96, 96},
        {"athletic_record", Kind::Button, 96, 96},
        {"athletic_base", Kind::Panel, 150, 44},
        {"frameui_record_fight", Kind::Icon, 28, 28},
    });
    Picture bg;
    bg.name = "athletic", bg.kind = Kind::Background, bg.width = 1136, bg.height = 640;
    inv.pictures.emplace("res/images/athletic/athletic.png", bg);
}

// The escort mode's two sheets: the wide road picture, and the envoys' portraits with the
// map's title, close button and the set-up window's ornamental line.
void collectEscort(Inventory& inv) {
    Picture road;
    road.name = "qu_jing", road.kind = Kind::Background, road.width = 2000, road.height = 640;
    inv.addFrame("res/images/scenes/qu_jing.plist", road);
    addShapes(inv, "res/images/qujing/qujing2.plist", {
        {"baijingjing", Kind::Icon, 90, 110}, {"shaseng", Kind::Icon, 90, 110},
        {"zhubajie", Kind::Icon, 90, 110},    {"sunwukong", Kind::Icon, 90, 110},
        {"tangseng", Kind::Icon, 90, 110},    {"hsqj_word", Kind::Word, 240, 70},
        {"exit_bg", Kind::Button, 64, 64},    {"qujing_gold_line", Kind::Panel, 180, 8},
    });
}

// The banquet sheet: the window's table and its state and level captions and the harvest
// line's background. The invitation's peach and its glow stand over the figure in town, where
// that sheet is not loaded: they go into the shared sheet.
void collectBanquet(Inventory& inv) {
    const std::string sheet = "res/images/dayreward/banquet_resource.plist";
    addShapes(inv, sheet, {
        {"banquet_background", Kind::Panel, 240, 110},
        {"banquet_word_shangweikaiyan", Kind::Word, 180, 40},
        {"banquet_word_kaiyan", Kind::Word, 180, 40},
        {"banquet_coin_bg", Kind::Panel, 240, 34},
    });
    addShapes(inv, Inventory::COMMON_SHEET,
              {{"banquet_peach", Kind::Button, 56, 56}, {"banquet_peach_effect", Kind::Icon, 72, 72}});
    for (int level = 1; level <= 5; ++level) {
        Picture word;
        word.name = "banquet_word_level_" + std::to_string(level), word.kind = Kind::Word;
        word.width = 100, word.height = 36;
        inv.addFrame(sheet, word);
        Picture mark;
        mark.name = "banquet_level_" + std::to_string(level), mark.kind = Kind::Icon;
        mark.width = 40, mark.height = 40;
        inv.addFrame(sheet, mark);
    }
}

// Every quoted sound file name of a text ("audios/skill/qiang-1.mp3"), found by its
// extension (the data modules are large: no pattern search over them).
void addSoundNames(const std::string& text, Inventory& inv) {
    for (const char* ext : {".mp3\"", ".wav\"", ".ogg\""})
        for (size_t at = text.find(ext); at != std::string::npos; at = text.find(ext, at + 1)) {
            const size_t open = text.rfind('"', at);
            if (open == std::string::npos) continue;
            const std::string name = text.substr(open + 1, at + 4 - open - 1);
            if (name.empty() || name.find_first_of(" \n%") != std::string::npos || name.find("..") != std::string::npos ||
                name.front() == '/')
                continue;
            const std::string path = name.rfind("res/", 0) == 0 ? name : "res/" + name;
            inv.sounds.emplace(path, soundKindOf(path));
        }
}

// The sounds the data modules (scenes' music, actions' key frames) and the game layer's code
// (the login's music, the button press, the level-up, a town's entry) name.
void collectSounds(const fs::path& source, Inventory& inv) {
    for (const char* folder : {"src/legacy", "src/system", "src/scene"}) {
        if (!fs::exists(source / folder)) continue;
        for (const auto& file : fs::recursive_directory_iterator(source / folder)) {
            const auto ext = file.path().extension();
            if (ext == ".json" || ext == ".cpp" || ext == ".hpp") addSoundNames(readText(file.path()), inv);
        }
    }
}

// The bitmap fonts the game layer's code names ("res/images/font/normal_atk_number.fnt") and
// the layouts' bitmap-font labels, with the characters their labels draw: numbers with their
// signs, and a critical blow's caption before its number ("爆击-1234").
void collectFonts(const fs::path& source, Inventory& inv) {
    static const std::string NUMBERS = "0123456789+-/%";
    static const std::map<std::string, std::string> captions = {{"critical_atk_number", "爆击"}};
    auto add = [&](const std::string& name) {
        const std::string path = name.rfind("res/", 0) == 0 ? name : "res/" + name;
        const auto caption = captions.find(fs::path(path).stem().string());
        inv.fonts.emplace(path, NUMBERS + (caption == captions.end() ? "" : caption->second));
    };
    for (const char* folder : {"src/legacy", "src/system", "src/scene"}) {
        if (!fs::exists(source / folder)) continue;
        for (const auto& file : fs::recursive_directory_iterator(source / folder)) {
            const auto ext = file.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            const std::string text = readText(file.path());
            for (size_t at = text.find(".fnt\""); at != std::string::npos; at = text.find(".fnt\"", at + 1)) {
                const size_t open = text.rfind('"', at);
                if (open != std::string::npos && open + 1 < at) add(text.substr(open + 1, at + 4 - open - 1));
            }
        }
    }
    for (const auto& file : fs::directory_iterator(source / "src/legacy/Data/layouts")) {
        if (file.path().extension() != ".json") continue;
        std::function<void(const json&)> walk = [&](const json& record) {
            if (record.is_object()) {
                if (record.value("class", "") == "UILabelBMFont" && record.contains("fontFamily") &&
                    record["fontFamily"].is_string())
                    add(record["fontFamily"].get<std::string>());
                for (const auto& [key, value] : record.items())
                    if (value.is_structured()) walk(value);
            } else if (record.is_array()) {
                for (const auto& child : record) walk(child);
            }
        };
        walk(readJson(file.path()));
    }
}

namespace {

bool startsWithAny(const std::string& name, std::initializer_list<const char*> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* prefix) { return name.rfind(prefix, 0) == 0; });
}

// The frame names a table of name constants defines: constant -> the quoted names of its
// definition ("inline constexpr const char* LOGINBG_BG = \"loginbg_bg\";", "BUTTONBG_1{...}").
std::map<std::string, std::vector<std::string>> nameConstants(const std::string& text) {
    static const std::regex definition(R"re(\b([A-Z][A-Z0-9_]+)\s*(?:=|\{)([^;]*);)re");
    static const std::regex quoted("\"([a-z][a-z0-9_]*[a-z0-9])\"");
    std::map<std::string, std::vector<std::string>> constants;
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
        const std::string body = (*it)[2].str();
        auto& names = constants[(*it)[1].str()];
        for (std::sregex_iterator q(body.begin(), body.end(), quoted), qend; q != qend; ++q)
            names.push_back((*q)[1].str());
    }
    return constants;
}

// Shares the common sheet's frames out into pages by the screens that draw them, so a screen
// decodes only the pages it draws from (the sheet as one picture would be decoded whole by
// the login screen's first frame):
// - the common sheet keeps what the login screen and its windows name (their sources'
//   literals and the login frames' and shared resource names' constants they use, the
//   announcement's), the shared resource names (buttons, window pieces, shadows) and the
//   window backgrounds every window stretches;
// - the role screens' page: the rest of the role creation and selection pages' frames;
// - the battle's page: its interface, count-down, result boards and the fighters' entrance;
// - the town's page: everything else (the town's interface and every window opened from it).
// A frame keeps its name, size and painting, so every name draws the same pixels.
void shareOutCommonPages(const fs::path& source, Inventory& inv) {
    static const std::regex quoted("\"([a-z][a-z0-9_]*[a-z0-9](?:\\.png)?)\"");
    static const std::regex constantUse(R"re(\b(KzLoginFrames|KzResourceName)::([A-Z][A-Z0-9_]+))re");
    const fs::path legacy = source / "src/legacy";
    std::map<std::string, std::map<std::string, std::vector<std::string>>> tables;
    tables["KzLoginFrames"] = nameConstants(readText(legacy / "Login/KzLoginFrames.hpp"));
    auto& shared = tables["KzResourceName"];
    for (const char* file : {"Common/KzResourceName.hpp", "Common/KzResourceName.cpp"})
        for (auto& [constant, names] : nameConstants(readText(legacy / file))) shared[constant] = names;
    std::set<std::string> login;
    for (const auto& [constant, names] : shared) login.insert(names.begin(), names.end());
    std::vector<fs::path> files;
    for (const char* file : {"Login/KzSceneLogin.cpp", "Login/KzLoginController.cpp"})
        files.push_back(legacy / file);
    for (const fs::path& folder : {legacy / "Annouce", source / "src/system/login"})
        if (fs::is_directory(folder))
            for (const auto& file : fs::directory_iterator(folder)) files.push_back(file.path());
    for (const auto& file : files) {
        if (!fs::exists(file)) continue;
        const std::string text = readText(file);
        for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it)
            login.insert((*it)[1].str());
        for (std::sregex_iterator it(text.begin(), text.end(), constantUse), end; it != end; ++it) {
            const auto& table = tables[(*it)[1].str()];
            if (auto names = table.find((*it)[2].str()); names != table.end())
                login.insert(names->second.begin(), names->second.end());
        }
    }
    static const std::regex windowBackground(R"re(nine_slice\("([a-z0-9_]+)")re");
    const std::string util = readText(legacy / "Misc/KzUtil.cpp");
    for (std::sregex_iterator it(util.begin(), util.end(), windowBackground), end; it != end; ++it)
        login.insert((*it)[1].str());
    auto battle = [](const std::string& name) {
        return startsWithAny(name, {"battleui_", "battle_", "count_down_", "gamepad", "card_reward",
                                    "borneffect", "dead_effect", "icon_skill_"});
    };
    auto pageOf = [&](const std::string& name) -> const char* {
        if (battle(name)) return Inventory::BATTLE_PAGE;
        if (login.count(name)) return Inventory::COMMON_SHEET;
        if (startsWithAny(name, {"createrole", "login_createrol", "select_role"}))
            return Inventory::ROLE_PAGE;
        return Inventory::TOWN_PAGE;
    };
    std::vector<Picture> common = std::move(inv.sheets[Inventory::COMMON_SHEET]);
    inv.sheets.erase(Inventory::COMMON_SHEET);
    for (auto& picture : common) {
        const char* page = pageOf(picture.name);
        inv.sheets[page].push_back(std::move(picture));
    }
}

}  // namespace

Inventory collect(const fs::path& source) {
    const fs::path data = source / "src/legacy/Data";
    Inventory inv;
    std::set<std::string> namedSheets;
    collectCodeSheets(source, namedSheets);
    collectScenes(data, inv, namedSheets);
    collectModels(data, inv, namedSheets);
    std::set<std::string> overIcons;
    for (const auto& file : fs::directory_iterator(data / "layouts"))
        if (file.path().extension() == ".json") {
            const json layout = readJson(file.path());
            walkLayout(layout, inv);
            collectFramesOverIcons(layout, overIcons);
        }
    for (auto& picture : inv.sheets[Inventory::COMMON_SHEET])
        if (overIcons.count(picture.name)) picture.hollow = true;
    collectResourceNames(source, inv);
    collectWindowBackgrounds(source, inv);
    collectTownInterface(source, inv);
    collectIcons(data, inv);
    collectBrothers(data, inv);
    collectWorldMap(data, inv);
    collectGrowth(source, data, inv);
    collectOpening(source, inv);
    collectResources(data, inv);
    collectBattleResult(inv);
    collectArena(inv);
    collectEscort(inv);
    collectBanquet(inv);
    collectCodeLiterals(source, inv, namedSheets);
    collectFrameLoops(source, inv);
    collectSounds(source, inv);
    collectFonts(source, inv);
    applyLaidOutSizes(inv);
    applyCaptions(source, inv);
    shareOutCommonPages(source, inv);
    // Every sheet the indexes name exists, even one whose frames no data names yet: it
    // holds one frame named after it, so loading it succeeds.
    for (const auto& sheet : namedSheets)
        if (!inv.sheets.count(sheet) && !fs::exists(source / "assets" / sheet)) {
            Picture p = sharedPicture(fs::path(sheet).stem().string());
            if (contains(sheet, "/scenes/")) p.kind = Kind::Background, p.width = 1136, p.height = 640;
            inv.addFrame(sheet, p);
        }
    // A sheet's picture is the sheet's own: a single picture of the same path would replace
    // it with one that does not hold the frames. A sheet loaded with a picture of another
    // type ("loading_ziwei.plist" over "loading_ziwei.jpg") gets its picture in both.
    for (const auto& [sheet, frames] : inv.sheets) {
        const fs::path plist(sheet);
        const std::string png = (plist.parent_path() / (plist.stem().string() + ".png")).string();
        const std::string jpg = (plist.parent_path() / (plist.stem().string() + ".jpg")).string();
        inv.pictures.erase(png);
        if (inv.pictures.erase(jpg)) inv.sheetCopies[sheet].push_back(jpg);
    }
    return inv;
}

}  // namespace assetgen
