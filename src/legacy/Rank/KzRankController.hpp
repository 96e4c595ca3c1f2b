#pragma once
// The leaderboards: opens the leaderboard window, asks the server for a board and for a
// worship, and hands the replies to the model (kept for the login) and the open window.
//
// A per-login member of the session.
#include <cstdint>
#include <memory>

namespace korin {
class Packet;
}
class KzRankModel;
class KzRankView;

class KzRankController {
public:
    static constexpr const char* MEMBER = "KzRankController";

    KzRankController();

    // A new window each time (one already open is not looked for).
    void open_view();
    const std::shared_ptr<KzRankModel>& get_model() const { return model_; }
    // PT_RANK_REQ (uint board id).
    void req_rank(uint32_t tbl_id);
    // ST_RANK_ANS: the model reads the board; the open window redraws it, whatever tab is
    // selected.
    void recv_rank(korin::Packet& packet);
    // PT_RANK_KISS (uint board id, uint row index from 1).
    void req_kiss(uint32_t tbl_id, uint32_t idx);
    // ST_RANK_KISS (uint worships used).
    void recv_rank_kiss(korin::Packet& packet);
    void destroy() {}

    std::shared_ptr<KzRankModel> model_;
    std::shared_ptr<KzRankView> view_;
};

// KzSession.KzRankController; nullptr while the session has none.
std::shared_ptr<KzRankController> kz_rank_controller();
