#pragma once
// The activity controller: here, the daily-modes hub it opens and closes.
//
// A per-login member of the session.
#include <memory>

class KzNorMalActivityView;

class KzActivityController {
public:
    static constexpr const char* MEMBER = "KzActivityController";
    static constexpr const char* SHEET = "activity/activity_resource.plist";
    static constexpr const char* PICTURE = "activity/activity_resource.png";

    // Behind the wait overlay: the hub's sheet, then the hub on its first row.
    void syn_open_normalactivity_view();
    void open_normalactivity_view();
    void close_normalactivtiy_view();

    void destroy() { normalacitvity_view_.reset(); }
    void release() { normalacitvity_view_.reset(); }

    std::shared_ptr<KzNorMalActivityView> normalacitvity_view_;
};

// KzSession.KzActivityController; nullptr while the session has none.
std::shared_ptr<KzActivityController> kz_activity_controller();
