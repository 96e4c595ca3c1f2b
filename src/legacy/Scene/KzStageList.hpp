#pragma once
// The stage lists of the dungeon choosers: one record per stage the server lists, sorted by
// stage id, with the next stage (still locked) appended when the stage table has it. The six
// chooser kinds share the record, the reply layout and the building routine; they differ only in
// their packets and in the chooser they open.
#include <cstdint>
#include <optional>
#include <vector>

namespace korin {
class Packet;
}

struct KzStageRecord {
    uint32_t stage_id_ = 0;  // key of propStage
    uint32_t rank_ = 0;
    uint32_t last_enter_time_ = 0;
    uint32_t times_ = 0;       // entries made
    uint32_t incr_times_ = 0;  // extra entries bought
    // True for a stage the server listed, false for the locked next stage.
    bool open_flag_ = false;
    bool operator==(const KzStageRecord&) const = default;
};

using KzStageList = std::vector<KzStageRecord>;

// Reads a reply (uint count, then count times five uints) into a list: ascending stage id, equal
// ids in packet order, then the locked record of the last id + 1 when propStage has that row.
// Nothing for a short or malformed reply.
std::optional<KzStageList> read_stage_list(korin::Packet& packet);

// A dungeon chooser as the scene controller drives it: shown once it is made, handed the list
// of its kind whenever a reply of that kind arrives.
class KzStageChooser {
public:
    virtual ~KzStageChooser() = default;
    virtual void show() = 0;
    virtual void set_stage_list(const KzStageList& list) = 0;
};

// The chooser kinds, with their requests, replies and the view type of the elite-style chooser.
enum class KzStageKind { NORMAL, ELITE, MW, BF, TANGSHENG, QISHIER };

struct KzStageKindInfo {
    KzStageKind kind;
    uint16_t request;
    uint16_t reply;
    int view_type;  // KzEliteCopyView's type; 0 for the normal chooser
    const char* name;
};

const KzStageKindInfo& stage_kind_info(KzStageKind kind);
