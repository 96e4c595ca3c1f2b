#pragma once
// The character figure of the role-selection screen: a town figure with a larger hit box
// (200 wide, from 80 below the feet to 300 above them), so a tap anywhere on the standing
// body counts. It has no own-character record, so it only breathes when a walk ends.
#include <memory>

#include "src/legacy/Player/KzPlayer.hpp"

class KzSelectPlayer : public KzPlayer {
public:
    static std::shared_ptr<KzSelectPlayer> create(int oid, std::shared_ptr<KzPlayerModel> model);

    bool is_in_pos(double x, double y) override;
    // A ring 50 below the feet cycling "select_role_effec_tips_0" to "_3" at 0.15 s a frame.
    void show_select_role_effect();

protected:
    KzSelectPlayer(int oid, std::shared_ptr<KzPlayerModel> model) : KzPlayer(oid, std::move(model)) {}
};

// A sprite that loops the frames prefix<first> .. prefix<last> at the given seconds per frame
// (a missing frame is logged once and skipped); a bare sprite without any of them.
std::shared_ptr<KzSprite> kz_looping_frames(const std::string& prefix, int first, int last, double per_frame);
