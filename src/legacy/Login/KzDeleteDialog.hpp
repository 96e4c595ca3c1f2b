#pragma once
// The question before a role is deleted: the player types the word "delete" (exactly: same
// case, no blanks around it) and presses "删除"; "取消" closes the dialog and calls the cancel
// callback. A modal layer: it claims every touch; a touch in the text field opens the keyboard,
// any other touch closes it.
#include <functional>
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Login/KzLoginController.hpp"

class KzButton;
class KzTextFieldTTF;

class KzDeleteDialog : public KzLayer {
public:
    static constexpr double WIDTH = 530;
    static constexpr double HEIGHT = 300;
    static constexpr const char* CONFIRM_WORD = "delete";

    KzDeleteDialog(KzRoleRecord model, std::function<void()> cancel_callback);

    // On the scene shown at SHOW_LAYER_VIEW, growing from 0.9 to 1.1 and settling at 1.0.
    void show();
    void close();
    void set_btn_enable(bool flag);

    KzRoleRecord model_;
    std::function<void()> cancel_callback_;
    std::shared_ptr<KzNode> body_;  // everything drawn, centred on the screen; the part that scales
    std::shared_ptr<KzTextFieldTTF> name_input;
    std::shared_ptr<KzButton> ok_button_;
    std::shared_ptr<KzButton> cancel_button_;

private:
    void on_delete();
    void on_cancel();
};
