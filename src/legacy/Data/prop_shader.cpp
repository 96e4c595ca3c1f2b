/*
 * Reads five shader texts from a single document, with no row table involved, and shares them as
 * one object.
 */
#include "src/legacy/Data/prop_shader.hpp"

#include "src/legacy/Data/KzDataModule.hpp"

namespace {

const KzDataModuleRegistrar<KzShaderSources> reg("prop_shader", {}, [](const KzDataRecord& doc) {
    auto s = std::make_shared<KzShaderSources>();
    s->POS_TEX_COL_VERT = doc.require_string("POS_TEX_COL_VERT");
    s->DEFAULT_FRAG = doc.require_string("DEFAULT_FRAG");
    s->WHITE_FRAG = doc.require_string("WHITE_FRAG");
    s->BLACK_FRAG = doc.require_string("BLACK_FRAG");
    s->SUPER_FRAG1 = doc.require_string("SUPER_FRAG1");
    // The object is filled through a mutable pointer, then handed over as pointer to const so that
    // holders cannot alter it.
    return std::shared_ptr<const KzShaderSources>(std::move(s));
});

}  // namespace

const KzShaderSources& prop_shader() {
    return KzDataModule::require<KzShaderSources>("prop_shader");
}
