/*
 * Turns SDL events, one per handle() call, into calls on the director's dispatcher, view and text
 * input. Only two flags last between events: the quit wish and whether an accepted mouse press is
 * still held. Keys take one of two routes, depending on whether a text field has the keyboard:
 * game keys go to the dispatcher, or editing keys to the text input. syncTextInput() is separate
 * and brings SDL's text input in line with that same state.
 */
#include "platform/backend/InputMapper.hpp"

#include "platform/engine/core/Director.hpp"

namespace backend {

using engine::TouchPhase;

void InputMapper::handle(const SDL_Event& e) {
    auto& dispatcher = director_.getEventDispatcher();
    auto& view = director_.getView();
    switch (e.type) {
        case SDL_QUIT:
            // Only noted here; the caller finds out through quitRequested().
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // A width or height of 0 is ignored and the last usable frame size stays.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 && e.window.data2 > 0)
                view.setFrameSize(e.window.data1, e.window.data2);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                break;
            mouseDown_ = true;
            dispatcher.dispatchTouch(TouchPhase::Began, 0, view.frameToDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            dispatcher.dispatchTouch(TouchPhase::Moved, 0, view.frameToDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after an accepted press, so Began and Ended alternate for
            // touch 0.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            dispatcher.dispatchTouch(TouchPhase::Ended, 0, view.frameToDesign(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const auto& frame = view.getFrameSize();
            // At x = 0.25 in a frame 800 wide, the finger is at 200 before the mapping to design
            // points.
            const auto where = view.frameToDesign(e.tfinger.x * frame.width, e.tfinger.y * frame.height);
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            dispatcher.dispatchTouch(phase, int(e.tfinger.fingerId), where);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            // Back and F3 are handled before the text field check, so they work while someone is
            // typing.
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                if (!e.key.repeat) dispatcher.dispatchKey(engine::KeyCode::Back, down);
                break;
            }
            if (key == SDLK_F3) {
                // The player's switch for the frame-time readout.
                if (down && !e.key.repeat) director_.setDisplayStats(!director_.isDisplayStats());
                break;
            }
            auto& text = director_.getTextInput();
            // With a field open, letters are not sent as keys; their characters arrive through
            // SDL_TEXTINPUT instead.
            if (!text.isKeyboardOpen()) {
                // Letters and arrows are keyboard keys (the battle gamepad's); held keys repeat
                // in SDL, which would read as fresh presses.
                engine::KeyCode code = engine::KeyCode::Other;
                // SDL's letter keycodes are the ASCII codes of the lower-case letters, so the
                // range test and the cast hold, with Shift down too.
                if (key >= SDLK_a && key <= SDLK_z) code = engine::letterKey(static_cast<char>(key));
                if (key == SDLK_LEFT) code = engine::KeyCode::ArrowLeft;
                if (key == SDLK_RIGHT) code = engine::KeyCode::ArrowRight;
                if (key == SDLK_UP) code = engine::KeyCode::ArrowUp;
                if (key == SDLK_DOWN) code = engine::KeyCode::ArrowDown;
                if (code != engine::KeyCode::Other && !e.key.repeat) dispatcher.dispatchKey(code, down);
                break;
            }
            // From here a field is open. Repeats are let through on purpose of editing: a held
            // Backspace goes on deleting. SDL sends no text event for Backspace or Return, hence
            // the handling by key.
            if (!down) break;
            if (key == SDLK_BACKSPACE) text.deleteBackward();
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) text.insertText("\n");
            break;
        }
        case SDL_TEXTINPUT:
            director_.getTextInput().insertText(e.text.text);
            break;
        default:
            break;
    }
}

void InputMapper::syncTextInput() {
    // Compares the wanted state with SDL's actual one, so repeated calls do nothing until the two
    // differ.
    const bool want = director_.getTextInput().isKeyboardOpen();
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
}

}  // namespace backend
