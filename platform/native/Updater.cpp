#include "platform/native/Updater.hpp"

namespace korin {
namespace {

int kilobytes(uint64_t bytes) {
    return static_cast<int>((bytes + 1023) / 1024);
}

}  // namespace

std::shared_ptr<Updater> Updater::create(const std::string& url, bool /*flag*/) {
    std::shared_ptr<Updater> updater(new Updater());
    updater->url_ = url;
    return updater;
}

void Updater::report(int type, int current, int total) {
    Handler handler = handler_;
    if (handler) handler(type, current, total);
}

void Updater::start() {
    if (installer_) return;
    installer_ = PatchInstaller::create(url_, md5_);
    auto self = shared_from_this();
    installer_->start(
        [self](uint64_t received, uint64_t total) {
            // Until the size is known there is nothing to show a fraction of.
            if (total > 0) self->report(PROGRESS, kilobytes(received), kilobytes(total));
        },
        [self](const std::string& error) {
            self->installer_.reset();
            self->report(error.empty() ? COMPLETE : ERROR, 0, 0);
        });
}

void Updater::cancel() {
    handler_ = nullptr;
    // The installer's callbacks hold this updater: dropping the installer lets both go.
    if (auto installer = std::move(installer_)) installer->cancel();
}

}  // namespace korin
