/*
 * Runs the client inside the test process, advances it frame by frame and reports what goes wrong
 * as gtest results with the log or screen text attached. Boot comes first; after it, a test
 * alternates between stepping, searching the visible nodes and sending input. Searches go through
 * findAll and collect, and taps through touch, which asks playerCanTap, drives the touch with a
 * frame after each event, and has a TouchWitness say whether it arrived. The captured log feeds
 * waitForLog, the failure messages and the missing-asset check made at destruction.
 */
#include "tests/e2e/harness/GameClient.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/ClientBackend.hpp"
#include "platform/backend/ClientOptions.hpp"
#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/label/AtlasLabel.hpp"
#include "platform/engine/label/BitmapFontLabel.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/label/TextField.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "platform/native/HttpClient.hpp"
#include "platform/native/Runtime.hpp"
#include "platform/native/Settings.hpp"
#include "src/ClientStart.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/legacy/Battle/KzBattleUtil.hpp"
#include "src/legacy/Layout/UIControl.hpp"
#include "src/legacy/Misc/KzNode.hpp"
#include "tests/e2e/harness/LabelLayout.hpp"
#include "tests/e2e/harness/TapCheck.hpp"

namespace e2e {

namespace fs = std::filesystem;

// An empty label gives a pointer to an empty string, so callers must tell "no label" (nullptr)
// from "label without text". The pointer refers to the label's own string, so use it before the
// label changes or goes away.
const std::string* captionOf(const engine::Node& node) {
    if (auto* l = dynamic_cast<const engine::FontLabel*>(&node)) return &l->getString();
    if (auto* l = dynamic_cast<const engine::BitmapFontLabel*>(&node)) return &l->getString();
    if (auto* l = dynamic_cast<const engine::AtlasLabel*>(&node)) return &l->getString();
    if (auto* l = dynamic_cast<const engine::TextField*>(&node)) return &l->getString();
    return nullptr;
}

namespace {

// A label's own children (its glyphs) are not searched: the label stands for its text.
void collect(const std::shared_ptr<engine::Node>& node, const std::function<bool(const engine::Node&)>& match,
             std::vector<std::shared_ptr<engine::Node>>& out) {
    // Returning at a hidden node drops its whole subtree, which is how a result is known to have
    // only visible ancestors. The null test lets findAll pass a scene or notification node that
    // does not exist.
    if (!node || !node->isVisible()) return;
    // A parent is tested before its children, and a match does not stop the walk, so an outer
    // match precedes the matches nested in it.
    if (match(*node)) out.push_back(node);
    if (captionOf(*node)) return;
    for (const auto& child : node->getChildren()) collect(child, match, out);
}

// Splits UTF-8 text into characters, as a keyboard delivers them one key at a time.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the character's length: 重 begins with 0xE9, which is below 0xF0, so
        // it takes 3 bytes, and "重A" splits into a 3-byte and a 1-byte string. The text must be
        // valid UTF-8, as continuation bytes are not checked.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // substr stops at the end of the text, so a character cut short there yields the bytes
        // that are left and the loop still ends.
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// The seed of the battles' random table in every test.
constexpr int64_t BATTLE_SEED = 1;

}  // namespace

GameClient::GameClient() = default;

GameClient::~GameClient() {
    // booted_ is set before entry::start runs, so a client whose backend did not open is torn down
    // too, while one refused for bad arguments has nothing to undo.
    if (!booted_) return;
    // The log is saved and checked before the shutdown below, so lines logged by the teardown are
    // in neither the file nor the check.
    saveLog();
    const auto missing = missingAssetLines();
    if (!missing.empty()) {
        std::string text;
        for (const auto& line : missing) text += "  " + line + "\n";
        // ADD_FAILURE records the failure and carries on, so the teardown still runs.
        ADD_FAILURE() << "the client's log holds missing-asset lines:\n" << text;
    }
    entry::stop();  // the program's own end: the game layer, then the engine's scenes
    // The backend goes only after entry::stop, because entry::start was given a reference to it.
    backend_.reset();
    korin::Runtime::instance().setLaunchHandler(nullptr);
    korin::Korin::destroy();
    // The settings and the director are singletons that outlive this object, so their state is
    // reset here and not left to a destructor.
    korin::Settings::instance().resetToDefaults();
    engine::Director::instance().reset();
}

::testing::AssertionResult GameClient::boot(const std::string& webRoot,
                                            const std::vector<std::string>& arguments) {
    if (booted_) return ::testing::AssertionFailure() << "the client was booted already";
    std::vector<std::string> all{"kzclient", "--headless", "--web_root=" + webRoot};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // These pointers point into the strings of `all`, which must stay unchanged until takeSettings
    // has read them.
    std::vector<const char*> argv;
    for (const auto& a : all) argv.push_back(a.c_str());
    // takeSettings sees the arguments first; the backend's parser gets only what it returns.
    const auto rest = entry::takeSettings(static_cast<int>(argv.size()), argv.data());
    std::string error;
    auto options = backend::ClientOptions::parse(rest, &error);
    if (!options) return ::testing::AssertionFailure() << "bad client arguments: " << error;
    // Set after parsing, so no argument passed by a test can turn headless mode off.
    options->headless = true;
    backend_ = std::make_unique<backend::ClientBackend>(*options);
    // From here on a second boot is refused and the destructor does its full teardown, even if the
    // start below fails.
    booted_ = true;
    if (!entry::start(*backend_))
        return ::testing::AssertionFailure() << "the backend did not open; log:\n" << lastLogLines(10);
    // The client fills the battles' random table from the clock's second at load, so a stage
    // fought by a test would be another fight every second (won one run, lost the next). A fixed
    // seed makes every run fight the same fight; lockstep battles still refill from the server's.
    KzBattleUtil::reset_random(BATTLE_SEED);
    return ::testing::AssertionSuccess();
}

void GameClient::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        driver_.step(FRAME_DT);
        // Lets loopback replies arrive without spinning; returns early on HTTP activity.
        korin::HttpClient::instance().wait(1);
    }
}

