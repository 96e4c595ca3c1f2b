#include "src/data/LayoutRecords.hpp"

#include "platform/engine/base/FileUtils.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/native/Json.hpp"
#include "src/data/DataFiles.hpp"
#include "src/korin/display/ui.hpp"
#include "src/system/login/BootFailure.hpp"

namespace korin {

namespace {

bool ready = false;

// The record of the file as the lookups find it, or the reason it cannot be used.
std::optional<nlohmann::json> read(const std::string& file, const std::string& symbol, std::string* fault) {
    auto text = DataFiles::read(file);
    if (!text) {
        *fault = file + ": missing";
        return std::nullopt;
    }
    JsonResult record = Json::parse(*text);
    if (!record) {
        *fault = file + ": not valid JSON: " + record.error;
        return std::nullopt;
    }
    const std::string check = display::ui::checkRecord(*record.value, symbol);
    if (!check.empty()) {
        *fault = file + ": " + check;
        return std::nullopt;
    }
    return std::move(record.value);
}

bool is_content_copy(const std::string& file) {
    auto& files = engine::FileUtils::instance();
    const std::string found = DataFiles::find(file);
    return !found.empty() && found.rfind(files.contentPath(), 0) == 0;
}

}  // namespace

bool LayoutRecords::load() {
    ready = false;
    for (const char* symbol : {"update"}) {
        const std::string file = std::string("data/layouts/") + symbol + ".json";
        std::string fault;
        auto record = read(file, symbol, &fault);
        if (!record && is_content_copy(file)) {
            // A patch brought a record the launcher cannot build: the packaged one takes its
            // place, so the launcher still runs and can fetch the patch that mends it.
            engine::log("[ERR] [LayoutRecords] " + fault +
                        "; the patched copy is refused, the packaged one is used");
            engine::FileUtils::instance().refuseContentCopy(file);
            record = read(file, symbol, &fault);
        }
        if (!record) {
            BootFailure::report(fault);
            return false;
        }
        display::ui::addData(symbol, std::move(*record));
    }
    ready = true;
    return true;
}

bool LayoutRecords::isReady() {
    return ready;
}

}  // namespace korin
