#pragma once
// The server's per-player counters (uses and attempts left, spent or bought today) by
// counter id (define_count_ctrl.hpp), as last sent by the server; a counter never sent
// reads 0. Windows register for changes of one counter; listeners run in the order they
// registered. A per-login session member: values survive release() (scene changes),
// listeners do not.
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

namespace korin {
class Packet;
}
class KzDayRewardController;

class KzCountMng {
public:
    using Listener = std::function<void(int64_t value)>;
    // Where the counters find the session's daily-rewards controller at the moment of a
    // change (the session builder sets it); nullptr or unset: no controller.
    using DayRewardLookup = std::function<KzDayRewardController*()>;

    KzCountMng() = default;

    // Forgets every value and every listener.
    void destroy();
    // Forgets every listener and restarts the listener indices; the values stay.
    void release();

    // ST_SEND_ALL_CNT_CTRL: uint count, then count records (uint id, uint value), applied
    // in packet order. A packet that does not hold what it announces is dropped whole
    // with an "[ERR]" line: nothing is applied.
    void on_all_cnt_ctrl(korin::Packet& packet);
    // ST_SEND_ONE_CNT_CTRL: uint id, uint value. A short packet is dropped.
    void on_one_cnt_ctrl(korin::Packet& packet);

    int64_t get_count(uint32_t id) const;
    // Stores the value (also when unchanged), calls the id's listeners with it, then the
    // id's function of COUNT_FUNC_MAP.
    void set_count(uint32_t id, int64_t value);

    // Answers the listener's index: 1, 2, 3 ... per id.
    int register_dispatcher(uint32_t id, Listener listener);
    // An id or index that is not registered is ignored.
    void unregister_dispacher(uint32_t id, int index);

    // The fixed functions run after the listeners on a change of their id.
    static const std::map<uint32_t, std::function<void(int64_t)>>& COUNT_FUNC_MAP();
    static void set_day_reward_lookup(DayRewardLookup lookup);

private:
    std::unordered_map<uint32_t, int64_t> all_count_;
    std::unordered_map<uint32_t, std::map<int, Listener>> dispatcher_;
    std::unordered_map<uint32_t, int> dispatcher_num_;
};
