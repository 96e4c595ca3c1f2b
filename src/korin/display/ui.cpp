/*
 * Builds widget trees from JSON layout records and connects their events to handler methods.
 * Creators are registered by class name and layouts by symbol, in tables shared by the whole
 * program. new_ looks up a layout, loads its assets and lets instantiate create the widgets depth
 * first. While building, names and event entries gather on a naming root; bindEvent later turns
 * those entries into listeners for a handler object, and unbindEvent removes them.
 */
#include "src/korin/display/ui.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/engine/base/FileUtils.hpp"
#include "src/korin/TouchEvent.hpp"
#include "src/korin/Util.hpp"
#include "src/korin/app/Korin.hpp"

namespace korin::display::ui {

namespace {

struct Registries {
    std::map<std::string, Creator> creators;
    std::set<std::string> classes;
    std::map<std::string, nlohmann::json> layouts;
};

Registries& reg() {
    // Created at first use, so a registration that runs during static initialisation finds the
    // tables ready.
    static Registries r;
    return r;
}

const util::Tracer& tracer() {
    static const util::Tracer t = util::trace("[ui]");
    return t;
}

constexpr const char* EVENTS_KEY = "#events";

// Builds the record's event map (once) and those of its descendants.
void buildEventMaps(nlohmann::json& record) {
    if (!record.is_object()) return;
    // An existing map is kept, so changing an event entry of the record afterwards has no effect
    // on it. The children are visited either way.
    if (!record.contains(EVENTS_KEY)) {
        nlohmann::json map = nlohmann::json::object();
        for (const auto& ev : bindableEvents()) {
            auto it = record.find(ev);
            if (it != record.end() && it->is_string()) map[ev] = *it;
        }
        record[EVENTS_KEY] = map;
    }
    auto children = record.find("children");
    if (children != record.end() && children->is_array())
        for (auto& child : *children) buildEventMaps(child);
}

void collectEvents(UIWidget& widget, nlohmann::json& record, UIWidget& namingRoot) {
    buildEventMaps(record);
    const auto& map = record[EVENTS_KEY];
    // Only the naming root remembers the entry, so bindEvent must be called with that root to
    // reach this widget.
    if (!map.empty()) namingRoot.todoBindings.push_back({widget.self(), map});
}

// A name whose widget is gone may be used again. Names that the root itself answers to, as a value
// or a method, are refused as well.
bool nameTaken(UIWidget& root, const std::string& name) {
    auto it = root.namedWidgets.find(name);
    if (it != root.namedWidgets.end() && !it->second.expired()) return true;
    return root.get(name).has_value() || ClassRegistry::hasMethod(root, name);
}

std::shared_ptr<UIWidget> createFor(const nlohmann::json& record, UILayer* parent) {
    std::string classname = display::record::text(record, "classname");
    auto it = reg().creators.find(classname);
    if (it == reg().creators.end()) {
        // The creator is chosen by classname alone; customClass only makes the message more
        // telling.
        std::string shown = display::record::text(record, "customClass", classname);
        assertFail("No creator for '" + shown + "'.");
    }
    return it->second(record, parent);
}

// Each widget is created, named, filled with its own children and has its events collected before
// it joins the parent, so addChild receives a complete subtree. On a name conflict the first
// widget keeps the name; the later one is still built, but field cannot find it.
void buildChildren(nlohmann::json& records, UILayer& parent, UIWidget& namingRoot) {
    if (!records.is_array()) return;
    for (auto& rec : records) {
        auto widget = createFor(rec, &parent);
        std::string name = display::record::text(rec, "name");
        if (!name.empty()) {
            if (nameTaken(namingRoot, name))
                tracer()("Variable name conflict(layout=" + namingRoot.name + ", name=" + name + ").");
            else
                namingRoot.namedWidgets[name] = widget;
        }
        auto children = rec.find("children");
        // With lazyInit the child records stay unbuilt in the widget's data.
        if (children != rec.end() && children->is_array() &&
            !display::record::boolean(rec, "lazyInit", false)) {
            auto* layer = dynamic_cast<UILayer*>(widget.get());
            kzAssert(layer != nullptr, "'" + widget->classname() + "' cannot hold children");
            bool standalone = display::record::boolean(rec, "standalone", false);
            // The widget keeps its own copy of the record; the children are built from it.
            buildChildren(layer->data["children"], *layer, standalone ? *widget : namingRoot);
        }
        collectEvents(*widget, widget->data, namingRoot);
        parent.addChild(widget);
    }
}

std::set<std::string> assetsOf(const nlohmann::json& record) {
    std::set<std::string> out;
    auto it = record.find("assets");
    if (it == record.end()) return out;
    if (it->is_object()) {
        for (auto& [path, on] : it->items())
            if (!on.is_boolean() || on.get<bool>()) out.insert(path);
    } else if (it->is_array()) {
        for (auto& path : *it)
            if (path.is_string()) out.insert(path.get<std::string>());
    }
    return out;
}

void registerBuiltins() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once.
    done = true;
    registerDisplayClasses();
    for (const char* name : {"UIButton", "UICheckBox", "UIHLayer", "UIImage", "UILayer", "UILazyLayer",
                             "UIPopup", "UIProgress", "UISlider", "UITextBMFont", "UITextField",
                             "UITextInput", "UIVLayer", "UIList", "UIScroller", "UITile"}) {
        std::string classname = name;
        reg().creators[classname] = [classname](const nlohmann::json& record, UILayer*) {
            return makeWidgetByName(classname, record);
        };
    }
    reg().creators["UIFile"] = [](const nlohmann::json& record, UILayer*) -> std::shared_ptr<UIWidget> {
        std::string custom = display::record::text(record, "customClass");
        kzAssert(!custom.empty(), "UIFile without customClass");
        auto widget = makeWidgetByName(custom, record);
        auto layer = std::dynamic_pointer_cast<UILayer>(widget);
        kzAssert(layer != nullptr, "UIFile: '" + custom + "' is not a layer");
        // Passing the layer as parent makes new_ build the layout's children straight into it. If
        // new_ refuses, because the symbol is unknown or already being built, the widget is
        // returned without that content.
        new_(display::record::text(record, "symbol"), layer);
        return widget;
    };
}

}  // namespace

