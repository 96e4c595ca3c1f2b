/*
 * Joins an orb's record to its row of the orb table and answers the level, wearing and merge
 * questions from the two together. The row is looked up by init_prop, which the id constructor
 * calls at once and read_destiny_block calls after its last field. Until then prop_ is null and
 * the questions take their rowless branches.
 */
#include "src/legacy/Destiny/KzDestinyVo.hpp"

#include <algorithm>

#include "platform/native/PacketReader.hpp"
#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {
const utility::Trace log_vo("[KzDestinyVo]");
}

KzDestinyVo::KzDestinyVo(int64_t id) : id_(id) {
    init_prop();
}

void KzDestinyVo::init_prop() {
    prop_ = propDestiny().get(id_);
    if (!prop_) {
        log_vo("no orb row for " + std::to_string(id_));
        return;
    }
    // The test is on the optional, not the number, so an experience of 0 read from a block also
    // counts as set.
    if (!exp_) exp_ = prop_->SelfExp;
}

KzDestinyOrb KzDestinyVo::orb() const {
    return KzDestinyOrb{prop_, level_, exp_.value_or(0)};
}

bool KzDestinyVo::cmp_destiny(const KzDestinyVo& other) const {
    // An orb with a row beats one without; when neither has a row, the answer is false from both
    // sides.
    if (!prop_ || !other.prop_) return prop_ != nullptr;
    if (prop_->Color != other.prop_->Color) return prop_->Color > other.prop_->Color;
    return exp_.value_or(0) >= other.exp_.value_or(0);
}

int64_t KzDestinyVo::get_up_exp() const {
    if (!prop_ || level_ < 1) return 0;
    // A level far above the top (a corrupt record) must not shift past the integer.
    const int shift = std::min(level_ - 1, 40);
    // With UpExp 60, level 1 needs 60 and level 4 needs 2^3 x 60 = 480.
    return (int64_t{1} << shift) * prop_->UpExp;
}

bool KzDestinyVo::can_equip() const {
    return prop_ && prop_->Color != 0;
}

int KzDestinyVo::can_merge(const KzDestinyVo& other) const {
    if (level_ >= MAX_LEVEL || other.level_ >= MAX_LEVEL) return -2;
    // A missing row counts as an experience orb here.
    const bool plain = !prop_ || prop_->Color == 0, other_plain = !other.prop_ || other.prop_->Color == 0;
    if (plain && other_plain) return -1;
    return 1;
}

std::optional<int64_t> KzDestinyVo::attribute() const {
    if (!prop_ || prop_->DestParam.empty()) return std::nullopt;
    return prop_->DestParam.front().attr;
}

KzDestinyVoPtr read_destiny_block(korin::PacketReader& in) {
    auto vo = std::make_shared<KzDestinyVo>();
    vo->index_ = static_cast<int>(in.readUint());
    vo->id_ = in.readUint();
    vo->level_ = static_cast<int>(in.readUint());
    vo->exp_ = in.readUint();
    // After a failed read prop_ stays null, but the caller still gets a record.
    if (!in.isBad()) vo->init_prop();
    return vo;
}

namespace {
const KzModuleRegistrar reg("legacy.Destiny.KzDestinyVo", [] { return std::any{}; });
}  // namespace
