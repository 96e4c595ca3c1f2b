/*
 * Fetches one patch through an Updater and moves the bar across this patch's share as reports come
 * in. start() writes the patch's name and version to the user defaults and the COMPLETE report
 * blanks them again, so both keys stay filled after an error or a stop. Completion sets the
 * installed version before complete() lets the flow go on.
 */
#include "src/system/login/Download.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/UserDefault.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/system/login/UpdateMediator.hpp"

namespace korin {

// The record is copied into data before entry is moved from, because data is declared ahead of
// entry_; the order of the members matters here.
Download::Download(PatchEntry entry, double base_, double weight_)
    : Task("download " + entry.name),
      data(entry.record),
      base(base_),
      weight(weight_),
      entry_(std::move(entry)) {}

Download::~Download() {
    stop();
}

std::string Download::progressText(int current, int total) {
    char text[96];
    std::snprintf(text, sizeof text, "正在下载中...(%i/%iK)", current, total);
    return text;
}

void Download::start() {
    UpdateMediator* mediator = UpdateMediator::of(*this);
    auto& store = Korin::instance().userDefaut;
    store.setStringForKey(KEY_FILENAME, entry_.name);
    store.setStringForKey(KEY_VERSION, std::to_string(entry_.version));
    store.flush();
    mediator->screen().setProgress(base);

    // The two parts are joined as they stand, so a slash between them has to come from "path".
    const std::string url = mediator->downloadInfo.value("path", std::string()) + entry_.name;
    updater_ = Updater::create(url, true);
    updater_->setMd5(entry_.md5);
    std::weak_ptr<Object> weak = weak_from_this();
    updater_->setHandler([this, weak](int type, int current, int total) {
        if (auto self = weak.lock()) onUpdate(type, current, total);
    });
    updater_->start();
}

void Download::stop() {
    if (updater_) updater_->cancel();
    updater_.reset();
}

void Download::onUpdate(int type, int current, int total) {
    UpdateMediator* mediator = UpdateMediator::of(*this);
    // stop() drops the updater, so a report that still arrives after it ends here.
    if (!mediator || !updater_) return;
    if (type == Updater::PROGRESS) {
        // A total of 0 (size not known) leaves the bar at the start of this patch.
        const double fraction = total > 0 ? std::clamp(static_cast<double>(current) / total, 0.0, 1.0) : 0.0;
        // With base 60 and weight 40, 512 of 1024 K puts the bar at 80.
        mediator->screen().setProgress(base + fraction * weight);
        mediator->setLoadingText(progressText(current, total));
    } else if (type == Updater::COMPLETE) {
        updater_.reset();
        // Set per patch, so that a retry after a later patch fails asks for the list from this
        // version on.
        Korin::instance().setVersion(entry_.version);
        auto& store = Korin::instance().userDefaut;
        store.setStringForKey(KEY_FILENAME, "");
        store.setStringForKey(KEY_VERSION, "");
        store.flush();
        mediator->screen().setProgress(base + weight);
        complete();
    } else {
        updater_.reset();
        engine::log("download error: " + std::to_string(type));
        mediator->fail(UpdateMediator::TEXT_DOWNLOAD_FAILED);
    }
}

}  // namespace korin
