#pragma once
// Creators from control classes, and the built-in ones.
#include "src/legacy/Layout/UILayoutMng.hpp"

namespace UICreator {

// A creator that makes a T from the record (std::make_shared<T>(record)), sets its
// class_name_ to the record's class, adds it to the container when given and answers it
// as not completed.
template <class T>
UICreatorFn generate() {
    return [](const UIRecord& record, const std::shared_ptr<UILayer>& container) -> UICreated {
        auto control = std::make_shared<T>(record);
        if (auto cls = UIRecordRead::text(*record, "class")) control->class_name_ = *cls;
        if (container) container->add_child(std::static_pointer_cast<UIControl>(control));
        return UICreated{control, false};
    };
}

// Registers, in this order, "UIFile", "UILayer", "UILayerColor", "UIButton", "UICheckBox",
// "UIImage", "UILabelBMFont", "UILabelTTF", "UIProgressTimer", "UIBatch" and "UIScale9".
// Registering again keeps the first creators (a trace per name).
void register_builtin();

// The creator of "UIFile" records: builds the record's customClass from the record itself
// and fills it with the children of the layout `symbol`.
UICreated create_file(const UIRecord& record, const std::shared_ptr<UILayer>& container);

}  // namespace UICreator
