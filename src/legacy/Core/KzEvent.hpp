#pragma once
// Event names of the game layer. No game-layer code raises UPDATE.
struct KzEvent {
    static constexpr const char* UPDATE = "update";
};
