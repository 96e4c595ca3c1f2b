#pragma once
// A behaviour tree as a data module (legacy/Data/prop_*_ai_tree*.json): a nested outline
// of node kinds that create(ai) builds into a fresh node tree for one AI. The outline is
// validated when the module loads: an unknown node kind, a missing or mistyped field, or a
// wrong number of children refuses the whole module, naming the file and the field.
//
// Node record: {"node": class name, "label": optional display name (set_name),
//               "count": repetitions (KzAIRepeatNode only), "children": [...] (control
//               nodes: any number; decorators: exactly one; leaves: none),
//               "tag": optional tag name registered with the AI ("TAG_ATK_RM"),
//               "prior": "init_prior" (priority selects only: take the configuration's
//               initial priority list once the tree is built)}
// Document: {"root": node record}.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/legacy/Data/KzDataRecord.hpp"

class KzAI;
class KzAIBaseNode;

struct KzAITreeNodeDef {
    std::string kind;
    std::optional<std::string> label;
    long long count = 0;
    std::optional<int> tag;
    bool init_prior = false;
    std::vector<KzAITreeNodeDef> children;
};

class KzAITree {
public:
    // The kind of node a class name builds (KzAIBaseNode::TYPE_*), nothing for an unknown name.
    static std::optional<int> kind_type(std::string_view kind);
    // A new node of the class; `count` is the repetition count of KzAIRepeatNode.
    // Nothing for an unknown name.
    static std::shared_ptr<KzAIBaseNode> create_node(std::string_view kind, long long count = 0);

    static KzAITree parse(const KzDataRecord& document);
    // The loaded module (prop_normal_ai_tree, prop_boss_ai_tree2, prop_world_boss_ai_tree1,
    // prop_world_boss_ai_tree2), loading it on first use.
    static const KzAITree& require(std::string_view module);

    // Builds the nodes for `ai`: registers tagged nodes with it and applies initial
    // priorities after every node is built. Answers the root.
    std::shared_ptr<KzAIBaseNode> create(KzAI& ai) const;
    // Nodes in the outline, the root included.
    size_t node_count() const;

    KzAITreeNodeDef root_;
};
