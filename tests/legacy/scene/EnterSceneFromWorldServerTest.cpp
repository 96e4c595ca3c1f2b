// The client's own reader of the world entry takes what the game server program writes: a new
// role's ST_ENTER_SCENE, read by KzSceneController, fills the model to its last field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/native/protocol/Protocol.hpp"
#include "src/legacy/Model/KzPlayerModel.hpp"
#include "src/legacy/Scene/KzSceneController.hpp"
#include "tests/tools/ChildProcess.hpp"
#include "tests/tools/TestClient.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tools::Field;

TEST(EnterSceneFromWorldServer, TheClientReadsTheServersWorldEntryWhole) {
    // The process id keeps parallel runs apart, and clearing the folder first makes sure the
    // server has no role stored from an earlier run.
    const fs::path data = fs::temp_directory_path() / ("kz_enter_" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        // Port 0 lets the system choose a free port, which the test reads from the first line the
        // server prints. The block ends the server object before the data folder is removed.
        kztest::ChildProcess server(std::string(KZ_BINARY_DIR) + "/tools/gameserver/kzgameserver",
                                    {"--port", "0", "--data", data.string()});
        const auto ports = server.readLine(10s);
        ASSERT_TRUE(ports);
        int game = 0;
        std::istringstream(*ports) >> game;
        kztest::TestClient c(game);
        c.send(PT_GET_PLAYERLIST, {Field::str("reader"), Field::str(""), Field::i8(0)});
        ASSERT_TRUE(c.receive());
        c.send(PT_CREATE_PLAYER, {Field::i8(4), Field::i8(1), Field::str("齐天"), Field::str("reader")});
        std::optional<korin::Packet> enter;
        // Other packets may arrive before the world entry and are skipped. When receive() gives
        // nothing more, the loop ends with enter unset and the assertion below reports it.
        while (auto p = c.receive()) {
            if (p->getType() == ST_ENTER_SCENE) {
                enter = std::move(p);
                break;
            }
        }
        ASSERT_TRUE(enter) << "no ST_ENTER_SCENE";
        const auto model = KzSceneController::read_enter_scene(*enter);
        ASSERT_TRUE(model) << "the client dropped the server's world entry as malformed";
        EXPECT_EQ(model->player_name_, "齐天");
        EXPECT_EQ(model->player_account_, "reader");
        EXPECT_EQ(model->job_, 4);
        // No resource id was sent at creation; it comes out equal to the job, 4.
        EXPECT_EQ(model->res_id_, 4);
        EXPECT_EQ(model->scene_id_, 101);
        EXPECT_TRUE(model->is_new_create_);
    }
    fs::remove_all(data);
}

}  // namespace
