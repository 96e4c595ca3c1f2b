#pragma once
// The battle field of an ordinary dungeon stage: the standard field, plus the walk-out of a
// cleared room, the signed pass result and the victory exchange. When a fighter of the own
// side steps onto the room's exit the screen fades to black and, 1.2 s later, the next room
// begins (the waiting room-end step completes). A won battle, or one whose time ran out, sends
// PT_STAGE_PASS behind the wait overlay; the send is kept by the login controller, so a
// reconnection while the battle is still shown sends it again with the clock read anew. The
// server's ST_STAGE_PASS opens the victory screen, for a battle whose time ran out as for a
// won one. The card replies of elite stages reach the victory screen.
#include <optional>

#include "src/legacy/BattleField/KzBattleField.hpp"
#include "src/legacy/Core/KzEventDispatcher.hpp"

class KzBattleFieldForPass : public KzBattleField {
public:
    // The cover's fade to black before the next room, seconds.
    static constexpr double WALK_OUT_FADE = 1.2;
    // The exit effect over the fighter, seconds.
    static constexpr double EXIT_EFFECT_TIME = 0.5;

    KzBattleFieldForPass(KzBattleScene* scene, std::shared_ptr<KzBattleBundle> bundle);
    ~KzBattleFieldForPass() override;
    void destroy() override;

    void send_result() override;
    // PT_STAGE_PASS in the pass form, every value read now: the head, the owner's hp rate,
    // the longest finished combo chain (one still running at the end does not count), the
    // battle clock in seconds, then the digest of the own character's name, its player id and
    // those three values.
    virtual korin::Packet pass_packet() const;
    // ST_STAGE_PASS: the scores, the gains and the stage type, then the items of a normal
    // stage or the card count and picks of an elite one. A malformed reply is dropped.
    virtual void on_pass(korin::Packet& packet);

    bool has_arrive_at_exit() const override { return true; }
    // Every battle frame (the battle map calls it).
    void arrive_at_exit() override { walk_out(); }
    // Nothing while there is no exit or a walk-out is under way; true in the frame that starts
    // a walk-out, false otherwise.
    std::optional<bool> walk_out();

private:
    KzHandler on_pass_, on_select_reward_, on_show_reward_;
    bool destroyed_pass_ = false;
};
