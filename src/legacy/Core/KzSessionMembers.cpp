// Files the session-member factories of the member classes whose modules do not file their own:
// the server counters, the character registry and the attribute dispatcher. Each is filed with
// the packet methods the handler tables reach on it.
#include "src/legacy/Core/KzSession.hpp"
#include "src/legacy/Count/KzCountMng.hpp"
#include "src/legacy/DayReward/KzDayRewardController.hpp"
#include "src/legacy/Player/KzDispacher.hpp"
#include "src/legacy/Player/KzPlayerMng.hpp"

namespace {

const bool filed = [] {
    KzSession::file_member<KzCountMng>("KzCountMng",
                                       KzPacketMethodTable<KzCountMng>()
                                           .on("on_all_cnt_ctrl", &KzCountMng::on_all_cnt_ctrl)
                                           .on("on_one_cnt_ctrl", &KzCountMng::on_one_cnt_ctrl));
    KzSession::file_member<KzPlayerMng>("KzPlayerMng");
    KzSession::file_member<KzDispacher>("KzDispacher");
    // The counters reach the daily-rewards controller of the session at each change.
    KzCountMng::set_day_reward_lookup(
        [] { return KzSession::get<KzDayRewardController>("KzDayRewardController").get(); });
    return true;
}();

}  // namespace
