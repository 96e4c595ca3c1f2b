#pragma once
// The director: the running scene, the notification node, the view, and the frame.
//
// One frame (mainLoop(dt)):
//   1. engine::FramePollers::instance().runAll()   input, socket and HTTP events;
//   2. unless paused: the scheduler ticks by dt     actions first, then node updates
//                                                   by priority, then timers;
//   3. unless paused: the custom event EVENT_AFTER_UPDATE;
//   4. a scene given to replaceScene becomes the running scene;
//   5. drawing: the renderer (when the window backend installed one) gets the
//      running scene, then the notification node. Headless: nothing is drawn.
//
// Target platform code: this desktop build reports TARGET_PLATFORM_LINUX (4, of the
// "other systems" range); TARGET_PLATFORM_WINDOWS (0) is the Windows target. Tests set
// another code to run what the other targets do; reset() restores the build's.
#include <memory>
#include <string>

#include "platform/engine/core/InputDispatcher.hpp"
#include "platform/engine/core/TextInput.hpp"
#include "platform/engine/core/View.hpp"

namespace engine {

class ActionManager;
class Node;
class Renderer;
class Scene;
class Scheduler;

enum class Projection { _2D, _3D, CUSTOM, DEFAULT };

class Director {
public:
    static constexpr int TARGET_PLATFORM_WINDOWS = 0;
    static constexpr int TARGET_PLATFORM_LINUX = 4;
    static constexpr const char* EVENT_AFTER_UPDATE = "director_after_update";
    static constexpr const char* EVENT_PAUSE = "director_pause";
    static constexpr const char* EVENT_RESUME = "director_resume";
    // The frame size of a fresh director (headless default).
    static constexpr double DEFAULT_FRAME_WIDTH = 1136;
    static constexpr double DEFAULT_FRAME_HEIGHT = 640;

    static Director& instance();

    // A clean director for tests: no scene, no notification node, fresh scheduler
    // and action manager, no listeners, default view, not paused, not ended. The
    // installed renderer (if any) stays.
    void reset();

    // ---- scenes ----
    // The first scene (runs at once). With a scene running it acts as replaceScene.
    void runWithScene(std::shared_ptr<Scene> scene);
    // The scene takes over at step 4 of the current (or next) frame; the old one
    // leaves (onExit, clean-up) then.
    void replaceScene(std::shared_ptr<Scene> scene);
    const std::shared_ptr<Scene>& getRunningScene() const { return runningScene_; }
    // Drawn above every scene, survives scene changes; it runs (onEnter) at once.
    void setNotificationNode(std::shared_ptr<Node> node);
    const std::shared_ptr<Node>& getNotificationNode() const { return notificationNode_; }

    // ---- program ----
    // Ends the program: the running scene exits; the frame loop stops.
    void end();
    bool isEnded() const { return ended_; }
    // The status the program exits with once its frame loop ends (0 unless something that
    // could not go on set another).
    void setExitStatus(int status) { exitStatus_ = status; }
    int getExitStatus() const { return exitStatus_; }
    int getTargetPlatform() const { return targetPlatform_; }
    void setTargetPlatform(int code) { targetPlatform_ = code; }
    // Under _3D the renderer draws nodes turned about their vertical axis (Node::setRotationY)
    // in perspective; under the others it draws them flat.
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }
    // Whether drawing tests depth (on in a fresh director).
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    // Seconds per frame the backend aims for.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // ---- pause ----
    // The application went to the background / came back: EVENT_PAUSE / EVENT_RESUME
    // are dispatched; while paused the scheduler does not run.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- services ----
    View& getView() { return view_; }
    Size getWinSize() const { return view_.getDesignResolutionSize(); }
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    const std::shared_ptr<Scheduler>& getScheduler() const { return scheduler_; }
    const std::shared_ptr<ActionManager>& getActionManager() const { return actionManager_; }
    InputDispatcher& getEventDispatcher() { return dispatcher_; }
    TextInputDispatcher& getTextInput() { return textInput_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // ---- frame ----
    void mainLoop(double dt);
    double getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Sum of the deltas of every frame so far (seconds).
    double getTotalTime() const { return totalTime_; }

private:
    Director();
    ~Director() = delete;
    void setNextScene();
    void drawScene();

    std::shared_ptr<Scene> runningScene_;
    std::shared_ptr<Scene> nextScene_;
    std::shared_ptr<Node> notificationNode_;
    std::shared_ptr<Scheduler> scheduler_;
    std::shared_ptr<ActionManager> actionManager_;
    InputDispatcher dispatcher_;
    TextInputDispatcher textInput_;
    View view_;
    Renderer* renderer_ = nullptr;
    Projection projection_ = Projection::DEFAULT;
    bool depthTest_ = true;
    bool displayStats_ = false;
    bool paused_ = false;
    int targetPlatform_ = TARGET_PLATFORM_LINUX;
    bool ended_ = false;
    int exitStatus_ = 0;
    double animationInterval_ = 1.0 / 60;
    double deltaTime_ = 0;
    double totalTime_ = 0;
    uint64_t totalFrames_ = 0;
};

}  // namespace engine
