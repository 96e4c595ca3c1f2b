/*
 * Holds the one set of slots, made at the first call.
 */
#include "src/legacy/Scene/KzSceneSeams.hpp"

KzSceneSeams& KzSceneSeams::instance() {
    static KzSceneSeams seams;
    return seams;
}
