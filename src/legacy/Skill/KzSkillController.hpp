#pragma once
// The own character's skills, a per-login member of the session: it asks the server for the
// skill list, sends upgrades (the server decides them), keeps the records in its model, opens
// the skill window and answers whether some skill can be upgraded now (the HUD's badge).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Skill/KzSkillInfoModel.hpp"

namespace korin {
class Packet;
}
class KzSkillView;

class KzSkillController {
public:
    static constexpr const char* MEMBER = "KzSkillController";

    KzSkillController();

    KzSkillInfoModel& get_model() { return *model_; }
    void open_view();
    void close_view();
    void skill_list_from_serv();
    // Sends PT_SKILL_UPGRADE and shows the network-wait overlay.
    void skill_upgrade(int64_t skill_id);
    // The first skill, by position, whose upgrade the own character can pay and whose level is
    // below the character's.
    bool has_skill_canupgrade() const;
    // Whether one skill record can be upgraded by a character with that cultivation, silver
    // and level (the costs may be met exactly; the level must be above the skill's). A skill the
    // table has no row for never can: its costs are unknown, not free.
    static bool can_upgrade(const KzSkillInfo& info, double xiuwei, double silver, int64_t level);
    std::shared_ptr<KzSkillInfo> get_skill_info_by_oid(int64_t oid, int64_t skill_id) const;

    void on_skill_list(korin::Packet& packet);
    void on_skill_upgrade(korin::Packet& packet);

    void destroy();

    std::shared_ptr<KzSkillInfoModel> model_;
    std::shared_ptr<KzSkillView> view_;
};

// KzSession.KzSkillController; nullptr while the session has none.
std::shared_ptr<KzSkillController> kz_skill_controller();
