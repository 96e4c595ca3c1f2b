#include "src/system/login/CheckDownload.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/engine/base/Log.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/system/login/Download.hpp"
#include "src/system/login/UpdateMediator.hpp"

namespace korin {
namespace {

void skip(const std::string& why) {
    engine::log("[CheckDownload] skipped list entry: " + why);
}

std::optional<int> wholeNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= 0 && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d >= 0 && d <= std::numeric_limits<int>::max() && std::floor(d) == d)
            return static_cast<int>(d);
        return std::nullopt;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        int n = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

bool isMd5(const std::string& s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

std::optional<PatchEntry> CheckDownload::entry(const nlohmann::json& record) {
    if (!record.is_object()) {
        skip("not an object");
        return std::nullopt;
    }
    const auto name = record.value("name", nlohmann::json());
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
        skip("no name");
        return std::nullopt;
    }
    const std::string& text = name.get_ref<const std::string&>();
    // The name is appended to the download URL and names the archive: no way out of "path".
    if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
        text.find("..") != std::string::npos) {
        skip("unsafe name " + text);
        return std::nullopt;
    }
    const auto version = wholeNumber(record.value("version", nlohmann::json()));
    if (!version) {
        skip("version of " + text + " is not a number");
        return std::nullopt;
    }
    const auto md5 = record.value("md5", nlohmann::json());
    if (!md5.is_string() || !isMd5(md5.get_ref<const std::string&>())) {
        skip("no archive digest for " + text);
        return std::nullopt;
    }
    PatchEntry e;
    e.name = text;
    e.version = *version;
    e.md5 = md5.get<std::string>();
    e.record = record;
    e.record["version"] = *version;
    return e;
}

std::vector<PatchEntry> CheckDownload::entries(const nlohmann::json& list) {
    std::vector<PatchEntry> out;
    if (!list.is_array()) return out;
    for (const auto& record : list) {
        if (auto e = entry(record)) out.push_back(std::move(*e));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const PatchEntry& a, const PatchEntry& b) { return a.version < b.version; });
    return out;
}

void CheckDownload::prepare() {
    UpdateMediator* mediator = UpdateMediator::of(*this);
    const auto list = entries(mediator->downloadInfo.value("arr", nlohmann::json::array()));
    const int installed = Korin::instance().getVersion();
    const double n = static_cast<double>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (installed >= list[i].version) continue;
        const double base = 20 + static_cast<double>(i) / n * 80;
        push(std::make_shared<Download>(list[i], base, 80 / n));
    }
}

void CheckDownload::complete() {
    if (count() > 0) {
        // Every download is installed by now; the launcher starts again on the new content
        // and this flow goes no further.
        Korin::instance().relaunch();
        return;
    }
    TaskFlow::complete();
}

}  // namespace korin
