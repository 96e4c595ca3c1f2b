#pragma once
// The launch screen's view class "UpdateUI" (a layer made from the layout record "update"):
// the loading bar `progress`, the row `loadingLayer` with its text `loadingTxt`, and the
// failure row `failLayer` with its two buttons. It is the screen the launcher drives.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/core/Action.hpp"
#include "src/korin/display/UILayer.hpp"
#include "src/system/login/UpdateScreen.hpp"

namespace korin::display {
class UIProgress;
class UITextField;
}  // namespace korin::display

namespace korin {

class UpdateUI : public display::UILayer, public UpdateScreen {
public:
    // Files the class "UpdateUI" (once).
    static void registerClass();

    void setProgress(double percent) override;
    double getProgress() const override;
    void changeProgressTo(double percent, double seconds) override;
    void stopProgress() override;
    void setLoadingText(const std::string& text) override;
    void refitLoadingRow() override;
    void showFailure(const std::string& text, std::function<void()> retry,
                     std::function<void()> goOn) override;
    void hideFailure() override;

    std::string loadingText();
    bool failureShown();

private:
    std::shared_ptr<display::UIProgress> bar() const;
    void listenOnce();

    std::shared_ptr<engine::Action> barMove_;
    std::function<void()> retry_, goOn_;
    bool listening_ = false;
};

}  // namespace korin
