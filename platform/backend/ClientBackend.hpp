#pragma once
// Runs the director's frames for the client program: on a window (drawing, input, sound on
// SDL2, paced at the director's animation interval with the measured delta) or headless
// (no window, no sound, a fixed delta of one animation interval per frame, paced at that
// interval in real time unless unpaced). With a screenshot file the last
// frame is drawn once more offscreen, with the software renderer, and written as PNG; that
// needs no display, so it works headless too.
//
// The first frame that shows a named running scene is logged once it is shown (presented on
// the window, done headless): "[ClientBackend] scene \"<name>\" shown". It marks when a player
// first sees that screen.
#include <memory>

#include "platform/backend/ClientOptions.hpp"
#include "platform/backend/FramePacer.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {
class Director;
class Scene;
}

namespace backend {

class SceneRenderer;
class InputMapper;

class ClientBackend {
public:
    explicit ClientBackend(const ClientOptions& options);
    // With a pacer of the caller's clock (tests).
    ClientBackend(const ClientOptions& options, FramePacer pacer);
    ~ClientBackend();
    ClientBackend(const ClientBackend&) = delete;
    ClientBackend& operator=(const ClientBackend&) = delete;

    // Opens the window (or sets up headless running) and sizes the director's view.
    // false with a log line when the window cannot be made.
    bool open();
    // Frames until the director ends, the window closes or the frame count is reached;
    // then the screenshot. The process exit code: 1 when the screenshot failed, else the
    // director's exit status (0 unless a start that could not go on set another).
    int run();
    // One frame; false when the loop should stop.
    bool frame();
    // Draws the director's current screen offscreen at the view's frame size into a PNG.
    static bool screenshot(engine::Director& director, const std::string& path);

    long framesRun() const { return framesRun_; }

private:
    // After a frame is shown: logs a named scene's first frame.
    void noteShownScene();

    ClientOptions options_;
    FramePacer pacer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<InputMapper> input_;
    long framesRun_ = 0;
    bool videoInit_ = false;
    std::weak_ptr<engine::Scene> shownScene_;
};

}  // namespace backend
