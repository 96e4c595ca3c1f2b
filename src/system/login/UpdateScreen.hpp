#pragma once
// What the launcher's tasks need of the launch screen: the loading bar (percent, 0 to 100),
// its one-line text, and a failure notice with two choices. The launch scene's view
// implements it with widgets; tests implement it with a recorder.
#include <functional>
#include <string>

namespace korin {

class UpdateScreen {
public:
    virtual ~UpdateScreen() = default;

    // Sets the bar, stopping a movement under way.
    virtual void setProgress(double percent) = 0;
    virtual double getProgress() const = 0;
    // Moves the bar from where it is to `percent` over `seconds`.
    virtual void changeProgressTo(double percent, double seconds) = 0;
    // Stops a movement started by changeProgressTo where it is.
    virtual void stopProgress() = 0;
    virtual void setLoadingText(const std::string& text) = 0;
    // Re-fits the loading row to its content so that it stays centred (every frame).
    virtual void refitLoadingRow() {}

    // Shows what failed with a retry choice and a choice to go on with the installed
    // content; each choice hides the notice before it runs.
    virtual void showFailure(const std::string& text, std::function<void()> retry,
                             std::function<void()> goOn) = 0;
    virtual void hideFailure() = 0;
};

}  // namespace korin
