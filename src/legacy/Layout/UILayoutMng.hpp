#pragma once
// The layout registries and the builder. Layouts are root records registered under a
// symbol; creators are functions registered under a class name that build one control
// from a record and add it to the given container. Both registries live for the run.
//
// A build stores every named element on its naming root (UIControl::field), builds each
// element's children before completing it (create_complete, then CREATION_COMPLETE), and
// completes the root last. A record that cannot be built (no creator, or a record its
// class refuses) is traced and left out with its subtree; the rest of the build goes on.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layout/UIControl.hpp"
#include "src/legacy/Layout/UILayer.hpp"

// What a creator answers: the control (nullptr when it built none) and whether the
// control's completion already ran.
struct UICreated {
    std::shared_ptr<UIControl> control;
    bool completed = false;
};

using UICreatorFn =
    std::function<UICreated(const UIRecord& record, const std::shared_ptr<UILayer>& container)>;

namespace UILayoutMng {

// A second registration of a name keeps the first (with a trace).
void register_creator(const std::string& class_name, UICreatorFn creator);
void unregister_creator(const std::string& class_name);
// Empty, with the trace "No creator for '%s'.", when none.
UICreatorFn get_creator(const std::string& class_name);

void add_layout(const std::string& symbol, UIRecord root);
// nullptr, with a trace, when the symbol is not registered.
UIRecord get_layout(const std::string& symbol);

// instantiate(get_layout(symbol), container): an unknown symbol ends in the assertion
// "Layout data is nil!!!". A layout that includes itself, directly or through others (a
// UIFile naming a symbol already being built), is refused there with a trace: nothing.
std::optional<UICreated> create(const std::string& symbol,
                                const std::shared_ptr<UILayer>& container = nullptr);
// Without a container the root is built by its class's creator (nothing when it has
// none); with one, the container is the root and only the record's children are built.
std::optional<UICreated> instantiate(const UIRecord& root,
                                     const std::shared_ptr<UILayer>& container = nullptr);
// Builds the records of `children` (a list record) into the container in list order,
// storing names on `naming_root`.
void create_children(const UIRecord& children, const std::shared_ptr<UILayer>& container,
                     UIControl& naming_root);

// Registers every layout record of the game data (module "layouts") in its order.
void add_data_layouts();

// The registered symbols and class names (tests and tools).
std::vector<std::string> layout_symbols();
bool has_creator(const std::string& class_name);

}  // namespace UILayoutMng
