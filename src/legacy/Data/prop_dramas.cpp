/*
 * Turns each drama record into two step lists, begins and ends, plus raw subtitle JSON, checking
 * the fields a step's type needs while loading. The finished map moves into one shared
 * KzPropDramas, and lookups by key fall back to a shared empty record, so callers get a usable
 * reference for a missing key too.
 */
#include "src/legacy/Data/prop_dramas.hpp"

#include <cstdlib>

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzDramaStep parse_step(const KzDataRecord& r) {
    KzDramaStep s;
    s.type = r.require_string("type");
    s.timestamp = r.require_number("timestamp");
    if (s.type == "None") return s;
    // Kinds without a player are logged and passed over when played; their fields are free.
    if (s.type != "Say" && s.type != "Move" && s.type != "Action" && s.type != "Turn") return s;
    // From here on the type is one of the four played kinds, which all need targets; the last else
    // below is therefore Turn.
    s.targets = r.require_int_list("targets");
    if (s.type == "Say") {
        s.content = r.require_string("content");
        s.name = r.optional_string("name");
    } else if (s.type == "Move") {
        s.offsetX = r.require_number("offsetX");
        s.offsetY = r.require_number("offsetY");
        s.duration = r.optional_number("duration");
    } else if (s.type == "Action") {
        s.symbol = r.require_string("symbol");
        char* end = nullptr;
        // strtol leaves end at the first character it cannot use, so "120" passes and "12a" fails.
        // Empty text is tested apart because there end already points at the terminator.
        std::strtol(s.symbol->c_str(), &end, 10);
        if (s.symbol->empty() || *end != '\0') r.field("symbol").fail("expected a battle symbol number");
    } else {
        s.face = r.require_int("face");
        if (s.face != 1 && s.face != -1) r.field("face").fail("expected 1 or -1");
    }
    return s;
}

std::vector<KzDramaStep> parse_steps(const KzDataRecord& list) {
    std::vector<KzDramaStep> steps;
    list.require_array().for_each([&](const KzDataRecord& r) {
        KzDramaStep step = parse_step(r);
        // Equal timestamps are accepted: 0, 1.5, 1.5 passes, while 0, 2, 1.5 is reported at the
        // third step.
        if (!steps.empty() && step.timestamp < steps.back().timestamp)
            r.field("timestamp").fail("timestamps must not decrease");
        steps.push_back(std::move(step));
    });
    return steps;
}

const KzDataModuleRegistrar<KzPropDramas> reg("prop_dramas", {}, [](const KzDataRecord& doc) {
    std::map<int64_t, KzDramaRecord> rows;
    doc.require_object().for_each_member([&](const std::string& key_text, const KzDataRecord& r) {
        const int64_t key = KzDataRecord::key_of(key_text, r);
        KzDramaRecord rec;
        rec.begins = parse_steps(r.field("begins"));
        rec.ends = parse_steps(r.field("ends"));
        rec.subtitles = r.field("subtitles").require_array().json();
        // emplace keeps the first record if two key texts yield the same number.
        rows.emplace(key, std::move(rec));
    });
    return std::make_shared<const KzPropDramas>(std::move(rows));
});

}  // namespace

const KzDramaRecord& KzPropDramas::empty_record() {
    // A function-local static lives until program exit, so get can hand out a reference to it.
    static const KzDramaRecord empty;
    return empty;
}

const KzDramaRecord& KzPropDramas::get(int64_t key) const {
    auto it = rows_.find(key);
    return it == rows_.end() ? empty_record() : it->second;
}

const KzPropDramas& propDramas() {
    return KzDataModule::require<KzPropDramas>("prop_dramas");
}
