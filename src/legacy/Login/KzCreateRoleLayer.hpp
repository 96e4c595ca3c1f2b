#pragma once
// Role creation: the player picks one of four classes (its picture, weapon and strengths
// show), takes the proposed random name, rolls another or types one, and creates. The name
// must pass the word filter and hold at most 15 bytes of UTF-8 (five Chinese characters);
// an empty name is sent as it is. The login controller sends the request and re-enables the
// create button when the server refuses the name.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzButton;
class KzCursorTextField;
class KzSprite;

// One class of the creation screen; also the creation record (job, sex, name_).
struct KzRoleConfig {
    int job = 0;  // 0: a class that is not open yet
    int sex = 0;
    const char* des_pic = "";
    const char* header_pic = "";
    const char* name_pic = "";
    const char* weapon = "";
    const char* feature = "";
    const char* introduce = "";
};

// The four classes in screen order.
const std::array<KzRoleConfig, 4>& role_config();

class KzCreateRoleLayer : public KzLayer {
public:
    static constexpr size_t NAME_MAX_BYTES = 15;

    KzCreateRoleLayer();

    // Row index 0..3 of role_config.
    void set_create_role(size_t row);
    void create_select_effect();
    void set_btn_enable(bool flag);
    void destroy_role() {}
    // A fresh random name for the chosen class.
    void gen_random_name();
    // The create button's action.
    void on_create();

    std::optional<size_t> create_model_;
    std::string name_;  // the name written into the chosen row when the player creates
    std::shared_ptr<KzButton> create_btn_;
    std::shared_ptr<KzCursorTextField> name_input_;
    std::shared_ptr<KzButton> change_button_;
    std::shared_ptr<KzSprite> select_effect_;
    std::shared_ptr<KzLayer> current_role_layer_;
    std::array<std::shared_ptr<KzButton>, 4> button_;
};
