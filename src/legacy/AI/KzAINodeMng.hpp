#pragma once
// The debug trace of the behaviour trees: with DEBUG on, control nodes and decorators run
// their children through run(), which traces each leaf before running it.
#include "src/legacy/AI/KzAITask.hpp"

class KzAI;
class KzAIRole;
class KzAIBaseNode;

namespace KzAINodeMng {

inline bool DEBUG = false;
inline bool NEED_TIME = false;

// A leaf first traces "condition :<name>\tid:<id>" (or "action :...", plus
// "\tnowtime:<battle ms>" with NEED_TIME); then the node runs and its task is answered.
KzAITask run(KzAIBaseNode& node, KzAI& ai, KzAIRole& slave);

}  // namespace KzAINodeMng
