#include "src/legacy/Data/layouts.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "src/legacy/Data/KzDataModule.hpp"

const nlohmann::json* KzLayoutRecords::get(const std::string& symbol) const {
    auto it = records_.find(symbol);
    return it == records_.end() ? nullptr : &it->second;
}

void KzLayoutRecords::add(const std::string& symbol, nlohmann::json root) {
    order_.push_back(symbol);
    records_[symbol] = std::move(root);
}

namespace {

const std::set<std::string, std::less<>> kNumberKeys = {
    "x",           "y",           "rotation",     "scaleX",        "scaleY",
    "left",        "center",      "right",        "top",           "middle",
    "bottom",      "anchorX",     "anchorY",      "touchOffsetX",  "touchOffsetY",
    "width",       "height",      "percentWidth", "percentHeight", "fontSize",
    "opacity",     "capacity",    "percentage",   "midpointX",     "midpointY",
    "changeRateX", "changeRateY", "type",         "gap",           "insetTop",
    "insetBottom", "insetLeft",   "insetRight"};
const std::set<std::string, std::less<>> kFlagKeys = {"relative", "touchEnabled", "touchChildren",
                                                      "standalone", "selected"};
const std::set<std::string, std::less<>> kTextKeys = {
    "class",           "name",  "horizontalAlign", "verticalAlign", "clickHandler", "texture",
    "selectedTexture", "text",  "fontFamily",      "path",          "customClass",  "symbol",
    "changeListener",  "stroke"};
const std::set<std::string, std::less<>> kColourKeys = {"fontColor", "color"};

// Keys a class cannot do without.
const std::map<std::string, std::vector<std::string>, std::less<>> kRequired = {
    {"UIProgressTimer", {"texture"}},
    {"UIScale9", {"texture", "insetTop", "insetBottom", "insetLeft", "insetRight"}},
    {"UILabelBMFont", {"fontFamily"}},
    {"UILayerColor", {"opacity"}},
    {"UIBatch", {"path", "capacity"}},
    {"UIFile", {"customClass", "symbol"}}};

// The classes a record may name: the builder's own creators, the custom creators of the
// layout data, and the classes the builder leaves out with their subtree.
const std::set<std::string, std::less<>> kBuiltinClasses = {
    "UIFile",        "UILayer",    "UILayerColor",    "UIButton", "UICheckBox", "UIImage",
    "UILabelBMFont", "UILabelTTF", "UIProgressTimer", "UIBatch",  "UIScale9"};
const std::set<std::string, std::less<>> kSkippedClasses = {"UIHLayer", "UIVLayer", "UISlider"};

const std::set<std::string, std::less<>> kHorizontalAligns = {"none", "left", "center", "right"};
const std::set<std::string, std::less<>> kVerticalAligns = {"none", "top", "middle", "bottom"};

// A number key's allowed range; the text names it in the error.
struct Range {
    double low, high;
    const char* text;
};
const std::map<std::string, Range, std::less<>> kRanges = {
    {"opacity", {0, 255, "expected 0 to 255"}},   {"anchorX", {0, 1, "expected 0 to 1"}},
    {"anchorY", {0, 1, "expected 0 to 1"}},       {"midpointX", {0, 1, "expected 0 to 1"}},
    {"midpointY", {0, 1, "expected 0 to 1"}},     {"width", {0, 1e6, "expected 0 or more"}},
    {"height", {0, 1e6, "expected 0 or more"}},   {"fontSize", {0, 1e6, "expected 0 or more"}},
    {"capacity", {0, 1e6, "expected 0 or more"}}, {"percentage", {0, 100, "expected 0 to 100"}},
};

void check_number(const std::string& key, const KzDataRecord& v, const std::string& cls) {
    const double n = v.as_number();
    if (auto r = kRanges.find(key); r != kRanges.end() && (n < r->second.low || n > r->second.high))
        v.fail(r->second.text);
    if ((key == "percentWidth" || key == "percentHeight") && n != -1 && !(n >= 0 && n <= 100))
        v.fail("expected 0 to 100, or -1");
    if (key == "type" && cls == "UIProgressTimer" && n != 0 && n != 1)
        v.fail("expected 0 (radial) or 1 (bar)");
}

// What the check of one layout file needs: the layouts it may include, the classes it may
// name, and the names already given under each naming root (the path of the first holder).
struct RecordCheck {
    const KzDataRecord& order;  // the list's "order", which names the symbols
    const std::set<std::string>& symbols;
    const std::set<std::string>& creators;
    std::vector<std::string> duplicates;  // "name 'x' at P, first at Q"
};

void check_record(const KzDataRecord& rec, RecordCheck& check, std::map<std::string, std::string>& names) {
    rec.require_object();
    const std::string cls = rec.require_string("class");
    if (!check.creators.count(cls) && !kSkippedClasses.count(cls))
        rec.field("class").fail("no creator for '" + cls + "'");
    if (cls == "UIFile" && rec.has("customClass")) {
        const std::string custom = rec.require_string("customClass");
        if (!check.creators.count(custom) || custom == "UIFile")
            rec.field("customClass").fail("no creator for '" + custom + "'");
    }
    if (rec.has("name") && rec.field("name").json().is_string()) {
        const std::string& name = rec.field("name").as_string();
        auto [first, fresh] = names.emplace(name, rec.path());
        if (!fresh)
            check.duplicates.push_back("name '" + name + "' at " + rec.path() + ", first at " +
                                       first->second);
    }
    rec.for_each_member([&](const std::string& key, const KzDataRecord& v) {
        if (kNumberKeys.count(key)) {
            check_number(key, v, cls);
        } else if (key == "horizontalAlign" || key == "verticalAlign") {
            const auto& allowed = key == "horizontalAlign" ? kHorizontalAligns : kVerticalAligns;
            if (!allowed.count(v.as_string())) v.fail("unknown alignment '" + v.as_string() + "'");
        } else if (key == "symbol" && cls == "UIFile") {
            const std::string& symbol = v.as_string();
            if (!check.symbols.count(symbol)) {
                // A patched list that leaves out a layout a packaged record includes is the
                // list's fault, so that the list is the copy refused.
                const auto& files = engine::FileUtils::instance();
                if (files.isContentCopy(check.order.file()) && !files.isContentCopy(rec.file()) &&
                    files.isFileExist(KzDataModule::file_of("layouts/layout_" + symbol)))
                    check.order.fail("does not name layout '" + symbol + "', which " + rec.file() +
                                     " includes at " + v.path());
                v.fail("no layout '" + symbol + "'");
            }
        } else if (kFlagKeys.count(key)) {
            if (!v.json().is_boolean()) v.fail("expected true or false");
        } else if (kTextKeys.count(key)) {
            v.as_string();
        } else if (kColourKeys.count(key)) {
            v.require_array(3);
            v.for_each([](const KzDataRecord& part) {
                const double n = part.as_number();
                if (n < 0 || n > 255) part.fail("expected 0 to 255");
            });
        } else if (key == "children") {
            // A standalone record is the naming root of its children.
            std::map<std::string, std::string> own;
            const bool standalone = rec.has("standalone") && rec.field("standalone").json() == true;
            v.for_each(
                [&](const KzDataRecord& child) { check_record(child, check, standalone ? own : names); });
        }
        // Other keys belong to classes this layer does not know; the builder ignores them.
    });
    auto req = kRequired.find(cls);
    if (req != kRequired.end())
        for (const auto& key : req->second) rec.field(key);
}

// The layouts a record includes (UIFile symbols), in record order.
void included_symbols(const nlohmann::json& rec, std::vector<std::string>& out) {
    if (!rec.is_object()) return;
    auto cls = rec.find("class");
    auto symbol = rec.find("symbol");
    if (cls != rec.end() && *cls == "UIFile" && symbol != rec.end() && symbol->is_string())
        out.push_back(symbol->get<std::string>());
    auto kids = rec.find("children");
    if (kids != rec.end() && kids->is_array())
        for (const auto& k : *kids) included_symbols(k, out);
}

// No layout may include itself, directly or through others: every include chain is
// followed, and the record that closes a cycle is refused naming it.
void refuse_include_cycles(const KzLayoutRecords& records) {
    std::map<std::string, int> state;  // 1 on the chain being followed, 2 done
    std::vector<std::string> chain;
    std::function<void(const std::string&)> follow = [&](const std::string& symbol) {
        const nlohmann::json* root = records.get(symbol);
        if (!root || state[symbol] == 2) return;
        chain.push_back(symbol);
        state[symbol] = 1;
        std::vector<std::string> includes;
        included_symbols(*root, includes);
        for (const std::string& next : includes) {
            if (state[next] == 1) {
                std::string path;
                for (auto it = std::find(chain.begin(), chain.end(), next); it != chain.end(); ++it)
                    path += *it + " -> ";
                throw KzDataError(KzDataModule::file_of("layouts/layout_" + symbol), "root",
                                  "the layout includes itself: " + path + next);
            }
            follow(next);
        }
        state[symbol] = 2;
        chain.pop_back();
    };
    for (const std::string& symbol : records.symbols()) follow(symbol);
}

std::shared_ptr<const KzLayoutRecords> build(const KzDataRecord& doc) {
    auto out = std::make_shared<KzLayoutRecords>();
    const auto order = doc.require_string_list("order");
    const KzDataRecord order_list = doc.field("order");
    const std::set<std::string> symbols(order.begin(), order.end());
    std::set<std::string> creators(kBuiltinClasses.begin(), kBuiltinClasses.end());
    for (const auto& custom : layout_custom_classes()) creators.insert(custom.class_name);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& symbol = order[i];
        // A symbol named twice is a fault of this list, not of the symbol's record file.
        if (out->get(symbol)) order_list.at(i).fail("symbol listed twice");
        const std::string module = "layouts/layout_" + symbol;
        // A symbol with no record file is a fault of this list (a patched list may name one).
        if (!engine::FileUtils::instance().isFileExist(KzDataModule::file_of(module)))
            doc.field("order").at(i).fail("no layout record file " + KzDataModule::file_of(module));
        const KzDataRecord rec(KzDataModule::file_of(module), KzDataModule::read(module));
        if (rec.require_string("symbol") != symbol)
            rec.field("symbol").fail("differs from the module's symbol");
        RecordCheck check{order_list, symbols, creators, {}};
        std::map<std::string, std::string> names;
        check_record(rec.field("root"), check, names);
        // Twice the same name under one naming root builds (the first holds the field), so it
        // is reported, not refused.
        for (const auto& d : check.duplicates)
            engine::log("[ERR] [layouts] " + rec.file() + ": " + d + " under one naming root");
        out->add(symbol, rec.field("root").json());
    }
    refuse_include_cycles(*out);
    return out;
}

const KzDataModuleRegistrar<KzLayoutRecords> reg("layouts", {"layout_custom_classes"}, build);

const KzDataModuleRegistrar<std::vector<KzLayoutCustomClass>> reg_classes(
    "layout_custom_classes", {}, [](const KzDataRecord& doc) {
        auto out = std::make_shared<std::vector<KzLayoutCustomClass>>();
        doc.field("creators").for_each([&](const KzDataRecord& c) {
            out->push_back({c.require_string("class"), c.require_string("base")});
        });
        return std::shared_ptr<const std::vector<KzLayoutCustomClass>>(out);
    });

}  // namespace

const KzLayoutRecords& layouts() {
    return KzDataModule::require<KzLayoutRecords>("layouts");
}

const std::vector<KzLayoutCustomClass>& layout_custom_classes() {
    return KzDataModule::require<std::vector<KzLayoutCustomClass>>("layout_custom_classes");
}
