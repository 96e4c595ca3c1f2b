/*
 * Holds the single slot table, built on the first call.
 */
#include "src/legacy/Layer/KzHudSeams.hpp"

KzHudSeams& KzHudSeams::instance() {
    static KzHudSeams seams;
    return seams;
}
