/*
 * Builds the forge constants record: whole numbers that also become id constants, an ordered list
 * of attribute names, and a label for each of those names. The list is read before the labels
 * because its names are the keys used to look them up.
 */
#include "src/legacy/Data/define_stove.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

std::shared_ptr<const KzDefineStove> build(const KzDataRecord& d) {
    auto s = std::make_shared<KzDefineStove>();
    std::vector<std::pair<std::string, int64_t>> ints;
    auto i = [&](const char* name, int& out) {
        out = static_cast<int>(d.require_int(name));
        ints.emplace_back(name, out);
    };
    i("STOVE_INLAY_CAN_INLAY", s->STOVE_INLAY_CAN_INLAY);
    i("STOVE_INLAY_CANNOT_INLAY", s->STOVE_INLAY_CANNOT_INLAY);
    i("STOVE_INLAY_CAN_UPGRADE", s->STOVE_INLAY_CAN_UPGRADE);
    i("STOVE_INLAY_CANNOT_UPGRADE", s->STOVE_INLAY_CANNOT_UPGRADE);
    i("STOVE_ENGRAVE_BY_STONE", s->STOVE_ENGRAVE_BY_STONE);
    i("STOVE_ENGRAVE_BY_GOLD", s->STOVE_ENGRAVE_BY_GOLD);
    const KzDataRecord index = d.field("STOVE_STRENGTHEN_ATTR_INDEX");
    // The position in this list carries meaning, so its length is checked before it is copied.
    index.require_array(6);
    s->STOVE_STRENGTHEN_ATTR_INDEX = index.as_string_list();
    const KzDataRecord desc = d.field("STOVE_STRENGTHEN_ATTR_DESC");
    // A listed name needs a label, while a label under a name that is not listed is never copied.
    for (const auto& name : s->STOVE_STRENGTHEN_ATTR_INDEX)
        s->STOVE_STRENGTHEN_ATTR_DESC[name] = desc.require_string(name);
    for (const auto& [name, v] : ints) {
        if (!KzIdConst::define(name, v)) d.field(name).fail("constant already defined with another value");
    }
    return s;
}

const KzDataModuleRegistrar<KzDefineStove> reg("define_stove", {}, build);

}  // namespace

const KzDefineStove& define_stove() {
    return KzDataModule::require<KzDefineStove>("define_stove");
}
