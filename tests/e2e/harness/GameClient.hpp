#pragma once
// The whole client in the test's process, started the way main() starts it (settings, the
// headless backend with its offscreen renderer for screenshots, the entry module, the
// launcher and its real hand-over to the game layer) on a fresh writable folder. The test
// steps the director frame by frame and plays the user: taps at a widget's world position
// through the engine's touch dispatch, typed text, keys.
//
//   e2e::LocalServers servers;                       // game server, PvP centre, web service
//   ASSERT_TRUE(servers.start()) << servers.error();
//   e2e::GameClient client;
//   ASSERT_TRUE(client.boot(servers.webRoot()));
//   ASSERT_TRUE(client.runUntil([&] { return client.findCaption("重试") != nullptr; },
//                               "the launcher's retry button"));
//   ASSERT_TRUE(client.tapCaption("重试"));
//   client.screenshot("launcher-failure");           // <build>/screens/launcher-failure.png
//
// Finding: nodes are searched in the running scene and then the notification node, depth
// first in drawing order, and only among visible ones (a node whose ancestors are all
// visible). Widgets of layout records carry their record's name on their engine node.
//
// Time: each frame advances the game by FRAME_DT while the harness waits up to a millisecond
// for HTTP traffic, so game time runs faster than wall time; runUntil's limit is wall time.
//
// One client per test: ctest runs every test in a process of its own, and the game layer's
// boot happens once per process.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Geometry.hpp"
#include "platform/engine/core/InputListener.hpp"
#include "platform/engine/core/TestDriver.hpp"
#include "tests/native/TempWritable.hpp"

namespace backend {
class ClientBackend;
}
namespace engine {
class Node;
}
class KzNode;
class UIControl;

namespace e2e {

// The text a label shows (a font, bitmap-font or atlas label, or a text field); nullptr for
// any other node.
const std::string* captionOf(const engine::Node& node);

class GameClient {
public:
    static constexpr double FRAME_DT = 1.0 / 60;
    static constexpr double DEFAULT_WAIT_SECONDS = 10;

    GameClient();
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // Starts the client against the web service at webRoot. `arguments` are more command-line
    // arguments as main() takes them ("--key=value" settings, backend options); the window is
    // 1136x640 unless they say otherwise.
    ::testing::AssertionResult boot(const std::string& webRoot,
                                    const std::vector<std::string>& arguments = {});

    // ---- frames ----
    void step(int frames = 1);
    // Frames for `seconds` of game time.
    void runFor(double seconds);
    // Frames until done() holds. Fails after `seconds` of wall time with a message naming
    // `what` and the last log lines.
    ::testing::AssertionResult runUntil(const std::function<bool()>& done, const std::string& what,
                                        double seconds = DEFAULT_WAIT_SECONDS);
    // Frames until a log line contains the fragment (lines logged since boot count too).
    ::testing::AssertionResult waitForLog(const std::string& fragment, double seconds = DEFAULT_WAIT_SECONDS);

    // ---- finding ----
    // The first visible node of that name, or nullptr.
    std::shared_ptr<engine::Node> find(const std::string& name) const;
    // The first visible label (font, bitmap-font, atlas label or text field) showing exactly
    // that text, or nullptr.
    std::shared_ptr<engine::Node> findCaption(const std::string& text) const;
    std::vector<std::shared_ptr<engine::Node>> findAll(
        const std::function<bool(const engine::Node&)>& match) const;
    // The visible sprites showing that sprite frame.
    std::vector<std::shared_ptr<engine::Node>> findPictures(const std::string& frame) const;
    // The frames among `frames` that show no picture or a picture under `height` points high,
    // one "frame: heights" entry each ("frame: none" when it shows none); empty when each
    // shows and every picture of it stands that high.
    std::string picturesLowerThan(const std::vector<std::string>& frames, double height) const;
    // The world (design-point) box of the node's content rectangle.
    static engine::Rect worldBox(const engine::Node& node);
    // The centre of the node's content rectangle in world (design) points.
    static engine::Vec2 worldCenter(const engine::Node& node);
    // The centre of what the node draws (its picture, or the pictures under it).
    static engine::Vec2 drawnCenter(const engine::Node& node);
    // The names and captions of every visible node, for failure messages.
    std::string describeScreen() const;

