// The behaviour-tree AI's heartbeat.
//
// BM_AITick: the four shipped trees with their real leaves on the AI tests' scripted role (two
// enemies, every command obeyed at once), one heartbeat per 0.1 s of battle time. Counters:
// the time and the heap allocations of one heartbeat, and a hash of the command stream of the
// first 2,000 heartbeats, which must not change when the AI is made faster.
//
// BM_AIShape: each tree's shape with synthetic leaves (each answers a fixed hash of its
// number and the heartbeat), run by the project's node classes inside a real KzAI beside a
// hand-written switch interpreter of the same shape with per-node resume state. Both must
// visit the same leaves in the same order before the timing starts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.hpp"
#include "bench/SideBySide.hpp"
#include "src/legacy/AI/KzAIControlNodes.hpp"
#include "src/legacy/AI/KzAITree.hpp"
#include "tests/legacy/ai/AITestSupport.hpp"

namespace {

using N = KzAIBaseNode;

const char* const kTrees[] = {"prop_normal_ai_tree", "prop_boss_ai_tree2", "prop_world_boss_ai_tree1",
                              "prop_world_boss_ai_tree2"};

// Keeps the texts of one heartbeat in reused strings, so the sender itself allocates nothing
// once warm.
class BenchSender : public KzBattleSender {
public:
    explicit BenchSender(aitest::Context* context) : KzBattleSender(context) {}
    void send_command(const std::string& text) override {
        if (sent_ < texts_.size())
            texts_[sent_] = text;
        else
            texts_.push_back(text);
        ++sent_;
    }
    std::vector<std::string> texts_;
    size_t sent_ = 0;
};

uint32_t fnv(uint32_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The AI tests' scripted role with unit 1's AI and PI_1's skills, two enemies in reach.
struct Fighter {
    explicit Fighter(const char* tree) {
        role->x_ = 400;
        role->z_ = 200;
        role->skill_symbols_ = {107, 210, 220, 230, 310, 320, 330, 340};
        for (int64_t s : role->skill_symbols_) role->skills_[s] = {120, 40};
        role->enemies_ = {aitest::target_at(30, 900, 150), aitest::target_at(31, 1300, 260)};
        ai = std::make_unique<KzAI>(role);
        if (std::string(tree) != kTrees[0]) {
            ai->tag_to_node_.clear();
            ai->ai_root_ = KzAITree::require(tree).create(*ai);
        }
        sender.texts_.reserve(16);
    }
    // The role does at once what it was told.
    void obey() {
        for (size_t i = 0; i < sender.sent_; ++i) {
            const std::string& text = sender.texts_[i];
            hash = fnv(hash, text);
            const std::string cmd = aitest::decode(context, text);
            if (cmd.rfind("move_to", 0) == 0) {
                role->x_ = *ai->destination_x_;
                role->z_ = *ai->destination_z_;
                ai->set_blackboard("has_move", KzAIValue{true});
            } else {
                ai->set_blackboard("skill_state", KzAIValue{KzAI::SKILL_STATE_USE_FINISH});
                ai->set_blackboard("last_run_skill_time", KzAIValue{KzBattleUtil::millisecond()});
            }
        }
        sender.sent_ = 0;
    }

    aitest::Context context;
    BenchSender sender{&context};
    std::shared_ptr<aitest::FakeRole> role = std::make_shared<aitest::FakeRole>(7, 1, &sender);
    std::unique_ptr<KzAI> ai;
    uint32_t hash = 2166136261u;
};

void BM_AITick(benchmark::State& state) {
    const char* tree = kTrees[state.range(0)];
    state.SetLabel(tree);
    // The command stream of 2,000 ticks from one seed, twice: it must be the same both times
    // (one of the shipped trees gives no command in this set-up, so an empty stream is no fault).
    uint32_t streams[2] = {};
    for (uint32_t& stream : streams) {
        KzBattleUtil::reset();
        KzBattleUtil::reset_random(99);
        Fighter check(tree);
        for (int i = 0; i < 2000; ++i) {
            KzBattleUtil::update(KzAI::AI_HEART_BEAT);
            check.ai->heart_beat();
            check.obey();
        }
        stream = check.hash;
    }
    const uint32_t stream = streams[0];
    if (streams[0] != streams[1]) {
        state.SkipWithError("the same seed gave another command stream");
        return;
    }
    KzBattleUtil::reset();
    KzBattleUtil::reset_random(99);
    Fighter f(tree);
    for (int i = 0; i < 200; ++i) {  // warm: the sender's strings and the first passes
        KzBattleUtil::update(KzAI::AI_HEART_BEAT);
        f.ai->heart_beat();
        f.obey();
    }
    double seconds = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        KzBattleUtil::update(KzAI::AI_HEART_BEAT);
        const size_t before = bench_alloc::allocations();
        const auto t0 = std::chrono::steady_clock::now();
        f.ai->heart_beat();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += bench_alloc::allocations() - before;
        seconds += std::chrono::duration<double>(t1 - t0).count();
        f.obey();
    }
    const double ticks = double(state.iterations());
    state.counters["tick_us"] = seconds / ticks * 1e6;
    state.counters["allocs_per_tick"] = double(allocations) / ticks;
    state.counters["command_hash"] = double(stream);
}
BENCHMARK(BM_AITick)->ArgName("tree")->DenseRange(0, 3);

// ---- synthetic shapes ----

uint32_t mix(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// What synthetic leaf `leaf` answers in heartbeat `tick`.
int leaf_result(uint32_t leaf, uint32_t tick) {
    const uint32_t h = mix(leaf, tick) % 100;
    return h < 45 ? N::SUCCESS : h < 97 ? N::FAILURE : N::STOP;
}

// The leaves run, in order.
struct Trail {
    uint64_t hash = 1469598103934665603ull;
    uint64_t leaves = 0;
    void visit(uint32_t leaf) {
        hash = (hash ^ leaf) * 1099511628211ull;
        ++leaves;
    }
};

class SyntheticLeaf : public KzAIConditionNode {
public:
    SyntheticLeaf(uint32_t id, const uint32_t* tick, Trail* trail) : id_(id), tick_(tick), trail_(trail) {}
    KzAITask run(KzAI&, KzAIRole&) override {
        trail_->visit(id_);
        return leaf_result(id_, *tick_);
    }

private:
    uint32_t id_;
    const uint32_t* tick_;
    Trail* trail_;
};

// The shape of the outline in the project's node classes; leaves numbered depth first.
std::shared_ptr<KzAIBaseNode> build_project(const KzAITreeNodeDef& def, const KzAIConfig& config,
                                            uint32_t& leaves, const uint32_t* tick, Trail* trail) {
    const int type = *KzAITree::kind_type(def.kind);
    if (type == N::TYPE_CONDITION || type == N::TYPE_ACTION)
        return std::make_shared<SyntheticLeaf>(leaves++, tick, trail);
    std::shared_ptr<KzAIBaseNode> node = KzAITree::create_node(def.kind, def.count);
    for (const KzAITreeNodeDef& child : def.children)
        node->add_child(build_project(child, config, leaves, tick, trail));
    if (def.init_prior) static_cast<KzAIPriorSelectNode&>(*node).set_child_prior(config.get_init_prior());
    return node;
}

// The same shape as a flat array run by one switch, resumable: the stack of open nodes is kept
// across heartbeats while an until-success node waits.
class SwitchTree {
public:
    SwitchTree(const KzAITreeNodeDef& root, const KzAIConfig& config) {
        uint32_t leaves = 0;
        flatten(root, config, leaves);
        stack_.reserve(64);
    }

    void tick(uint32_t tick, Trail& trail) {
        int ret = kNone;
        if (stack_.empty()) stack_.push_back(Frame{0, 0, 0, N::SUCCESS});
        while (!stack_.empty()) {
            Frame& f = stack_.back();
            const Node& n = nodes_[f.node];
            uint32_t child = kNoChild;
            switch (n.kind) {
                case Kind::Leaf:
                    trail.visit(n.leaf);
                    ret = leaf_result(n.leaf, tick);
                    stack_.pop_back();
                    break;
                case Kind::Select:
                case Kind::PriorSelect:
                case Kind::Sequence:
                    if (ret != kNone) {
                        f.result = ret;
                        ret = kNone;
                        const int stop = n.kind == Kind::Sequence ? N::FAILURE : N::SUCCESS;
                        if (f.result == stop || f.result == N::STOP) {
                            ret = f.result;
                            stack_.pop_back();
                            break;
                        }
                        ++f.next;
                    }
                    if (f.next < n.count) {
                        child = children_[n.first + f.next];
                    } else {
                        ret = f.result;
                        stack_.pop_back();
                    }
                    break;
                case Kind::Repeat:
                    if (ret != kNone) {
                        const int r = ret;
                        ret = kNone;
                        if (r == N::FAILURE || r == N::STOP) {
                            ret = r;
                            stack_.pop_back();
                            break;
                        }
                        if (++f.next == n.count) {
                            f.next = 0;
                            ++f.round;
                        }
                    }
                    if (n.count == 0 || f.round >= n.repeat) {
                        ret = N::SUCCESS;
                        stack_.pop_back();
                    } else {
                        child = children_[n.first + f.next];
                    }
                    break;
                case Kind::Not:
                case Kind::Success:
                case Kind::Failure:
                    if (ret == kNone) {
                        child = children_[n.first];
                    } else {
                        if (n.kind == Kind::Not)
                            ret = ret == N::SUCCESS ? N::FAILURE : ret == N::FAILURE ? N::SUCCESS : N::STOP;
                        else
                            ret = n.kind == Kind::Success ? N::SUCCESS : N::FAILURE;
                        stack_.pop_back();
                    }
                    break;
                case Kind::UntilSuccess:
                    if (ret == kNone) {
                        child = children_[n.first];
                    } else if (ret == N::SUCCESS || ret == N::STOP) {
                        stack_.pop_back();
                    } else {
                        return;  // tried again at the next heartbeat
                    }
                    break;
            }
            if (child != kNoChild) stack_.push_back(Frame{child, 0, 0, N::SUCCESS});
        }
    }

private:
    enum class Kind : uint8_t {
        Leaf,
        Select,
        Sequence,
        PriorSelect,
        Repeat,
        Not,
        Success,
        Failure,
        UntilSuccess
    };
    static constexpr int kNone = 0;
    static constexpr uint32_t kNoChild = ~0u;
    struct Node {
        Kind kind;
        uint32_t leaf = 0;
        uint32_t first = 0, count = 0;  // children_[first, first + count), in running order
        long long repeat = 0;
    };
    struct Frame {
        uint32_t node;
        uint32_t next;
        long long round;
        int result;
    };

    uint32_t flatten(const KzAITreeNodeDef& def, const KzAIConfig& config, uint32_t& leaves) {
        const uint32_t at = uint32_t(nodes_.size());
        nodes_.push_back(Node{Kind::Leaf});
        const int type = *KzAITree::kind_type(def.kind);
        if (type == N::TYPE_CONDITION || type == N::TYPE_ACTION) {
            nodes_[at].leaf = leaves++;
            return at;
        }
        static const std::pair<const char*, Kind> kinds[] = {{"KzAISelectNode", Kind::Select},
                                                             {"KzAISequenceNode", Kind::Sequence},
                                                             {"KzAIPriorSelectNode", Kind::PriorSelect},
                                                             {"KzAIRepeatNode", Kind::Repeat},
                                                             {"KzAINot", Kind::Not},
                                                             {"KzAISuccess", Kind::Success},
                                                             {"KzAIFailure", Kind::Failure},
                                                             {"KzAIUtilSuccess", Kind::UntilSuccess}};
        for (const auto& [name, kind] : kinds)
            if (def.kind == name) nodes_[at].kind = kind;
        nodes_[at].repeat = def.count;
        std::vector<uint32_t> mine;
        for (const KzAITreeNodeDef& child : def.children) mine.push_back(flatten(child, config, leaves));
        if (nodes_[at].kind == Kind::PriorSelect) {
            // Running order: by priority, ties in child order; no priorities, no children run.
            std::vector<uint32_t> order;
            if (def.init_prior) {
                const std::vector<int>& prior = config.get_init_prior();
                std::vector<size_t> idx(mine.size());
                for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
                std::stable_sort(idx.begin(), idx.end(),
                                 [&](size_t a, size_t b) { return prior[a] < prior[b]; });
                for (size_t i : idx) order.push_back(mine[i]);
            }
            mine = order;
        }
        nodes_[at].first = uint32_t(children_.size());
        nodes_[at].count = uint32_t(mine.size());
        children_.insert(children_.end(), mine.begin(), mine.end());
        return at;
    }

    std::vector<Node> nodes_;
    std::vector<uint32_t> children_;
    std::vector<Frame> stack_;
};

void BM_AIShape(benchmark::State& state) {
    const char* tree = kTrees[state.range(0)];
    state.SetLabel(tree);
    KzBattleUtil::reset();
    const KzAITreeNodeDef& shape = KzAITree::require(tree).root_;

    // The project: a real KzAI on the scripted role, its tree replaced by the synthetic one.
    Fighter fighter(kTrees[0]);
    uint32_t project_tick = 0, reference_tick = 0;
    Trail project_trail, reference_trail;
    uint32_t leaves = 0;
    fighter.ai->ai_root_ =
        build_project(shape, fighter.ai->get_ai_config(), leaves, &project_tick, &project_trail);
    SwitchTree reference(shape, fighter.ai->get_ai_config());

    auto project_ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++project_tick;
            fighter.ai->heart_beat();
        }
    };
    auto reference_ticks = [&](int n) {
        for (int i = 0; i < n; ++i) reference.tick(++reference_tick, reference_trail);
    };
    project_ticks(2000);
    reference_ticks(2000);
    if (project_trail.hash != reference_trail.hash || project_trail.leaves != reference_trail.leaves) {
        state.SkipWithError("the project and the switch tree ran different leaves");
        return;
    }
    const uint64_t leaves_before = project_trail.leaves;
    constexpr int kTicksPerRound = 50;
    SideBySide timing(state);
    for (auto _ : state)
        timing.round([&] { project_ticks(kTicksPerRound); }, [&] { reference_ticks(kTicksPerRound); });
    timing.report();
    if (project_trail.hash != reference_trail.hash) state.SkipWithError("the runs parted while timed");
    const double ticks = double(state.iterations()) * kTicksPerRound;
    state.counters["leaves_per_tick"] = double(project_trail.leaves - leaves_before) / ticks;
    state.counters["nodes"] = double(KzAITree::require(tree).node_count());
}
BENCHMARK(BM_AIShape)->ArgName("tree")->DenseRange(0, 3);

}  // namespace