void GameClient::runFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses none:
    // 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005 s gives none.
    step(static_cast<int>(seconds / FRAME_DT + 0.5));
}

::testing::AssertionResult GameClient::runUntil(const std::function<bool()>& done, const std::string& what,
                                                double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration<double>(seconds);
    long frames = 0;
    // The condition is tested before the first frame, so one that already holds costs no frame. It
    // is also tested before the deadline, so one that comes true in the last frame still passes.
    while (!done()) {
        // An ended director fails the wait at once instead of using up the time limit.
        if (engine::Director::instance().isEnded())
            return ::testing::AssertionFailure()
                   << "the director ended while waiting for " << what << "; last log lines:\n"
                   << lastLogLines(15);
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure()
                   << "waited " << seconds << " s of wall time (" << frames << " frames) for " << what
                   << "\nscreen: " << describeScreen() << "\nlast log lines:\n"
                   << lastLogLines(15);
        step();
        ++frames;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameClient::waitForLog(const std::string& fragment, double seconds) {
    // Earlier lines stay in the log, so a repeat of a line already logged cannot be waited for
    // this way: the first one matches immediately.
    return runUntil([&] { return log_.contains(fragment); }, "a log line containing \"" + fragment + "\"",
                    seconds);
}

std::vector<std::shared_ptr<engine::Node>> GameClient::findAll(
    const std::function<bool(const engine::Node&)>& match) const {
    std::vector<std::shared_ptr<engine::Node>> out;
    auto& director = engine::Director::instance();
    // The scene is searched first, so find and findCaption, which take the front match, prefer a
    // scene node to a notification node with the same name or text.
    collect(director.getRunningScene(), match, out);
    collect(director.getNotificationNode(), match, out);
    return out;
}

std::vector<std::shared_ptr<engine::Node>> GameClient::findPictures(const std::string& frame) const {
    const auto wanted = engine::SpriteFrameCache::instance().getSpriteFrameByName(frame);
    if (!wanted) return {};
    return findAll([&](const engine::Node& n) {
        // The kind is tested first because the static_cast below is valid only for a sprite.
        return n.kind() == engine::NodeKind::Sprite &&
               static_cast<const engine::Sprite&>(n).getSpriteFrame() == wanted;
    });
}

std::string GameClient::picturesLowerThan(const std::vector<std::string>& frames, double height) const {
    std::string out;
    for (const auto& frame : frames) {
        const auto pictures = findPictures(frame);
        std::string heights;
        // A frame with no picture on screen counts as low from the start. With height 40, a frame
        // "a" drawn 52 and 36 high and a frame "b" not shown give "a: 52 36; b: none".
        bool low = pictures.empty();
        for (const auto& picture : pictures) {
            const double h = worldBox(*picture).size.height;
            // The unrounded height is compared but a rounded one is printed, so a picture 39.6
            // high is listed as 40 against a limit of 40.
            low = low || h < height;
            heights += " " + std::to_string(static_cast<int>(std::lround(h)));
        }
        if (low) out += (out.empty() ? "" : "; ") + frame + ":" + (pictures.empty() ? " none" : heights);
    }
    return out;
}

engine::Rect GameClient::worldBox(const engine::Node& node) {
    const auto& size = node.getContentSize();
    const engine::Vec2 a = node.convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 b = node.convertToWorldSpace(engine::Vec2(size.width, size.height));
    // The minimum and the absolute difference keep the size positive for a mirrored node: corners
    // at x 300 and 200 give x 200 and width 100.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

std::shared_ptr<engine::Node> GameClient::find(const std::string& name) const {
    auto all = findAll([&](const engine::Node& n) { return n.getName() == name; });
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<engine::Node> GameClient::findCaption(const std::string& text) const {
    auto all = findAll([&](const engine::Node& n) {
        const std::string* caption = captionOf(n);
        // The null test must come first, since most kinds of node have no caption to compare.
        return caption && *caption == text;
    });
    return all.empty() ? nullptr : all.front();
}

engine::Vec2 GameClient::worldCenter(const engine::Node& node) {
    const auto& size = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

std::string GameClient::describeScreen() const {
    std::ostringstream out;
    bool first = true;
    // findAll serves only as a walk here: the predicate writes each entry as it is visited and
    // returns false, so the returned list stays empty and is ignored. A node named "retry" that
    // shows "重试" is written as retry "重试".
    findAll([&](const engine::Node& n) {
        const std::string* caption = captionOf(n);
        if (n.getName().empty() && (!caption || caption->empty())) return false;
        out << (first ? "" : ", ");
        first = false;
        if (!n.getName().empty()) out << n.getName();
        if (caption && !caption->empty()) out << (n.getName().empty() ? "" : " ") << '"' << *caption << '"';
        return false;
    });
    return first ? "(no named node, no caption)" : out.str();
}

engine::Vec2 GameClient::drawnCenter(const engine::Node& node) {
    return drawnCentre(node);
}

::testing::AssertionResult GameClient::touch(const engine::Vec2& point, const engine::Node& target,
                                             const std::vector<engine::Vec2>& moves) {
    bool overlay = false;
    auto can = playerCanTap(point, target, &overlay);
    // A refusal is final unless the overlay flag was set; in that case the touch is made and the
    // dispatch decides whether it gets through.
    if (!can && !overlay) return can;
    // Keeps the target alive while the tap's frames may close it.
    const auto keep = const_cast<engine::Node&>(target).shared_from_this();
    constexpr int kPointer = 0;
    // The witness exists before the touch begins and is asked before the next frame, because that
    // frame may close the target.
    const TouchWitness witness;
    driver_.touchBegan(point.x, point.y, kPointer);
    auto reached = witness.reached(kPointer, target);
    step();
    // The touch ends where the last move left it, or at the start point without moves. A start at
    // (100, 50) with moves to (160, 50) and (220, 50) ends at (220, 50) after four frames.
    engine::Vec2 last = point;
    for (const auto& m : moves) {
        driver_.touchMoved(m.x, m.y, kPointer);
        step();
        last = m;
    }
    // The end is sent even when the target was not reached, so pointer 0 is not still down when
    // the next tap uses it.
    driver_.touchEnded(last.x, last.y, kPointer);
    step();
    // Under a listening overlay the tap counts only when the overlay let it through.
    if (!can && !reached)
        return ::testing::AssertionFailure()
               << can.message() << ", and the touch did not pass it: " << reached.message();
    return reached;
}

::testing::AssertionResult GameClient::tapAt(const engine::Vec2& point, const engine::Node& target,
                                             const std::vector<engine::Vec2>& moves) {
    auto made = touch(point, target, moves);
    // touch only returns its result; recording the failure here fails the test even if the caller
    // ignores the return value.
    if (!made) ADD_FAILURE() << "tapAt: " << made.message();
    return made;
}

::testing::AssertionResult GameClient::tapAt(const engine::Vec2& point, const KzNode& target,
                                             const std::vector<engine::Vec2>& moves) {
    return tapAt(point, *target.core(), moves);
}

::testing::AssertionResult GameClient::tapAt(const engine::Vec2& point, const UIControl& target,
                                             const std::vector<engine::Vec2>& moves) {
    return tapAt(point, *target.core_, moves);
}

::testing::AssertionResult GameClient::tapOn(const KzNode& target) {
    return tapAt(visibleSpot(*target.core()), *target.core());
}

::testing::AssertionResult GameClient::tapScreen(const engine::Vec2& point) {
    // Call this only while a scene is running, since the scene is dereferenced as the target.
    return tapAt(point, *engine::Director::instance().getRunningScene());
}

::testing::AssertionResult GameClient::tapNode(const std::shared_ptr<engine::Node>& node,
                                               const std::string& what) {
    // The null check sits here so that tap and tapCaption can hand over a search result as it is.
    if (!node)
        return ::testing::AssertionFailure() << "no visible " << what << "; screen: " << describeScreen();
    // This calls touch and not tapAt, so a refused tap is reported only in the returned result,
    // which the test has to assert.
    if (auto made = touch(visibleSpot(*node), *node, {}); !made)
        return ::testing::AssertionFailure() << "tapping the " << what << ": " << made.message();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameClient::tap(const std::string& name) {
    return tapNode(find(name), "node named '" + name + "'");
}

::testing::AssertionResult GameClient::tapCaption(const std::string& text) {
    return tapNode(findCaption(text), "label showing \"" + text + "\"");
}

::testing::AssertionResult GameClient::typeInto(const std::string& name, const std::string& text) {
    if (auto tapped = tap(name); !tapped) return tapped;
    // A tap can reach its node without giving any text input the keyboard, so this is checked
    // before characters are sent.
    if (!engine::Director::instance().getTextInput().current())
        return ::testing::AssertionFailure() << "tapping '" << name << "' gave no text input the keyboard";
    type(text);
    return ::testing::AssertionSuccess();
}

void GameClient::type(const std::string& text) {
    for (const auto& c : characters(text)) {
        driver_.typeText(c);
        step();
    }
}

void GameClient::pressKey(engine::KeyCode key) {
    driver_.keyPressed(key);
    // The frame between press and release lets the game see the key held down.
    step();
    driver_.keyReleased(key);
    step();
}

void GameClient::saveLog() const {
    // gtest returns null here when no test is running, and the log is then named "client". Two
    // clients in one test write the same file, and the later one replaces it.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "client";
    const fs::path dir = fs::path(KZ_BINARY_DIR) / "e2e-logs";
    std::error_code ec;
    // The error_code form does not throw, which matters because the destructor calls this. If the
    // folder cannot be made, the stream does not open and the writes do nothing.
    fs::create_directories(dir, ec);
    std::ofstream out(dir / (name + ".log"));
    for (const auto& line : log_.lines()) out << line << '\n';
}

std::string GameClient::screenshotPath(const std::string& name) {
    return (fs::path(KZ_BINARY_DIR) / "screens" / (name + ".png")).string();
}

::testing::AssertionResult GameClient::screenshot(const std::string& name) {
    const std::string path = screenshotPath(name);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (!backend::ClientBackend::screenshot(engine::Director::instance(), path))
        return ::testing::AssertionFailure() << "the screenshot " << path << " was not written";
    // The check reads the live nodes, not the image, and runs after the picture is written, so a
    // layout failure still leaves a PNG to look at.
    return checkLabelLayout(name);
}

std::vector<std::string> GameClient::missingAssetLines() const {
    // The lines the engine and the game layer log for a file or frame that is not there.
    static const char* const kinds[] = {
        "picture not found",
        "no sprite frame",
        "a placeholder stands in",
        "sound not found",
        "[ERR] [BitmapFontLabel]",
        "has no glyph for",
        "cannot load the batch texture",
        "[FileUtils] file not found",
        "data file not found",
        "[FontCache] cannot open",
        "cannot load the character map",
        "layout data is not found",
    };
    std::vector<std::string> out;
    for (const auto& line : log_.lines()) {
        const bool missing = std::any_of(std::begin(kinds), std::end(kinds),
                                         [&](const char* k) { return line.find(k) != std::string::npos; });
        // A line is expected if it contains any name given to expectMissing, at any position, so a
        // short name excuses more lines than a full one and an empty name excuses them all.
        const bool expected =
            std::any_of(expectedMissing_.begin(), expectedMissing_.end(),
                        [&](const std::string& f) { return line.find(f) != std::string::npos; });
        if (missing && !expected) out.push_back(line);
    }
    return out;
}

std::string GameClient::lastLogLines(std::size_t count) const {
    const auto& lines = log_.lines();
    std::string out;
    // The comparison guards the unsigned subtraction, which would wrap for a short log: 40 lines
    // with count 15 start at 25, and 8 lines start at 0.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += "  " + lines[i] + "\n";
    return out;
}

}  // namespace e2e
