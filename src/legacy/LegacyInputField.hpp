#pragma once
// The old interface's one-line text input over the engine's text field. Placed by its
// lower-left corner; enableTouch switches its own touch handling off whatever the flag
// (the cursor text field routes touches itself); input is never masked.
#include <memory>
#include <string>

#include "src/legacy/LegacyRecords.hpp"

namespace engine {
class Node;
class TextField;
}  // namespace engine

class LegacyInputField {
public:
    engine::TextField& field() const { return *field_; }
    const std::shared_ptr<engine::TextField>& node() const { return field_; }

    void openIME();
    void closeIME();
    // Switches the field's own touch handling off whatever the flag.
    void enableTouch(bool flag);
    // The size record passed in when the field was made.
    const LegacySize& getDesignedSize() const { return designed_; }
    // The scene the field is typed on; the keyboard of this engine does not use it.
    void setCurScene(const std::shared_ptr<engine::Node>& scene) { scene_ = scene; }
    std::shared_ptr<engine::Node> curScene() const { return scene_.lock(); }
    void setIsPsw(bool) {}

private:
    friend std::shared_ptr<LegacyInputField> makeInputField(const std::string&, const LegacySize&, int,
                                                            const std::string&, double);
    std::shared_ptr<engine::TextField> field_;
    LegacySize designed_;
    std::weak_ptr<engine::Node> scene_;
};

// A width or height of 0 leaves that dimension as the engine makes it. Alignment and font
// are ignored.
std::shared_ptr<LegacyInputField> makeInputField(const std::string& placeholder, const LegacySize& size,
                                                 int alignment = 0, const std::string& font = "",
                                                 double font_size = 20);
