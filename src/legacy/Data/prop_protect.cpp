/*
 * Loads the silver rewards, five columns per row, and lets callers choose a column by envoy number
 * through silver().
 */
#include "src/legacy/Data/prop_protect.hpp"

#include "platform/engine/base/Assert.hpp"
#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzPropProtect> reg("prop_protect", {}, [](const KzDataRecord& doc) {
    return KzPropProtect::parse(doc, [](const KzDataRecord& r, int64_t) {
        // The arguments follow the member order of the struct; all are integers, so the compiler
        // would not notice two exchanged columns.
        return KzPropProtectRow{r.require_int("Lv"),       r.require_int("Silver_1"),
                                r.require_int("Silver_2"), r.require_int("Silver_3"),
                                r.require_int("Silver_4"), r.require_int("Silver_5")};
    });
});

}  // namespace

const KzPropProtect& propProtect() {
    return KzDataModule::require<KzPropProtect>("prop_protect");
}

int64_t KzPropProtectRow::silver(int64_t envoy) const {
    korin::kzAssert(envoy >= 1 && envoy <= 5, "envoy out of range");
    // Envoys count from 1 and the array from 0: envoy 3 reads values[2], which is Silver_3.
    const int64_t values[] = {Silver_1, Silver_2, Silver_3, Silver_4, Silver_5};
    return values[envoy - 1];
}
