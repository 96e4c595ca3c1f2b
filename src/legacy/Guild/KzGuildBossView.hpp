/*
 * Declares a screen that is built through create and driven by its owner, which sets the
 * callbacks, the header and the rows.
 */
#pragma once
// The guild-boss screen "屠妖大会": the boss picture, the help text, the damage ranking and
// the entry button.
#include <functional>
#include <memory>
#include <optional>

#include "src/legacy/Guild/KzGuildLayout.hpp"
#include "src/legacy/Guild/KzTableRecord.hpp"

class KzButton;
class KzTableView;

class KzGuildBossView : public KzGuildScreen {
public:
    static std::shared_ptr<KzGuildBossView> create(double width, double height);

    // Replaces an earlier callback; the back button does nothing until one is set.
    void register_back_call_back(std::function<void()> f) { back_ = std::move(f); }
    void register_enter_boss_scene(std::function<void()> f) { enter_ = std::move(f); }
    void init_header(const std::optional<KzTableHeader>& header);
    void update_view(const std::optional<KzTableRecords>& rows);

    // Filled by config_view, so it is set in a view that create has returned.
    std::shared_ptr<KzTableView> table_view_;
    std::shared_ptr<KzButton> enter_button_;

private:
    KzGuildBossView(double width, double height);
    void config_view();
    std::function<void()> back_, enter_;
};