    // ---- input (the engine's dispatch, as the window backend delivers it) ----
    // Only taps a player could make (TapCheck.hpp): the point lies in the window on what the
    // target draws, uncovered, and the touch dispatch gives the began touch to the target.
    // Began, a frame, the moves (a frame each; a drag starts on the widget it steers), ended,
    // a frame. A refused tap is not made; a touch that did not reach its target is still
    // ended. Either fails the running test.
    ::testing::AssertionResult tapAt(const engine::Vec2& point, const engine::Node& target,
                                     const std::vector<engine::Vec2>& moves = {});
    // The same with the target's engine node.
    ::testing::AssertionResult tapAt(const engine::Vec2& point, const KzNode& target,
                                     const std::vector<engine::Vec2>& moves = {});
    ::testing::AssertionResult tapAt(const engine::Vec2& point, const UIControl& target,
                                     const std::vector<engine::Vec2>& moves = {});
    // Taps the node where a player would: at a visible spot of what it draws (TapCheck.hpp).
    ::testing::AssertionResult tapOn(const KzNode& target);
    // Anywhere on the screen (a tap that skips a drama or a pop-up): only the window's bounds
    // and that someone takes the touch are checked.
    ::testing::AssertionResult tapScreen(const engine::Vec2& point);
    // Taps what the named node / the label showing the text draws, at its centre or, when that
    // is covered, at a visible spot of it (TapCheck.hpp); fails when there is none or the tap
    // is refused.
    ::testing::AssertionResult tap(const std::string& name);
    ::testing::AssertionResult tapCaption(const std::string& text);
    // Taps the named text input (it takes the keyboard), then types the text a character at
    // a time, a frame after each; fails when the tap attached no text input.
    ::testing::AssertionResult typeInto(const std::string& name, const std::string& text);
    // Types into whatever text input holds the keyboard.
    void type(const std::string& text);
    void pressKey(engine::KeyCode key);

    // ---- output ----
    // Draws the current screen offscreen into <build>/screens/<name>.png, then checks the
    // labels on it are laid out cleanly (LabelLayout.hpp).
    ::testing::AssertionResult screenshot(const std::string& name);
    static std::string screenshotPath(const std::string& name);
    // Every line the client logged since this object was made.
    const std::vector<std::string>& logLines() const { return log_.lines(); }
    bool logged(const std::string& fragment) const { return log_.contains(fragment); }
    const kztest::TempWritable& writable() const { return writable_; }
    // A test that takes a file away on purpose names it: its missing-asset lines are expected.
    // Any other missing-asset line of the log (a picture, frame, font, sound, data or layout
    // file not found, a placeholder standing in) fails the test when the client ends.
    void expectMissing(const std::string& file) { expectedMissing_.push_back(file); }
    // The log's missing-asset lines that name no expected file.
    std::vector<std::string> missingAssetLines() const;
    engine::TestDriver& driver() { return driver_; }

private:
    ::testing::AssertionResult tapNode(const std::shared_ptr<engine::Node>& node, const std::string& what);
    ::testing::AssertionResult touch(const engine::Vec2& point, const engine::Node& target,
                                     const std::vector<engine::Vec2>& moves);
    std::string lastLogLines(std::size_t count) const;

    // Writes the client's log to <build>/e2e-logs/<suite>.<test>.log.
    void saveLog() const;
    engine::LogCapture log_;
    kztest::TempWritable writable_;
    engine::TestDriver driver_{false};
    std::unique_ptr<backend::ClientBackend> backend_;
    bool booted_ = false;
    std::vector<std::string> expectedMissing_;
};

}  // namespace e2e
