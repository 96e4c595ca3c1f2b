/*
 * Reads a cut-scene script into a list of steps, kept in file order. parse_step() lets the step's
 * type decide which other fields must be present and whether "value" is a model number or a text.
 */
#include "src/legacy/Data/drama/drama_quest_102.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

KzTownDramaStep parse_step(const KzDataRecord& r) {
    KzTownDramaStep s;
    s.num = r.require_int("num");
    s.type = r.require_string("type");
    s.name = r.require_string("name");
    if (s.type == "role" || s.type == "move") {
        // May be absent, and then stays empty instead of becoming 0.
        s.model = r.optional_int("value");
        s.x = r.require_number("x");
        s.y = r.require_number("y");
    } else if (s.type == "say") {
        s.text = r.require_string("value");
    } else if (s.type == "pose") {
        s.text = r.require_string("value");
        s.x = r.require_number("x");
        s.y = r.require_number("y");
    } else {
        r.field("type").fail("unknown step type '" + s.type + "'");
    }
    s.dir = r.optional_int("dir");
    if ((s.type == "role" || s.type == "pose") && !s.dir) r.field("dir");  // raises: required here
    // A direction is checked wherever it is given: a "say" step without one passes, but one with 3
    // is refused, although its type does not need a direction.
    if (s.dir && *s.dir != 1 && *s.dir != 2) r.field("dir").fail("expected 1 or 2");
    s.delay = r.optional_number("delay");
    s.time = r.optional_number("time");
    return s;
}

const KzDataModuleRegistrar<KzTownDramaScript> reg("drama/drama_quest_102", {}, [](const KzDataRecord& doc) {
    auto script = std::make_shared<KzTownDramaScript>();
    doc.field("drama").require_array().for_each(
        [&](const KzDataRecord& step) { script->drama.push_back(parse_step(step)); });
    return std::shared_ptr<const KzTownDramaScript>(std::move(script));
});

}  // namespace

const KzTownDramaScript& drama_quest_102() {
    return KzDataModule::require<KzTownDramaScript>("drama/drama_quest_102");
}
