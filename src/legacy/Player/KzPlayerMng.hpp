#pragma once
// Registry of the own character and the characters in view. For now it holds what the
// runtime needs of it: the own character's account name.
#include <string>

// The own character's record as the runtime reads it.
struct KzPlayerOwnerModel {
    std::string player_account_;
};

class KzPlayerMng {
public:
    KzPlayerOwnerModel& get_player_owner_model() { return owner_; }
    const KzPlayerOwnerModel& get_player_owner_model() const { return owner_; }
    // Empties the registries of others in view; the own character's record stays.
    void destroy() {}
    void release() {}

private:
    KzPlayerOwnerModel owner_;
};
