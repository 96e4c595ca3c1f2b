#include "src/legacy/Data/layouts.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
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

void check_record(const KzDataRecord& rec, const std::set<std::string>& symbols) {
    rec.require_object();
    const std::string cls = rec.require_string("class");
    rec.for_each_member([&](const std::string& key, const KzDataRecord& v) {
        if (kNumberKeys.count(key)) {
            check_number(key, v, cls);
        } else if (key == "horizontalAlign" || key == "verticalAlign") {
            const auto& allowed = key == "horizontalAlign" ? kHorizontalAligns : kVerticalAligns;
            if (!allowed.count(v.as_string())) v.fail("unknown alignment '" + v.as_string() + "'");
        } else if (key == "symbol" && cls == "UIFile") {
            if (!symbols.count(v.as_string())) v.fail("no layout '" + v.as_string() + "'");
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
            v.for_each([&](const KzDataRecord& child) { check_record(child, symbols); });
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
    const std::set<std::string> symbols(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& symbol = order[i];
        const std::string module = "layouts/layout_" + symbol;
        // A symbol with no record file is a fault of this list (a patched list may name one).
        if (!engine::FileUtils::instance().isFileExist(KzDataModule::file_of(module)))
            doc.field("order").at(i).fail("no layout record file " + KzDataModule::file_of(module));
        const nlohmann::json file = KzDataModule::load(module);
        const KzDataRecord rec(KzDataModule::file_of(module), file);
        if (rec.require_string("symbol") != symbol)
            rec.field("symbol").fail("differs from the module's symbol");
        if (out->get(symbol)) rec.field("symbol").fail("symbol registered twice");
        check_record(rec.field("root"), symbols);
        out->add(symbol, file["root"]);
    }
    refuse_include_cycles(*out);
    return out;
}

const KzDataModuleRegistrar<KzLayoutRecords> reg("layouts", {}, build);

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
