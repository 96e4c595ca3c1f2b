// The layout toolkit's modules of the load order. Their code is linked in whole; loading the
// layout manager's module registers the game's layout records (data module "layouts") under
// their symbols, so "battle_scene", "gamepad" and the rest can be built by name. UICreator
// files its own module (the built-in creators).
#include "src/legacy/Layout/UILayoutMng.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace {

const KzModuleRegistrar reg_manager("legacy.Layout.UILayoutMng", [] {
    UILayoutMng::add_data_layouts();
    return std::any{};
});

std::any nothing() {
    return std::any{};
}

const KzModuleRegistrar reg_event("legacy.Layout.UIControlEvent", nothing);
const KzModuleRegistrar reg_align("legacy.Layout.UIControlAlign", nothing);
const KzModuleRegistrar reg_style("legacy.Layout.UIControlStyle", nothing);
const KzModuleRegistrar reg_control("legacy.Layout.UIControl", nothing);
const KzModuleRegistrar reg_button("legacy.Layout.UIButton", nothing);
const KzModuleRegistrar reg_check("legacy.Layout.UICheckBox", nothing);
const KzModuleRegistrar reg_image("legacy.Layout.UIImage", nothing);
const KzModuleRegistrar reg_layer("legacy.Layout.UILayer", nothing);
const KzModuleRegistrar reg_colour("legacy.Layout.UILayerColor", nothing);
const KzModuleRegistrar reg_stage("legacy.Layout.UIStage", nothing);
const KzModuleRegistrar reg_batch("legacy.Layout.UIBatch", nothing);
const KzModuleRegistrar reg_progress("legacy.Layout.UIProgressTimer", nothing);
const KzModuleRegistrar reg_label("legacy.Layout.UILabel", nothing);
const KzModuleRegistrar reg_bmfont("legacy.Layout.UILabelBMFont", nothing);
const KzModuleRegistrar reg_ttf("legacy.Layout.UILabelTTF", nothing);
const KzModuleRegistrar reg_scale9("legacy.Layout.UIScale9", nothing);

}  // namespace
