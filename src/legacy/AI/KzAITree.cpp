/*
 * Turns a data outline into behaviour trees in two stages. Parsing checks the records against the
 * table of node kinds and keeps plain definitions; create() then walks those definitions and makes
 * new nodes for one AI, leaving the definitions untouched for the next. Tags and initial
 * priorities are collected during that walk and handed out once the root is complete. The tree
 * modules are registered during static initialization, with parse() as their loader.
 */
#include "src/legacy/AI/KzAITree.hpp"

#include <functional>
#include <map>

#include "src/legacy/AI/KzAI.hpp"
#include "src/legacy/AI/KzAIActions.hpp"
#include "src/legacy/AI/KzAIConditions.hpp"
#include "src/legacy/AI/KzAIControlNodes.hpp"
#include "src/legacy/AI/KzAIDecorators.hpp"
#include "src/legacy/Data/KzDataModule.hpp"

namespace {

// What the table knows of a class: its type, so that parsing can check a record without making a
// node, and its maker. The maker takes a count for every kind, though only the one for
// KzAIRepeatNode uses it.
struct Kind {
    int type;
    std::function<std::shared_ptr<KzAIBaseNode>(long long count)> make;
};

// Reads type_ from a temporary T, so a class listed this way needs a default constructor.
template <class T>
Kind kind_of() {
    return Kind{T().type_, [](long long) { return std::make_shared<T>(); }};
}

// Built on the first call, which lets code running during static initialization use it. The
// transparent std::less<> allows lookups by string_view without making a std::string.
const std::map<std::string, Kind, std::less<>>& kinds() {
// The class name itself becomes the key, so renaming a class here also changes the name the data
// files must use.
#define KZ_KIND(Class) \
    { #Class, kind_of < Class>() }
    // The map keeps one entry per key; a second entry under the same name would be dropped
    // silently.
    static const std::map<std::string, Kind, std::less<>> table = {
        KZ_KIND(KzAISelectNode),
        KZ_KIND(KzAISequenceNode),
        KZ_KIND(KzAIPriorSelectNode),
        {"KzAIRepeatNode",
         Kind{KzAIBaseNode::TYPE_CONTROL, [](long long n) { return std::make_shared<KzAIRepeatNode>(n); }}},
        KZ_KIND(KzAINot),
        KZ_KIND(KzAISuccess),
        KZ_KIND(KzAIFailure),
        KZ_KIND(KzAIUtilSuccess),
        // condition leaves
        KZ_KIND(KzCanRunAIState),
        KZ_KIND(KzUnderAttacking),
        KZ_KIND(KzCanUseSkill),
        KZ_KIND(KzCanMove),
        KZ_KIND(KzSkillUseReady),
        KZ_KIND(KzSkillUseFinish),
        KZ_KIND(KzPostAttacking),
        KZ_KIND(KzPrepareAttacking),
        KZ_KIND(KzHaveSelectSkill),
        KZ_KIND(KzHaveLayDownSkill),
        KZ_KIND(KzUnderAttack),
        KZ_KIND(KzHaveEnemy),
        KZ_KIND(KzFaceEnemy),
        KZ_KIND(KzInSkillRange),
        KZ_KIND(KzUseSkillPassRangeCondition),
        KZ_KIND(KzTargetPosChange),
        KZ_KIND(KzReachDestination),
        KZ_KIND(KzHaveReachedDestination),
        KZ_KIND(KzHasDestination),
        KZ_KIND(KzInIdleState),
        KZ_KIND(KzLayDownFlag),
        KZ_KIND(KzReachEdge),
        KZ_KIND(KzHasMove),
        KZ_KIND(KzBossAIHp),
        KZ_KIND(KzBossAIInterval),
        KZ_KIND(KzOverDeadlock),
        KZ_KIND(KzHaveEnemyInSkillRange),
        KZ_KIND(KzPosSuperpose),
        KZ_KIND(KzReachFinalDestination),
        KZ_KIND(KzHavePath),
        KZ_KIND(KzHaveExiter),
        KZ_KIND(KzIsCurrentPlayer),
        KZ_KIND(KzInAttackingState),
        KZ_KIND(KzInMagicAttackingState),
        KZ_KIND(KzHaveNormalAtkList),
        KZ_KIND(KzLastAtkIsFinalNormalAtk),
        KZ_KIND(KzHaveNextSkill),
        KZ_KIND(KzCanControlWhenSkilling),
        KZ_KIND(KzReachExiter),
        // action leaves
        KZ_KIND(KzIdel),
        KZ_KIND(KzUseSkill),
        KZ_KIND(KzUseLayDownSkill),
        KZ_KIND(KzPostLayDownSkill),
        KZ_KIND(KzTurnFace),
        KZ_KIND(KzBeforePrepareAttack),
        KZ_KIND(KzPrepareAttack),
        KZ_KIND(KzPostAttack),
        KZ_KIND(KzPostAttackWithoutStateChange),
        KZ_KIND(KzChase),
        KZ_KIND(KzPostChase),
        KZ_KIND(KzRandomMove),
        KZ_KIND(KzRoundMove),
        KZ_KIND(KzPostRandomMove),
        KZ_KIND(KzSetUseSkillPassRange),
        KZ_KIND(KzFalse),
        KZ_KIND(KzSetBossAITime),
        KZ_KIND(KzSetNextRunTime),
        KZ_KIND(KzMoveLittleLeft),
        KZ_KIND(KzMoveLittleRight),
        KZ_KIND(KzMoveLeft),
        KZ_KIND(KzMoveRight),
        KZ_KIND(KzNormalAttack),
        KZ_KIND(KzSkill1),
        KZ_KIND(KzSkill2),
        KZ_KIND(KzSkill3),
        KZ_KIND(KzSkill4),
        KZ_KIND(KzSkill5),
        KZ_KIND(KzMoveByPath),
        KZ_KIND(KzNextPath),
        KZ_KIND(KzSetReachedDestination),
        KZ_KIND(KzMoveToExiter),
        KZ_KIND(KzSendNextSkill),
        KZ_KIND(KzSkillChase),
    };
#undef KZ_KIND
    return table;
}

// Tag names a tree may register nodes under.
std::optional<int> tag_value(std::string_view name) {
    // A new tag needs its own line here; parse_node refuses names that get no value.
    if (name == "TAG_ATK_RM") return KzAI::TAG_ATK_RM;
    return std::nullopt;
}

// Checks one record and then, depth first, its children. The kind is settled first because it
// decides which other fields are allowed. Code after a fail() call relies on that call not
// returning: type, for one, is dereferenced further down.
KzAITreeNodeDef parse_node(const KzDataRecord& r) {
    r.require_object();
    KzAITreeNodeDef def;
    const KzDataRecord kind = r.field("node");
    def.kind = kind.as_string();
    const std::optional<int> type = KzAITree::kind_type(def.kind);
    if (!type) kind.fail("unknown node kind \"" + def.kind + "\"");
    def.label = r.optional_string("label");
    // A count of 0 is refused and 1 is the smallest accepted. Other kinds keep the default 0,
    // which their makers ignore.
    if (def.kind == "KzAIRepeatNode") {
        def.count = r.require_int("count");
        if (def.count < 1) r.field("count").fail("expected a repetition count of at least 1");
    } else if (r.has("count")) {
        r.field("count").fail("only KzAIRepeatNode takes a count");
    }
    // The name becomes a number here, so a misspelt tag shows up while parsing and not when an AI
    // is created.
    if (const std::optional<std::string> tag = r.optional_string("tag")) {
        def.tag = tag_value(*tag);
        if (!def.tag) r.field("tag").fail("unknown tag \"" + *tag + "\"");
    }
    if (const std::optional<std::string> prior = r.optional_string("prior")) {
        if (*prior != "init_prior") r.field("prior").fail("expected \"init_prior\"");
        // build() casts to KzAIPriorSelectNode on the strength of this check.
        if (def.kind != "KzAIPriorSelectNode")
            r.field("prior").fail("only a KzAIPriorSelectNode takes priorities");
        def.init_prior = true;
    }
    const bool leaf = *type == KzAIBaseNode::TYPE_CONDITION || *type == KzAIBaseNode::TYPE_ACTION;
    // Leaves return before the children field is read; for control nodes and decorators it is read
    // unconditionally.
    if (leaf) {
        if (r.has("children")) r.field("children").fail("a leaf has no children");
        return def;
    }
    const KzDataRecord children = r.field("children");
    if (*type == KzAIBaseNode::TYPE_DECORATOR)
        children.require_array(1);
    else
        children.require_array();
    // Keeps the order of the outline, which is also the order in which build() adds the children.
    children.for_each([&](const KzDataRecord& c) { def.children.push_back(parse_node(c)); });
    return def;
}

// Work left over for create() once the nodes stand. The pointers own nothing and are used while
// create() holds the root.
struct Built {
    std::vector<std::pair<int, KzAIBaseNode*>> tags;
    std::vector<KzAIPriorSelectNode*> init_priors;
};

// Makes a node, then its subtrees, and only then notes its tag. Inner nodes are therefore noted
// before outer ones: if A contains B and both carry tags, B comes first in the list. The new node
// is used without a null check because parse_node accepts only kinds found in the table.
std::shared_ptr<KzAIBaseNode> build(const KzAITreeNodeDef& def, Built& built) {
    std::shared_ptr<KzAIBaseNode> node = KzAITree::create_node(def.kind, def.count);
    if (def.label) node->set_name(*def.label);
    for (const KzAITreeNodeDef& child : def.children) node->add_child(build(child, built));
    if (def.tag) built.tags.emplace_back(*def.tag, node.get());
    if (def.init_prior) built.init_priors.push_back(static_cast<KzAIPriorSelectNode*>(node.get()));
    return node;
}

// Counts the node itself plus its subtrees: a root with two leaves gives 1 + 1 + 1 = 3.
size_t count_nodes(const KzAITreeNodeDef& def) {
    size_t n = 1;
    for (const auto& c : def.children) n += count_nodes(c);
    return n;
}

// Makes one registrar for each entry of KzAI::ai_tree(). The static vector builds them once and
// keeps them alive until the program ends.
const std::vector<KzDataModuleRegistrar<KzAITree>>& registrars() {
    static const std::vector<KzDataModuleRegistrar<KzAITree>> regs = [] {
        std::vector<KzDataModuleRegistrar<KzAITree>> out;
        for (const auto& [id, module] : KzAI::ai_tree())
            out.emplace_back(module, std::vector<std::string>{}, [](const KzDataRecord& doc) {
                return std::make_shared<const KzAITree>(KzAITree::parse(doc));
            });
        return out;
    }();
    return regs;
}

// The tree modules are in the registry from the start, like every table module.
const bool registered = (registrars(), true);

}  // namespace

std::optional<int> KzAITree::kind_type(std::string_view kind) {
    auto it = kinds().find(kind);
    if (it == kinds().end()) return std::nullopt;
    return it->second.type;
}

// Passes count on as it is; the lower limit of 1 is enforced in parse_node, so direct callers must
// keep to it themselves.
std::shared_ptr<KzAIBaseNode> KzAITree::create_node(std::string_view kind, long long count) {
    auto it = kinds().find(kind);
    if (it == kinds().end()) return nullptr;
    return it->second.make(count);
}

KzAITree KzAITree::parse(const KzDataRecord& document) {
    KzAITree tree;
    tree.root_ = parse_node(document.require_object().field("root"));
    return tree;
}

const KzAITree& KzAITree::require(std::string_view module) {
    (void)registered;
    return KzDataModule::require<KzAITree>(module);
}

std::shared_ptr<KzAIBaseNode> KzAITree::create(KzAI& ai) const {
    Built built;
    std::shared_ptr<KzAIBaseNode> root = build(root_, built);
    // The AI receives plain pointers, while ownership goes to the caller with the returned root.
    // The root has to be kept for as long as the tagged nodes are used.
    for (const auto& [tag, node] : built.tags) ai.save_tag(tag, node);
    for (KzAIPriorSelectNode* node : built.init_priors)
        node->set_child_prior(ai.get_ai_config().get_init_prior());
    return root;
}

size_t KzAITree::node_count() const {
    return count_nodes(root_);
}
