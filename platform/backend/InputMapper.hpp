#pragma once
// Window input to the engine: the mouse's left button is touch 0 (began on press, moved
// while held, ended on release), touch-screen fingers are touches with their finger ids,
// Escape is the back key, F3 switches the frame-time readout on and off, typed text goes to the focused text
// field (SDL text input runs while one is attached), Backspace deletes in it and Return types "\n". Window
// positions are mapped to design points with the director's view; a resized window re-fits the view.
#include <SDL.h>

namespace engine {
class Director;
}

namespace backend {

class InputMapper {
public:
    explicit InputMapper(engine::Director& director) : director_(director) {}

    void handle(const SDL_Event& event);
    // Starts or stops SDL text input to follow whether a text field has the keyboard.
    void syncTextInput();
    bool quitRequested() const { return quit_; }
    bool mouseDown() const { return mouseDown_; }

private:
    engine::Director& director_;
    bool mouseDown_ = false;
    bool quit_ = false;
};

}  // namespace backend
