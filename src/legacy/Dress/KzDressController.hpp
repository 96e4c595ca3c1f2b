#pragma once
// The costume, a per-login member of the session: two requests whose answers change nothing on
// the client, an empty model and a window with fixed texts.
#include <memory>

#include "src/legacy/Dress/KzDressModel.hpp"

namespace korin {
class Packet;
}
class KzDressView;

class KzDressController {
public:
    static constexpr const char* MEMBER = "KzDressController";

    KzDressController() : model_(std::make_shared<KzDressModel>()) {}

    void open_view();
    void close_view();
    void dress_up();
    void dress_take_off();
    void on_dress_up(korin::Packet&) {}
    void on_dress_take_off(korin::Packet&) {}

    void destroy();
    void release();

    std::shared_ptr<KzDressModel> model_;
    std::shared_ptr<KzDressView> view_;
};

std::shared_ptr<KzDressController> kz_dress_controller();
