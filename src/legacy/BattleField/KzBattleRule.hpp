#pragma once
// A battle rule adds behaviour to a battle field of any mode without subclassing it. The field
// makes its bundle's rules by class name when it is initialised, gives each itself as the
// context and runs their init in the bundle's order; it destroys them in its own destroy. A
// rule hears the field's own events (assets loading, a player's fighter made, a room's end,
// the AI paused or resumed) through a delegate that removes its listeners when the rule goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Core/KzEventDispatcher.hpp"
#include "src/legacy/Core/ListenerDelegate.hpp"

class KzBattleField;
class KzBattleRole;

class KzBattleRule : public KzEventDispatcher {
public:
    using Maker = std::function<std::shared_ptr<KzBattleRule>()>;

    // Files the maker of a rule class under its name; make answers nullptr for a name no
    // rule class filed.
    static void file_rule(const std::string& name, Maker maker);
    static std::shared_ptr<KzBattleRule> make(const std::string& name);

    ~KzBattleRule() override;

    void set_context(KzBattleField* field) { context_ = field; }
    KzBattleField* get_context() const { return context_; }

    // Listens to the field's events (call set_context first).
    virtual void init();
    // Once: ends every listener, then the dispatcher.
    void destroy() override;

    virtual void load_asset(KzEventDispatcher*, const KzArgs&) {}
    virtual void on_create_player(const std::shared_ptr<KzBattleRole>&) {}
    virtual void room_end() {}
    virtual void pause_ai() {}
    virtual void resume_ai() {}

protected:
    KzBattleField* context_ = nullptr;
    std::unique_ptr<ListenerDelegate> ctx_delegate_;
    std::unique_ptr<ListenerDelegate> skt_delegate_;
    bool destroyed_rule_ = false;
};

// The rules of these class names for the field, each given the field and initialised, in the
// names' order; a name no rule class filed is logged and skipped.
std::vector<std::shared_ptr<KzBattleRule>> kz_make_battle_rules(KzBattleField& field,
                                                                const std::vector<std::string>& names);
