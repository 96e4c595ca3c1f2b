#pragma once
// The update controllers against the in-process local web service: a copy of the shipped
// web data in a temporary folder (tests may change it), a temporary writable folder and
// key-value store, the web-service root in the settings, and a login-like scene whose top
// layer holds the alerts.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/native/HttpBridge.hpp"
#include "platform/native/HostEntries.hpp"
#include "platform/native/Settings.hpp"
#include "src/legacy/Configure.hpp"
#include "src/legacy/Layer/KzLayerTop.hpp"
#include "src/legacy/Main.hpp"
#include "src/legacy/Misc/KzAlert.hpp"
#include "tests/legacy/ui2/Ui2Fixture.hpp"
#include "tests/native/Pump.hpp"
#include "tests/native/TempWritable.hpp"
#include "tools/webservice/WebService.hpp"

class UpdateFixture : public Ui2Fixture {
protected:
    UpdateFixture() {
        namespace fs = std::filesystem;
        data_ = fs::path(writable_.root()) / "webdata";
        fs::copy(fs::path(KZ_SOURCE_DIR) / "tools/webservice/data", data_, fs::copy_options::recursive);
        service_ = std::make_unique<tools::WebService>(data_);
        port_ = service_->start(0);
        korin::Settings::instance().set("web_root", service_->rootUrl());
        Configure::load();
        g_os = PLATFORM_UNKNOWN;
        g_res = 1;
        init_global_visibel_rect();
        layer_mng()->add_layers_to_login();
        auto& entries = korin::HostEntries::instance();
        entries.update_activity_version = update_activity_version;
        entries.resource_down_complete = resource_down_complete;
        entries.resouces_down_progress = resouces_down_progress;
    }
    ~UpdateFixture() override {
        kztest::pumpUntil([] { return !korin::HttpBridge::instance().isBusy(); });
        service_->stop();
        g_os = PLATFORM_UNKNOWN;
    }
    std::shared_ptr<KzAlert> top_alert() const {
        std::shared_ptr<KzAlert> found;
        for (const auto& [raw, child] : layer_mng()->layer_top_->children())
            if (auto a = std::dynamic_pointer_cast<KzAlert>(child)) found = a;
        return found;
    }
    bool pump(const std::function<bool()>& done) { return kztest::pumpUntil(done); }

    kztest::TempWritable writable_;
    std::filesystem::path data_;
    std::unique_ptr<tools::WebService> service_;
    int port_ = -1;
};
