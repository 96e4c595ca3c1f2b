#pragma once
// What the town HUD's quest tracker offers the quest controller: it is handed the entry to
// show each time the tracked quest is chosen again. KzUIQuest implements it and registers
// itself with the controller when it is built.
#include <memory>

struct KzQuestRecord;

class KzQuestTracker {
public:
    virtual ~KzQuestTracker() = default;
    virtual void set_current_quest(const std::shared_ptr<KzQuestRecord>& entry) = 0;
};
