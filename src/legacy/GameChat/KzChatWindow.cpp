/*
 * Keeps the factory slot, built empty on first call, so a module may file into it during static
 * initialisation.
 */
#include "src/legacy/GameChat/KzChatWindow.hpp"

KzChatWindow::Factory& KzChatWindow::factory() {
    static Factory f;
    return f;
}
