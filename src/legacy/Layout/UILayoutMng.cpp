/*
 * Turns layout records into trees of controls, drawing on one table of creators and one of root
 * records, which have to be filled before a build asks for them. create looks up a symbol and
 * stops inclusion cycles, instantiate settles which control is the root, and create_children walks
 * a list of records and calls itself for nested ones. The naming root is passed along that walk
 * and changes only at standalone elements.
 */
#include "src/legacy/Layout/UILayoutMng.hpp"

#include <algorithm>
#include <map>

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Data/layouts.hpp"
#include "src/legacy/Layout/UIControlEvent.hpp"

namespace {

const utility::Tracef tracef_mng("[UILayoutMng]");

// The static inside the function is built on first use, so creators can be registered during
// static initialisation, whatever order the files are initialised in.
std::map<std::string, UICreatorFn>& creators() {
    static std::map<std::string, UICreatorFn> table;
    return table;
}

std::map<std::string, UIRecord>& layouts_table() {
    static std::map<std::string, UIRecord> table;
    return table;
}

// The hook runs before the event, so listeners see whatever create_complete has set up.
void complete(UIControl& control) {
    control.create_complete();
    control.dispatch_event(UIControlEvent::CREATION_COMPLETE);
}

UIRecord children_of(const UIRecord& record) {
    if (!record || !record->is_object()) return nullptr;
    auto it = record->find("children");
    if (it == record->end() || !it->is_array()) return nullptr;
    // Points at the list but shares ownership with the record, so the list stays valid for as long
    // as this handle is held.
    return UIRecord(record, &*it);
}

}  // namespace

