#pragma once
// The dialogue with a town NPC: the NPC's half-length picture and name, its greeting and, when
// the NPC has quest business with the player, one quest chosen by priority with its reward,
// its talk pages and one action (accept, hand in, or run it). Not a feature window: the screen
// is not dimmed and the town stays visible, but every touch that begins while it is shown
// belongs to it. Only the quest controller makes it, from its own lists; the dialogue sends
// nothing itself but goes back through the controller.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Player/KzNpc.hpp"

class KzButton;
class KzLabelTTF;
struct KzPropQuestRow;

// Talk status: OK shows the next page / OK performs the action.
inline constexpr int NPC_DLG_TALKING = 1;
inline constexpr int NPC_DLG_ACCEPT = 2;

class KzNpcView : public KzLayer {
public:
    static constexpr double WIDTH = 764;
    static constexpr double HEIGHT = 280;

    // The NPC's quests as the controller gathered them: quest id to {id_, state_}.
    static std::shared_ptr<KzNpcView> create(int npc_objid, const std::map<int, KzNpcQuest>& quests);

    void show();
    // Removes the window, runs the close callback, releases the tutorial's UI lock.
    void close();
    void set_close_callback(std::function<void()> callback) { close_callback_ = std::move(callback); }

    // The quest the dialogue offers among the gathered copies (a completed quest first, then an
    // acceptable main, an acceptable branch, a main under way, a branch under way).
    static std::optional<KzNpcQuest> choose_quest(const std::map<int, KzNpcQuest>& quests);

    void show_page(int page);
    void on_ok();
    void on_quest_button();

    int npc_objid_ = 0;
    std::shared_ptr<KzNpc> npc_;
    std::map<int, KzNpcQuest> quest_array_;
    std::optional<KzNpcQuest> current_quest_;
    const KzPropQuestRow* prop_task_ = nullptr;
    std::optional<int> status_;
    int cur_page_ = 0;
    std::vector<std::string> _talk_list;
    std::function<void()> close_callback_;

    std::shared_ptr<KzLabelTTF> npc_line_, me_say_, player_line_;
    std::shared_ptr<KzButton> quest_btn_, ok_btn_, close_btn_;
    std::shared_ptr<KzNode> panel_;

private:
    KzNpcView(int npc_objid, const std::map<int, KzNpcQuest>& quests);
    void build();
    void action();
    bool locked_ = false;        // holds the tutorial's UI lock
    bool force_locked_ = false;  // holds its forced-guide lock
};
