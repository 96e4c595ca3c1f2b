#pragma once
// The per-login owner of teams: keeps the record of the own team (the game server forms,
// changes and dissolves teams), invites players, asks to join a leader's team, answers
// invitations and applications, kicks and leaves; keeps the team logos over the leaders in
// town, the HUD's team strip and the social window's "组队" tab up to date; opens the recruit
// list of the teams recruiting for a stage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korin {
class Packet;
}
class KzPlayerModel;
class KzTeamListView;
class KzTeamView;

// The own team.
struct KzTeamRecord {
    uint32_t team_id_ = 0;
    std::string team_name_;
    uint32_t team_gs_ = 0;
    uint32_t leader_id_ = 0;
    std::vector<std::shared_ptr<KzPlayerModel>> member_list_;
};

// One team of the recruit list.
struct KzRecruitRecord {
    uint32_t team_id_ = 0;
    uint32_t leader_pid_ = 0;
    int leader_vip_ = 0;
    int team_num_ = 0;
    std::string team_name_;
    uint32_t team_power_ = 0;
};

class KzTeamController {
public:
    static constexpr const char* MEMBER = "KzTeamController";

    // ---- views ----
    std::shared_ptr<KzTeamView> open_team_view();
    void close_view() { team_view_.reset(); }
    // Closes an open recruit list, opens a new one and asks for the teams recruiting for the
    // stage; the answer fills it.
    void open_teamlist_view(uint32_t stage_id);
    void close_teamlist_view();

    // ---- requests ----
    void send_team_invite(uint32_t player_id, const std::string& player_name);
    void send_request_join_team(uint32_t team_id, uint32_t player_id);
    void return_invite_team(int answer, uint32_t inviter_id);
    void send_return_request_join_team(int answer, uint32_t applicant_id);
    void send_kick_team(uint32_t member_id);
    void send_leave_team();
    void get_recruit_into(uint32_t stage_id);

    // ---- state ----
    const KzTeamRecord* is_team() const { return my_team_.get(); }
    bool is_team_leader() const;
    int get_teammate_num() const { return my_team_ ? static_cast<int>(my_team_->member_list_.size()) : 0; }
    void clear_teamdata();

    // ---- server messages ----
    void on_team_create_team(korin::Packet& packet);
    void on_team_info(korin::Packet& packet);
    void on_team_add_mem(korin::Packet& packet);
    void on_team_leave_team(korin::Packet& packet);
    void on_team_delete_team(korin::Packet& packet);
    void on_team_change_leader(korin::Packet& packet);
    void on_team_create_broadcast(korin::Packet& packet);
    void on_team_request_invite_team(korin::Packet& packet);
    void on_team_request_join_team(korin::Packet& packet);
    void on_team_recruit_info(korin::Packet& packet);

    void destroy();
    void release();

    std::unique_ptr<KzTeamRecord> my_team_;
    std::shared_ptr<KzTeamView> team_view_;
    std::shared_ptr<KzTeamListView> teamlist_view_;
    // The last answer the open recruit list shows; empty without one.
    std::vector<KzRecruitRecord> recruit_list_;

private:
    // The tab redraws and the HUD strip is rebuilt.
    void refresh();
    void open_team_tab();
};

// KzSession.KzTeamController; nullptr while the session has none.
std::shared_ptr<KzTeamController> kz_team_controller();