const std::vector<std::string>& bindableEvents() {
    static const std::vector<std::string> events{Event::CHANGE,           Event::CREATE_ITEM,
                                                 TouchEvent::CLICK,       TouchEvent::TOUCH_BEGAN,
                                                 TouchEvent::TOUCH_MOVED, TouchEvent::TOUCH_ENDED};
    return events;
}

void registerCreator(const std::string& classname, Creator creator) {
    // Registering the built-in classes first makes a caller's reuse of one of their names fail
    // below, whatever the order of calls.
    registerBuiltins();
    if (reg().creators.count(classname)) assertFail("creator conflict: '" + classname + "'");
    reg().creators[classname] = std::move(creator);
}

bool hasCreator(const std::string& classname) {
    registerBuiltins();
    return reg().creators.count(classname) != 0;
}

void noteClass(const std::string& classname, const std::string& super) {
    registerBuiltins();
    // The base class must be registered before the derived one.
    kzAssert(!super.empty() && ClassRegistry::instance().find(super) != nullptr, classname);
    kzAssert(!reg().classes.count(classname), classname);
    kzAssert(!reg().creators.count(classname), "creator conflict: '" + classname + "'");
    reg().classes.insert(classname);
}

ClassRecord& class_(const std::string& classname, const std::string& super) {
    // The checks run before defineClass, so a rejected name leaves no class record behind.
    noteClass(classname, super);
    ClassRecord& record = ClassRegistry::instance().defineClass(classname, super);
    registerCreator(classname, [classname](const nlohmann::json& rec, UILayer*) {
        return makeWidgetByName(classname, rec);
    });
    return record;
}

