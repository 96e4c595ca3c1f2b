/*
 * Parses quest records, with their talk pages, level range, target and rewards, into rows served
 * by propQuest(). Shape rules on the nested lists are enforced during loading, so code that walks
 * the talk pages can depend on them.
 */
#include "src/legacy/Data/prop_quest.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzPropQuestRow parse(const KzDataRecord& r, [[maybe_unused]] int64_t key) {
    KzPropQuestRow row;
    row.SN = key;
    r.require_int("SN");
    row.Name = r.require_string("Name");
    row.Desc = r.require_string("Desc");
    row.Detail = r.require_string("Detail");
    row.RepeatType = r.require_int("RepeatType");
    row.Type = r.require_int("Type");
    row.StartNPC = r.require_int("StartNPC");
    row.EndNPC = r.require_int("EndNPC");
    // Shared by AcceptTalk and CompleteTalk so that both obey the same page rules; pages are
    // appended to out in list order.
    auto pages = [](const KzDataRecord& list, std::vector<KzPropQuestRow::Page>& out) {
        list.for_each([&](const KzDataRecord& p) {
            // require_array() runs first, so the size being compared is that of an array.
            if (p.require_array().size() < 1 || p.size() > 2) p.fail("a talk page holds one or two lines");
            out.push_back(p.as_string_list());
        });
        // Only the final page is tested here: pages of 2, 2 and 1 lines pass, 1 and 2 fail. An
        // empty list is accepted, and the empty() test must come first because back() needs an
        // element.
        if (!out.empty() && out.back().size() != 1) list.fail("the last talk page holds the NPC line alone");
    };
    pages(r.field("AcceptTalk"), row.AcceptTalk);
    row.RunTalk = r.require_string("RunTalk");
    pages(r.field("CompleteTalk"), row.CompleteTalk);
    const KzDataRecord level = r.field("Level");
    level.require_array(2);
    row.Level = {level.at(0).as_int(), level.at(1).as_int()};
    row.PreQuest = r.require_int("PreQuest");
    row.EndOpen = r.require_bool("EndOpen");
    row.RunType = r.require_int("RunType");
    const KzDataRecord run = r.field("RunData");
    run.require_array(2);
    // The first element is read as an id and the second as a plain integer, so their order
    // matters.
    row.RunData = {run.at(0).as_id(), run.at(1).as_int()};
    row.RewardExp = r.require_int("RewardExp");
    row.RewardSilver = r.require_int("RewardSilver");
    row.RewardItem = KzDataForms::id_counts(r.field("RewardItem"));
    row.RewardHonor = r.optional_int("RewardHonor").value_or(0);
    return row;
}

const KzDataModuleRegistrar<KzPropQuest> reg("prop_quest", {"define_item"}, [](const KzDataRecord& d) {
    return KzPropQuest::parse(d, parse);
});

}  // namespace

const KzPropQuest& propQuest() {
    return KzDataModule::require<KzPropQuest>("prop_quest");
}
