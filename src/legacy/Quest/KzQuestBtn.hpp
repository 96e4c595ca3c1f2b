#pragma once
// One entry of the quest log's list: the kind logo (main, branch, daily), the quest's name and
// its state text on the entry frame, with a divider along the bottom. A tap runs the callback.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Misc/KzSprite.hpp"

struct KzQuestRecord;

class KzQuestBtn : public KzSprite {
public:
    static constexpr double WIDTH = 380;
    static constexpr double HEIGHT = 60;

    KzQuestBtn(std::shared_ptr<KzQuestRecord> quest, std::function<void()> callback);

    // "(可接受)", "(已完成)" or "(未完成)".
    static std::string state_text(int state);
    // The entry's kind: the daily entry's own, else the quest row's Type.
    int kind() const;

    std::shared_ptr<KzQuestRecord> quest_;
    std::function<void()> callback_;
};