void addData(const std::string& symbol, nlohmann::json record) {
    registerBuiltins();
    // Anything but an object is stored as an empty layout, and an earlier layout with the same
    // symbol is replaced.
    if (!record.is_object()) record = nlohmann::json::object();
    record["symbol"] = symbol;
    buildEventMaps(record);
    reg().layouts[symbol] = std::move(record);
}

bool addDataFile(const std::string& symbol, const std::string& path) {
    auto text = engine::FileUtils::instance().readText(path);
    if (!text) {
        tracer()("layout file not found: '" + path + "'");
        return false;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, tested next.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        tracer()("layout file is not a JSON object: '" + path + "'");
        return false;
    }
    addData(symbol, std::move(parsed));
    return true;
}

namespace {

// Returns the first problem found, depth first, with the path to it, or an empty text if there is
// none. A third grandchild under the first child gives "children[0].children[2].classname:
// expected a text".
std::string checkNode(const nlohmann::json& record, const std::string& path, const std::string& symbol) {
    const std::string at = path.empty() ? "" : path + ".";
    if (!record.is_object()) return (path.empty() ? std::string("root") : path) + ": expected a record";
    auto cls = record.find("classname");
    if (cls == record.end() || !cls->is_string()) return at + "classname: expected a text";
    const std::string classname = cls->get<std::string>();
    if (!reg().creators.count(classname)) return at + "classname: no widget class '" + classname + "'";
    if (classname == "UIFile") {
        const std::string custom = display::record::text(record, "customClass");
        if (custom.empty() || !ClassRegistry::instance().find(custom))
            return at + "customClass: no widget class '" + custom + "'";
        const std::string included = display::record::text(record, "symbol");
        // Catches direct inclusion only; a loop through other layouts is stopped by the chain in
        // new_.
        if (!symbol.empty() && included == symbol) return at + "symbol: the layout includes itself";
        // An included layout has to be added before the record that names it is checked.
        if (!hasData(included)) return at + "symbol: no layout '" + included + "'";
    }
    auto children = record.find("children");
    if (children == record.end()) return "";
    if (!children->is_array()) return at + "children: expected a list";
    for (size_t i = 0; i < children->size(); ++i) {
        std::string fault = checkNode((*children)[i], at + "children[" + std::to_string(i) + "]", symbol);
        if (!fault.empty()) return fault;
    }
    return "";
}

// The symbols whose layouts are being built, outermost first.
std::vector<std::string>& buildChain() {
    static std::vector<std::string> chain;
    return chain;
}

}  // namespace

std::string checkRecord(const nlohmann::json& record, const std::string& symbol) {
    registerBuiltins();
    return checkNode(record, "", symbol);
}

bool hasData(const std::string& symbol) {
    return reg().layouts.count(symbol) != 0;
}

// The reference points into the table, so a later addData for the same symbol changes what the
// caller sees; copy the record to keep it.
const nlohmann::json& getData(const std::string& symbol) {
    auto it = reg().layouts.find(symbol);
    if (it == reg().layouts.end()) assertFail("layout not found: '" + symbol + "'");
    return it->second;
}

std::shared_ptr<UIWidget> instantiate(const nlohmann::json& recordIn,
                                      const std::shared_ptr<UILayer>& parent) {
    registerBuiltins();
    if (recordIn.is_null()) assertFail("layout data is nil");
    if (parent) {
        // With a parent, only the record's children are used: its own class, name and events are
        // ignored, and the parent acts as naming root. They are copied because the record is
        // const, while building writes event maps into them.
        nlohmann::json children = recordIn.value("children", nlohmann::json::array());
        buildChildren(children, *parent, *parent);
        return parent;
    }
    auto root = createFor(recordIn, nullptr);
    collectEvents(*root, root->data, *root);
    if (auto* layer = dynamic_cast<UILayer*>(root.get())) {
        auto children = root->data.find("children");
        if (children != root->data.end() && !display::record::boolean(root->data, "lazyInit", false))
            buildChildren(*children, *layer, *root);
    }
    // Not marked initialised: its first layout pass still raises CREATION_COMPLETE, but
    // does not run the hook again.
    root->runCreateComplete();
    return root;
}

