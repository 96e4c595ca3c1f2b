#pragma once
// The offline arena: opens the arena screen on the server's arena information, asks for the
// hero board, buys challenges, clears the cool-down, claims the rank reward and sends a
// challenge into the arena stage; shows the challenge's result, whose OK leaves the stage.
//
// A per-login member of the session. Every scene change forgets the screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Athletic/KzAthleticModel.hpp"
#include "src/legacy/Athletic/KzAthleticRoleModel.hpp"

namespace korin {
class Packet;
}
class KzAthleticView;

class KzAthleticController {
public:
    static constexpr const char* MEMBER = "KzAthleticController";

    // The device clock in seconds; tests replace it.
    static std::function<int64_t()>& clock();

    // ---- requests ----
    // PT_ATHLETIC_INFO: the reply builds the screen.
    void do_athletic_quest();
    void ask_hero_list();
    void add_challenge_time();
    void clear_challenge_cd();
    // PT_ATHLETIC_GET_REWARD; the open screen's claim button is disabled first.
    void get_reward();
    // PT_ENTER_STAGE {arena stage, no companion, the opponent's id} for the opponent at the
    // position (1 first) of challenge_list_; nothing for a position outside it.
    void send_pt_challenge(size_t position);

    // ---- the screen ----
    void show_record_list();
    // The display lines of the own fight records, in list order.
    std::vector<std::string> convert_record() const;
    static std::string record_line(const KzAthleticFightRecord& record);
    // Stores the buys left; the open screen's buy button follows it.
    void set_add_time(uint32_t add_time);
    // Seconds of cool-down left now: cd_time_ less the time since the information arrived.
    int64_t cd_left() const;
    // Gold of the next challenge bought, and of clearing the cool-down left now.
    int64_t add_time_price() const;
    int64_t clear_cd_price() const;
    void forget_view(const KzAthleticView* view);

    // ---- replies ----
    void on_athletic_info(korin::Packet& packet);
    void on_hero_list(korin::Packet& packet);
    void on_add_challenge_time(korin::Packet& packet);
    void on_clear_challenge_cd();
    void on_challenge_result(korin::Packet& packet);
    void on_have_athletic_reward();
    void on_athletic_top5_change() {}

    void destroy();
    void release();

    KzAthleticRoleModel role_athletic_info_;
    std::vector<KzAthleticModel> pop5_list_;
    size_t pop5_list_len_ = 0;
    std::vector<KzAthleticModel> challenge_list_;
    size_t challenge_list_len_ = 0;
    uint32_t left_challenge_ = 0;
    // Purchases of one more challenge still possible today.
    uint32_t add_time_ = 0;
    int64_t recieve_time_ = 0;
    uint32_t reward_money_ = 0;
    uint32_t reward_xiuwei_ = 0;
    int reward_status_ = 0;
    std::vector<KzAthleticHero> hero_list_;
    size_t hero_list_len_ = 0;
    std::shared_ptr<KzAthleticView> athletic_view_;
};

// KzSession.KzAthleticController; nullptr while the session has none.
std::shared_ptr<KzAthleticController> kz_athletic_controller();
