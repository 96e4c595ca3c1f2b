// The role screen and the patch list it needs, against a web service that refuses the list:
// the first fetch asks again while the screen is up and makes no request once it has gone.
#include <gtest/gtest.h>

#include "src/legacy/Login/KzSceneRole.hpp"
#include "src/legacy/Login/KzSelectRoleLayer.hpp"
#include "src/legacy/Misc/KzButton.hpp"
#include "tests/legacy/login/LoginSceneFixture.hpp"
#include "tests/native/TestHttpServer.hpp"

namespace login_test {
namespace {

constexpr size_t ENTER = 3;  // in the buttons' order: back, create, delete, enter, next, previous

class SelectRolePatchListTest : public LoginSceneFixture {
protected:
    void SetUp() override {
        LoginSceneFixture::SetUp();
        korin::Settings::instance().set("web_root", refusing_.root());
        Configure::load();
    }
    int asked() { return refusing_.hits("/resource_patch.php"); }

    kztest::TestHttpServer refusing_;  // no list: every request is refused
};

TEST_F(SelectRolePatchListTest, TheListIsAskedForAgainOnlyWhileTheRoleScreenIsUp) {
    std::weak_ptr<KzSelectRoleLayer> screen;
    {
        kz_login_controller()->role_array_ = {{1, "acc1", "角色1", 11, 1}};
        kz_scene_mng()->replay_scene(SCENE_CREATE_ROLE);
        auto role = std::dynamic_pointer_cast<KzSceneRole>(scene());
        ASSERT_TRUE(role);
        ASSERT_TRUE(until([&] { return role->select_layer_ != nullptr; }));
        screen = role->select_layer_;
        ASSERT_TRUE(until([&] { return asked() >= 3; })) << "asked again while the screen is up";
        EXPECT_FALSE(role->select_layer_->button_array_[ENTER]->get_enable()) << "enter waits for the list";
    }
    kz_scene_mng()->replay_scene(SCENE_LOGIN);
    ASSERT_TRUE(until([&] { return screen.expired(); }));
    ASSERT_TRUE(until([] { return !korin::HttpBridge::instance().isBusy(); }));
    const int before = asked();
    constexpr double RETRIES = 4;
    for (double t = 0; t < RETRIES * KzDownResourceController::FIRST_RETRY_DELAY; t += 1.0 / 60) {
        driver.step(1.0 / 60);
        korin::HttpClient::instance().wait(1);
    }
    EXPECT_EQ(asked(), before) << "requests made after the role screen went";
}

}  // namespace
}  // namespace login_test
