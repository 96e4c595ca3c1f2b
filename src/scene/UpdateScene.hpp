#pragma once
// The launch scene "update": its view is built from the layout record "update".
#include "src/korin/display/UIScene.hpp"

namespace korin {

class UpdateScene : public display::UIScene {
public:
    static constexpr const char* ID = "update";
    // Files the class "UpdateScene" (once).
    static void registerClass();
    void onCreate() override;
};

}  // namespace korin
