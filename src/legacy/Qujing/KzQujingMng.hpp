#pragma once
// The escort state of one login: the envoy drawn for the next escort, the player's own escort
// under way (its envoy, start, times robbed, serial and money) and the caravans on the road by
// their owners' ids. Times the server gives as seconds left are kept as start times on the
// device clock.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "src/legacy/Tips/KzQujingTips.hpp"

namespace korin {
class PacketReader;
}

// One caravan on the road.
struct KzQujingNode {
    int64_t pid_ = 0;  // the owner's player id
    int use_ = 1;      // its envoy, 1 to 5
    int dajie_times_ = 0;
    int64_t dajie_pid_ = 0;
    std::string name_;
    int level_ = 1;
    int64_t gs_ = 0;
    int job_ = 0;
    int64_t sn_ = 0;
    int64_t money_ = 0;
    int64_t time_ = 0;  // start of the escort, seconds of the device clock

    // The caravan as the escort card shows it.
    KzQujingTips::Escort escort() const;
};

class KzQujingMng {
public:
    static constexpr const char* MEMBER = "KzQujingMng";
    // Minutes an escort runs.
    static constexpr int64_t QUJING_TIME = 15;
    static constexpr int64_t QUJING_SECONDS = QUJING_TIME * 60;
    // Purchase kinds of PT_QUJING_TIMES.
    static constexpr int QUJING_TIMES_QUJING = 1;
    static constexpr int QUJING_TIMES_DAJIE = 2;

    // The device clock in whole seconds; tests may replace it.
    static std::function<int64_t()>& clock();
    static int64_t now();

    // The start on the device clock of something with `seconds_left` to go at `now`.
    static int64_t start_of(int64_t seconds_left, int64_t now);
    // Seconds the player's own escort has left (0 once it ended).
    int64_t remaining(int64_t now) const;
    // Share of the escort behind a caravan that started at `start`: 0 at its start, capped at 1.
    static double progress(int64_t start, int64_t now);

    // The robbing gain of a caravan with this money whose owner has this level, for the own
    // character's current level; the envoy does not enter.
    static double get_dajie_money(double money, int level, int envoy);
    // The escort reward of the envoy (1 to 5) at the level: its column of the protect table.
    static int64_t reward_of(int level, int envoy);
    // The envoy's name ("白晶晶" ... "唐三藏") and picture frame; empty outside 1 to 5.
    static std::string envoy_name(int envoy);
    static std::string envoy_frame(int envoy);

    // Reads one caravan record (the wire order); its start from the seconds left at `now`.
    static std::optional<KzQujingNode> read_node(korin::PacketReader& in, int64_t now);

    const KzQujingNode* get_node(int64_t pid) const;
    KzQujingNode* get_node(int64_t pid);
    // Inserts, or replaces the record of the same owner.
    void add_node(const KzQujingNode& node);
    void clear() { qujing_nodes_.clear(); }

    int qujing_stage_ = 1;
    int qujing_use_ = 0;
    int64_t qujing_time_ = 0;
    int dajie_times_ = 0;
    int64_t qujing_sn_ = 0;
    int64_t qujing_money_ = 0;
    std::map<int64_t, KzQujingNode> qujing_nodes_;
};

// KzSession.KzQujingMng; nullptr while the session has none.
std::shared_ptr<KzQujingMng> kz_qujing_mng();
