/*
 * Holds the one shared slot table, built on first use.
 */
#include "src/legacy/Layer/KzUiServices.hpp"

KzUiServices& KzUiServices::instance() {
    static KzUiServices services;
    return services;
}
