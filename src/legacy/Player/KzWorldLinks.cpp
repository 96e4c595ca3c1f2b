/*
 * Holds the one process-wide set of links, made on first use and shared by its callers.
 */
#include "src/legacy/Player/KzWorldLinks.hpp"

KzWorldLinks& KzWorldLinks::session() {
    static KzWorldLinks links;
    return links;
}

KzWorldStage& KzWorldLinks::current_stage() {
    static KzWorldStage none;
    auto& stage = session().stage;
    return stage ? *stage : none;
}
