#pragma once
// Layout records to widget trees: the registries of records by symbol and of widget
// creators by class name, tree building, naming on naming roots, and binding the
// handler names of records to the methods of a handler object.
//
// A record is a JSON object: classname, name, children, standalone, lazyInit, assets,
// the widget's own keys, and handler names under the texts of the bindable events.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "src/korin/ClassBuilder.hpp"
#include "src/korin/display/DisplayClasses.hpp"
#include "src/korin/display/UILayer.hpp"

namespace korin::display::ui {

// Makes a widget from its record; the parent it will be added to may be given.
using Creator = std::function<std::shared_ptr<UIWidget>(const nlohmann::json& record, UILayer* parent)>;

// "creator conflict: '<name>'" when the name has one (built-ins included).
void registerCreator(const std::string& classname, Creator creator);
bool hasCreator(const std::string& classname);

// A new widget class derived from `super` (a filed widget class), with a creator under
// its name. T is the C++ class of its instances (the base's when it adds none).
template <class T>
ClassBuilder<T> class_(const std::string& classname, const std::string& super);
// The same, with the instances made by the base's factory.
ClassRecord& class_(const std::string& classname, const std::string& super);

// Registers the root record under the symbol (a later one replaces it) and builds the
// event maps of its tree.
void addData(const std::string& symbol, nlohmann::json record);
// The same from a JSON file found through the search paths; false (with a trace) when it
// is missing or not JSON.
bool addDataFile(const std::string& symbol, const std::string& path);
// What the builder would refuse in a record before anything is built: a node that is not an
// object, a classname with no creator, children that are not a list, a UIFile without a
// widget class or naming a layout that is not registered (or the record's own symbol).
// The answer is "" for a good record, else the path of the first fault and what it is
// ("children[2].classname: no widget class 'UpdateUI2'").
std::string checkRecord(const nlohmann::json& record, const std::string& symbol = "");
// "layout not found: '<symbol>'" when absent.
const nlohmann::json& getData(const std::string& symbol);
bool hasData(const std::string& symbol);

// The view built from the symbol's layout, or nullptr (with a trace) when the symbol is
// unknown; with a parent, the layout's children are built into it and it is answered. A
// layout that includes itself, directly or through others, is refused where the cycle
// closes (a trace naming the chain; that UIFile stays empty).
std::shared_ptr<UIWidget> new_(const std::string& symbol, const std::shared_ptr<UILayer>& parent = nullptr);
std::shared_ptr<UIWidget> instantiate(const nlohmann::json& record,
                                      const std::shared_ptr<UILayer>& parent = nullptr);

void bindEvent(UIWidget& root, Object& handlers);
void unbindEvent(UIWidget& root, Object& handlers);

// A widget named on the root, or nullptr.
std::shared_ptr<UIWidget> field(UIWidget& root, const std::string& name);
template <class T>
std::shared_ptr<T> field(UIWidget& root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(field(root, name));
}

// The six event texts that records may bind.
const std::vector<std::string>& bindableEvents();

// ---- implementation of the template ----
void noteClass(const std::string& classname, const std::string& super);
template <class T>
ClassBuilder<T> class_(const std::string& classname, const std::string& super) {
    noteClass(classname, super);
    ClassBuilder<T> builder(classname, super);
    registerCreator(classname, [classname](const nlohmann::json& record, UILayer*) {
        return makeWidgetByName(classname, record);
    });
    return builder;
}

}  // namespace korin::display::ui