namespace UILayoutMng {

void register_creator(const std::string& class_name, UICreatorFn creator) {
    auto& table = creators();
    if (table.count(class_name)) {
        tracef_mng("The creator already exist(name='%s').", class_name.c_str());
        return;
    }
    table[class_name] = std::move(creator);
}

void unregister_creator(const std::string& class_name) {
    creators().erase(class_name);
}

UICreatorFn get_creator(const std::string& class_name) {
    auto& table = creators();
    auto it = table.find(class_name);
    if (it == table.end()) {
        tracef_mng("No creator for '%s'.", class_name.c_str());
        return {};
    }
    // Returned as a copy, so the caller can still run it if the entry is unregistered meanwhile.
    return it->second;
}

bool has_creator(const std::string& class_name) {
    return creators().count(class_name) != 0;
}

void add_layout(const std::string& symbol, UIRecord root) {
    auto& table = layouts_table();
    if (table.count(symbol)) {
        tracef_mng("The layout data already exist(symbol='%s').", symbol.c_str());
        return;
    }
    table[symbol] = std::move(root);
}

UIRecord get_layout(const std::string& symbol) {
    auto& table = layouts_table();
    auto it = table.find(symbol);
    if (it == table.end()) {
        tracef_mng("The layout data is not found(symbol='%s').", symbol.c_str());
        return nullptr;
    }
    return it->second;
}

std::vector<std::string> layout_symbols() {
    // std::map keeps its keys sorted, so the symbols come out in string order, not in the order of
    // registration.
    std::vector<std::string> out;
    for (const auto& [symbol, record] : layouts_table()) out.push_back(symbol);
    return out;
}

namespace {

// The symbols whose layouts are being built, outermost first.
std::vector<std::string>& build_chain() {
    static std::vector<std::string> chain;
    return chain;
}

}  // namespace

// The chain holds the symbols whose create call is still running. If A includes B and B includes
// A, the second request for A finds A and B in the chain, traces "A -> B -> A" and builds nothing.
// Using one symbol twice side by side is fine, as the first use has left the chain by then.
std::optional<UICreated> create(const std::string& symbol, const std::shared_ptr<UILayer>& container) {
    auto& chain = build_chain();
    if (std::find(chain.begin(), chain.end(), symbol) != chain.end()) {
        std::string names;
        for (const auto& s : chain) names += s + " -> ";
        tracef_mng("A layout includes itself(%s%s), refused.", names.c_str(), symbol.c_str());
        return std::nullopt;
    }
    chain.push_back(symbol);
    // Takes the symbol off on every way out, exceptions included; otherwise a failed build would
    // make later ones look like a cycle.
    struct Leave {
        ~Leave() { build_chain().pop_back(); }
    } leave;
    return instantiate(get_layout(symbol), container);
}

std::optional<UICreated> instantiate(const UIRecord& root, const std::shared_ptr<UILayer>& container) {
    // Comes first because root is dereferenced below and get_layout answers null for an unknown
    // symbol.
    korin::kzAssert(root != nullptr, "Layout data is nil!!!");
    std::shared_ptr<UIControl> control = container;
    std::shared_ptr<UILayer> into = container;
    if (!container) {
        const std::string cls = UIRecordRead::text(*root, "class").value_or("");
        UICreatorFn creator = get_creator(cls);
        if (!creator) return std::nullopt;
        try {
            control = creator(root, nullptr).control;
        } catch (const UILayoutError& e) {
            tracef_mng("%s", e.what());
            return std::nullopt;
        }
        if (!control) return std::nullopt;
        // Null when the root's class is no container; its child records are then traced and left
        // out, but the root itself is still completed.
        into = std::dynamic_pointer_cast<UILayer>(control);
    }
    if (auto kids = children_of(root)) {
        if (into)
            create_children(kids, into, *control);
        else
            tracef_mng("%s holds children but is no container.", UIRecordRead::describe(*root).c_str());
    }
    // The children exist and their names are stored by now, so create_complete can rely on them.
    complete(*control);
    return UICreated{control, true};
}

void create_children(const UIRecord& children, const std::shared_ptr<UILayer>& container,
                     UIControl& naming_root) {
    if (!children || !children->is_array() || !container) return;
    for (size_t i = 0; i < children->size(); ++i) {
        const UIRecord record(children, &(*children)[i]);
        if (!record->is_object()) {
            tracef_mng("A child record of %s is not a record.",
                       UIRecordRead::describe(*naming_root.data_).c_str());
            continue;
        }
        auto cls = UIRecordRead::text(*record, "class");
        if (!cls) {
            tracef_mng("A child record of %s has no class.",
                       UIRecordRead::describe(*naming_root.data_).c_str());
            continue;
        }
        UICreatorFn creator = get_creator(*cls);
        if (!creator) continue;
        UICreated made;
        try {
            made = creator(record, container);
        } catch (const UILayoutError& e) {
            // The record is left out with its subtree; the rest of the layout is built.
            tracef_mng("%s", e.what());
            continue;
        } catch (const korin::AssertionError& e) {
            // A failed assertion inside one creator costs only that element here; the loop goes on
            // with the next record.
            tracef_mng("%s cannot be built (%s), left out.", UIRecordRead::describe(*record).c_str(),
                       e.what());
            continue;
        }
        if (!made.control) continue;
        if (auto name = UIRecordRead::text(*record, "name")) {
            // On a conflict only the name is given up: the element stays in the layout and its
            // children are still built.
            if (naming_root.has_member(*name)) {
                tracef_mng("Variable name conflict(layout=%s, name=%s).",
                           UIRecordRead::text(*naming_root.data_, "name").value_or("nil").c_str(),
                           name->c_str());
            } else {
                naming_root.store_field(*name, made.control);
            }
        }
        if (auto kids = children_of(record)) {
            auto layer = std::dynamic_pointer_cast<UILayer>(made.control);
            if (layer) {
                // A standalone element collects the names of its own subtree, while its own name
                // has gone to the outer root above. Two standalone panels can therefore each hold
                // a child named "icon" without one replacing the other.
                UIControl& root =
                    UIRecordRead::flag(*record, "standalone", false) ? *made.control : naming_root;
                create_children(kids, layer, root);
            } else {
                tracef_mng("%s holds children but is no container.", UIRecordRead::describe(*record).c_str());
            }
        }
        // Skipped when the creator has already completed the control, so the event is not sent a
        // second time.
        if (!made.completed) complete(*made.control);
    }
}

void add_data_layouts() {
    // make takes the JSON by value, so each root is copied once into a shared record that no
    // longer depends on the source table.
    const KzLayoutRecords& records = layouts();
    for (const std::string& symbol : records.symbols())
        if (const nlohmann::json* root = records.get(symbol)) add_layout(symbol, UIRecordRead::make(*root));
}

}  // namespace UILayoutMng
