/*
 * Drives the director one frame at a time: run calls frame until it returns false, then takes the
 * screenshot if one was asked for and gives the exit code. open has to succeed before the first
 * windowed frame, because frame uses the input mapper and the renderers without checking them.
 * Window and headless running share the one director of the process and part ways inside open and
 * frame. The scene renderer is owned here and only lent to the director.
 */
#include "platform/backend/ClientBackend.hpp"

#include <SDL.h>

#include <cstdio>

#include "platform/backend/InputMapper.hpp"
#include "platform/backend/Offscreen.hpp"
#include "platform/backend/SceneRenderer.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Scene.hpp"

namespace backend {

ClientBackend::ClientBackend(const ClientOptions& options) : options_(options) {}

ClientBackend::ClientBackend(const ClientOptions& options, FramePacer pacer)
    : options_(options), pacer_(std::move(pacer)) {}

ClientBackend::~ClientBackend() {
    auto& director = engine::Director::instance();
    // The director outlives this object and holds a bare pointer, so the pointer is taken back
    // before the renderer dies. The comparison leaves alone a renderer that somebody else has
    // installed since.
    if (director.getRenderer() == renderer_.get()) director.setRenderer(nullptr);
    // Teardown runs against the order of creation: the scene renderer draws through sdlRenderer_,
    // which in turn belongs to the window.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    // Set only once SDL's video has started, so a headless run or a failed start does not shut
    // down what it never opened.
    if (videoInit_) {
        // Closes the sound device (SDL2_mixer) the window run may have opened.
        engine::AudioEngine::end();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// A failed step returns at once without tidying up: what was already made stays in the members,
// and the destructor releases it.
bool ClientBackend::open() {
    auto& director = engine::Director::instance();
    if (options_.stats) director.setDisplayStats(true);
    if (options_.headless) {
        engine::AudioEngine::instance().setForceSilent(true);
        director.getView().setFrameSize(options_.width, options_.height);
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log(std::string("[ERR] [ClientBackend] no video: ") + SDL_GetError());
        return false;
    }
    videoInit_ = true;
    window_ = SDL_CreateWindow("kzclient", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        engine::log(std::string("[ERR] [ClientBackend] no window: ") + SDL_GetError());
        return false;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Without an accelerated renderer that can draw to textures the window still works through
    // SDL's software one; open fails only when both are refused.
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        engine::log(std::string("[ERR] [ClientBackend] no renderer: ") + SDL_GetError());
        return false;
    }
    int w = 0, h = 0;
    // Asked of the window again, since the system may have given it another size than the options
    // named.
    SDL_GetWindowSize(window_, &w, &h);
    // Window coordinates: mouse positions come in these; the renderer scales to pixels.
    director.getView().setFrameSize(w, h);
    renderer_ = std::make_unique<SceneRenderer>(sdlRenderer_);
    renderer_->setReleasePixelsOnUpload(true);
    input_ = std::make_unique<InputMapper>(director);
    director.setRenderer(renderer_.get());
    return true;
}

bool ClientBackend::frame() {
    auto& director = engine::Director::instance();
    if (director.isEnded()) return false;
    if (options_.headless) {
        // The game always advances by one interval; paced, the frame also takes that long in
        // real time, so network replies arrive within the frames they would on a window.
        const double interval = director.getAnimationInterval();
        // tick is called for its wait alone. Its measured delta is dropped, so the game's time
        // depends on the number of frames and not on the machine's speed.
        if (!options_.unpaced) {
            pacer_.setInterval(interval);
            pacer_.tick();
        }
        director.mainLoop(interval);
        noteShownScene();
    } else {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_->handle(e);
        // Returns before the frame is run or counted, so nothing more is drawn after the window
        // was closed.
        if (input_->quitRequested()) return false;
        // Read anew for every frame, so a changed animation interval counts from the next tick on.
        pacer_.setInterval(director.getAnimationInterval());
        const double dt = pacer_.tick();
        if (director.isDisplayStats()) {
            char text[64];
            // A frame time of 0.02 s reads as 50.0 fps. While it is still 0 the readout shows 0.0
            // instead of dividing by it.
            std::snprintf(text, sizeof text, "%.1f fps  %.2f ms",
                          pacer_.frameTime() > 0 ? 1 / pacer_.frameTime() : 0.0, pacer_.workTime() * 1000);
            renderer_->setOverlayText(text);
        } else {
            renderer_->setOverlayText("");
        }
        // The director draws through the installed renderer at the end of its frame.
        director.mainLoop(dt);
        SDL_RenderPresent(sdlRenderer_);
        noteShownScene();
        pacer_.endWork();
        input_->syncTextInput();
    }
    ++framesRun_;
    // With a count of 3 the third call raises framesRun_ to 3 and returns false, so exactly three
    // frames run. The default of -1 fails the first test and sets no limit.
    return !(options_.frames > 0 && framesRun_ >= options_.frames) && !director.isEnded();
}

// The last scene is remembered by a weak pointer, which does not keep it alive and reads as null
// once it is gone. An unnamed scene is remembered without a log line, and a scene that comes back
// after another one is logged again.
void ClientBackend::noteShownScene() {
    const auto& scene = engine::Director::instance().getRunningScene();
    const auto shown = shownScene_.lock();
    if (!scene || scene == shown) return;
    shownScene_ = scene;
    if (!scene->getName().empty()) engine::log("[ClientBackend] scene \"" + scene->getName() + "\" shown");
}

int ClientBackend::run() {
    while (frame()) {
    }
    auto& director = engine::Director::instance();
    if (!options_.screenshot.empty()) {
        if (!screenshot(director, options_.screenshot)) return 1;
        engine::log("[ClientBackend] screenshot written to " + options_.screenshot);
    }
    return director.getExitStatus();
}

// Needs neither open nor a window, only a view whose frame size has been set, as that sizes the
// picture; fractions of a pixel are cut off.
bool ClientBackend::screenshot(engine::Director& director, const std::string& path) {
    const auto& frame = director.getView().getFrameSize();
    Offscreen out(int(frame.width), int(frame.height));
    if (!out.valid()) return false;
    // Declared after out, so it is destroyed before the SDL renderer it borrows from it.
    SceneRenderer renderer(out.renderer());
    renderer.renderDirector(director);
    return out.savePng(path);
}

}  // namespace backend
