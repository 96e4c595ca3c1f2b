/*
 * Registers the creators that turn records into controls and implements the one for records that
 * embed another layout. That creator looks up a second creator by customClass, lets it make the
 * control, then has UILayoutMng fill it with the children of the layout named by symbol. The
 * custom class must therefore have its own creator registered before such a record is built.
 */
#include "src/legacy/Layout/UICreator.hpp"

#include "src/legacy/Core/KzExtensions.hpp"
#include "src/legacy/Layout/UIBatch.hpp"
#include "src/legacy/Layout/UIButton.hpp"
#include "src/legacy/Layout/UICheckBox.hpp"
#include "src/legacy/Layout/UIImage.hpp"
#include "src/legacy/Layout/UILabelBMFont.hpp"
#include "src/legacy/Layout/UILabelTTF.hpp"
#include "src/legacy/Layout/UILayerColor.hpp"
#include "src/legacy/Layout/UIProgressTimer.hpp"
#include "src/legacy/Layout/UIScale9.hpp"
#include "src/legacy/ModuleRegistry.hpp"

namespace UICreator {

UICreated create_file(const UIRecord& record, const std::shared_ptr<UILayer>& container) {
    const std::string custom = UIRecordRead::text(*record, "customClass").value_or("");
    UICreatorFn creator = UILayoutMng::get_creator(custom);
    if (!creator) return {};
    UICreated made = creator(record, container);
    if (!made.control) return {};
    // Replaces the name a generate<T> creator took from the record's class: with class "UIFile"
    // and customClass "UIButton", class_name_ goes from "UIFile" to "UIButton".
    made.control->class_name_ = custom;
    auto layer = std::dynamic_pointer_cast<UILayer>(made.control);
    const auto symbol = UIRecordRead::text(*record, "symbol");
    // Only a UILayer can take children; any other control, or a record without symbol, is still
    // returned, unfilled and marked as not completed.
    if (!layer || !symbol) {
        utility::Tracef("[UILayoutMng]")("%s cannot be filled from a layout.",
                                         UIRecordRead::describe(*record).c_str());
        return {made.control, false};
    }
    // A missing layout was the data check's to refuse; here the control stays empty.
    if (!UILayoutMng::get_layout(*symbol)) return {made.control, false};
    try {
        const bool filled = UILayoutMng::create(*symbol, layer).has_value();
        return {made.control, filled};
    } catch (const std::exception& e) {
        // A layout that cannot be built inside the control leaves the control out; the rest
        // of the outer layout is built.
        made.control->remove_from_parent();
        // The creator was given the container and may already have added the control, so it is
        // detached before the throw; otherwise a partly filled control would stay in the outer
        // layout.
        throw UILayoutError("The layout '" + *symbol + "' of " + UIRecordRead::describe(*record) +
                            " cannot be built (" + e.what() + "), left out.");
    }
}

void register_builtin() {
    UILayoutMng::register_creator("UIFile", create_file);
    UILayoutMng::register_creator("UILayer", generate<UILayer>());
    UILayoutMng::register_creator("UILayerColor", generate<UILayerColor>());
    UILayoutMng::register_creator("UIButton", generate<UIButton>());
    UILayoutMng::register_creator("UICheckBox", generate<UICheckBox>());
    UILayoutMng::register_creator("UIImage", generate<UIImage>());
    UILayoutMng::register_creator("UILabelBMFont", generate<UILabelBMFont>());
    UILayoutMng::register_creator("UILabelTTF", generate<UILabelTTF>());
    UILayoutMng::register_creator("UIProgressTimer", generate<UIProgressTimer>());
    UILayoutMng::register_creator("UIBatch", generate<UIBatch>());
    UILayoutMng::register_creator("UIScale9", generate<UIScale9>());
}

}  // namespace UICreator

namespace {
// The built-in creators are registered when the layout modules load.
const KzModuleRegistrar reg_creators("legacy.Layout.UICreator", [] {
    // Called for its registrations alone; the module has no value to offer, hence the empty any.
    UICreator::register_builtin();
    return std::any{};
});
}  // namespace
