#pragma once
// The role list of the role scene: the account's roles three to a page as walking figures
// with name and level. Every page shown selects its first role and sends that role's login
// at once, so a player with roles goes on into the world without a choice. The six buttons
// (back to login, create, delete, enter, next page, previous page) are enabled and disabled
// together: only once the resource-patch controller lets the game go on, and again after a
// finished download, a confirmed deletion or a cancelled delete dialog.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Login/KzLoginController.hpp"

class KzButton;
class KzLabelTTF;
class KzProcessTimer;
class KzSelectPlayer;
class KzSprite;
class KzTimer;

class KzSelectRoleLayer : public KzLayer {
public:
    static constexpr int PAGE_SIZE = 3;
    static constexpr double PATCH_RECHECK = 0.5;  // seconds

    explicit KzSelectRoleLayer(std::vector<KzRoleRecord> role_array);
    ~KzSelectRoleLayer() override;

    // The next page (true) or the previous one (false).
    void set_select_role(bool forward);
    // Slot 1 to 3 of the page shown.
    void set_select_bg(int slot);
    void set_button_array_enable(bool flag);
    void create_down_process();
    void down_progress(const std::string& file, int percent);
    void down_complete();
    // The server confirmed the deletion; the controller has already dropped the role.
    void delete_player_role(int player_id, const std::string& account);
    void destroy_role();

    // The buttons' actions.
    void on_back();
    void on_create();
    void on_delete();
    void on_enter();

    std::vector<KzRoleRecord> role_array_;
    int role_num_ = 0;
    int max_level_ = 0;
    // 1-based list index of the last role on the page shown (0 before the first page) and of
    // the page's first role.
    int current_role_index_ = 0;
    int current_first_index_ = 0;
    std::optional<KzRoleRecord> select_model_;
    // back, create, delete, enter, next page, previous page
    std::array<std::shared_ptr<KzButton>, 6> button_array_;
    std::array<std::shared_ptr<KzSelectPlayer>, PAGE_SIZE> player_array_;
    std::array<std::shared_ptr<KzLayer>, PAGE_SIZE> role_info_array_;
    std::array<std::optional<KzRoleRecord>, PAGE_SIZE> current_model_array_;
    std::array<LegacyPoint, PAGE_SIZE> role_position_array_;
    std::shared_ptr<KzLayer> current_role_layer_;
    std::shared_ptr<KzSprite> role_select_layer_;
    std::shared_ptr<KzLabelTTF> erro_info_;
    std::shared_ptr<KzTimer> check_sourceinfo_timer_;
    std::shared_ptr<KzProcessTimer> downprogress_;
    std::shared_ptr<KzLabelTTF> downprottf_;

private:
    void check_sourceinfo();
    void clear_page();
};