std::shared_ptr<UIWidget> new_(const std::string& symbol, const std::shared_ptr<UILayer>& parent) {
    registerBuiltins();
    auto it = reg().layouts.find(symbol);
    if (it == reg().layouts.end()) {
        tracer()("The layout data is not found(symbol='" + symbol + "').");
        return nullptr;
    }
    auto& chain = buildChain();
    // If A includes B and B includes A, the second request for A finds it in the chain, logs "A ->
    // B -> A" and returns null instead of recursing without end.
    if (std::find(chain.begin(), chain.end(), symbol) != chain.end()) {
        std::string names;
        for (const auto& s : chain) names += s + " -> ";
        tracer()("A layout includes itself(" + names + symbol + "), refused.");
        return nullptr;
    }
    chain.push_back(symbol);
    // The destructor takes the symbol off on every way out, exceptions included; a leftover entry
    // would make later requests for this layout be refused.
    struct Leave {
        ~Leave() { buildChain().pop_back(); }
    } leave;
    const nlohmann::json record = it->second;  // a later addData may replace the entry
    auto assets = assetsOf(record);
    // Loaded before the widgets are created, while the cache entry has to wait until there is a
    // view to attach.
    if (!assets.empty()) Korin::instance().loadAssets(assets);
    auto view = instantiate(record, parent);
    if (!assets.empty()) Korin::instance().attachToCache(view, assets);
    // The guide hears of the first completion only. The listener stays on the view (it holds
    // nothing of it), so a view that never completes takes it along when it goes.
    auto fired = std::make_shared<bool>(false);
    view->addEventListener(Event::CREATION_COMPLETE, Listener([fired, symbol](const Event&) {
                               if (*fired) return;
                               *fired = true;
                               if (Korin::exists()) Korin::instance().dispatchEvent(Event::GUIDE, symbol);
                           }));
    return view;
}

void bindEvent(UIWidget& root, Object& handlers) {
    std::weak_ptr<Object> weakHandlers = handlers.weak_from_this();
    Object* raw = &handlers;
    auto& bound = root.boundListeners[&handlers];
    // The entries are left in place, so another handler object can be bound to the same root
    // later.
    for (auto& binding : root.todoBindings) {
        auto widget = binding.widget.lock();
        if (!widget) continue;
        for (auto& [event, nameJson] : binding.events.items()) {
            std::string method = nameJson.get<std::string>();
            if (!ClassRegistry::hasMethod(handlers, method)) {
                // A missing method costs only this one event; the remaining entries are still
                // bound.
                tracer()("No handler function for '" + method + "'.");
                continue;
            }
            // Resolved by name at each dispatch. A shared handler object is held weakly;
            // one that is not shared must outlive the binding (unbindEvent).
            bool shared = !weakHandlers.expired();
            Listener listener([weakHandlers, raw, shared, method](const Event& e) {
                std::shared_ptr<Object> owner = weakHandlers.lock();
                Object* target = shared ? owner.get() : raw;
                if (target) ClassRegistry::callMethod(*target, method, e);
            });
            widget->addEventListener(event, listener, &handlers);
            // The same listener is kept because unbindEvent needs it, along with the handler's
            // address, to remove the registration.
            bound.push_back({widget, event, listener});
        }
    }
}

void unbindEvent(UIWidget& root, Object& handlers) {
    auto it = root.boundListeners.find(&handlers);
    if (it == root.boundListeners.end()) return;
    // Widgets that are already gone are skipped.
    for (auto& b : it->second)
        if (auto widget = b.widget.lock()) widget->removeEventListener(b.event, b.listener, &handlers);
    root.boundListeners.erase(it);
}

// Null means either that the name is unknown or that its widget no longer exists, as the table
// holds weak references.
std::shared_ptr<UIWidget> field(UIWidget& root, const std::string& name) {
    auto it = root.namedWidgets.find(name);
    return it == root.namedWidgets.end() ? nullptr : it->second.lock();
}

}  // namespace korin::display::ui
