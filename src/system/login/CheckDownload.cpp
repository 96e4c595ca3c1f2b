#include "src/system/login/CheckDownload.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/engine/base/Log.hpp"
#include "src/korin/app/Korin.hpp"
#include "src/system/login/Download.hpp"
#include "src/system/login/UpdateMediator.hpp"

namespace korin {
namespace {

// Numeric text as the number it spells: blanks around it, one sign, a decimal point and an
// exponent, as in a number literal. Nothing for any other text: letters, two numbers, a
// second sign, "inf", hexadecimal.
std::optional<double> numericText(std::string_view s) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(blanks) - first + 1);
    const bool negative = s.front() == '-';
    if (negative || s.front() == '+') s.remove_prefix(1);
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.'))
        return std::nullopt;
    double d = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return negative ? -d : d;
}

std::optional<int> wholeVersion(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    if (d < 0) return -1;
    if (d <= std::numeric_limits<int>::max() && std::floor(d) == d) return static_cast<int>(d);
    return std::nullopt;
}

// A list entry's version converted to a number: a number, or numeric text read as the number
// it spells ("2.0", "+2" and " 2 " are 2). Any negative number is below every installed
// version (those start at 0), so it reads as -1: an old entry. Nothing for a version that is
// neither a number nor numeric text, or that is not whole.
std::optional<int> versionNumber(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto n = v.get<unsigned long long>();
            if (n <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return static_cast<int>(n);
            return std::nullopt;
        }
        const auto n = v.get<long long>();
        if (n < 0) return -1;
        if (n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_number_float()) return wholeVersion(v.get<double>());
    if (v.is_string()) {
        const auto d = numericText(v.get_ref<const std::string&>());
        return d ? wholeVersion(*d) : std::nullopt;
    }
    return std::nullopt;
}

bool isMd5(const std::string& s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

}  // namespace

ListEntry CheckDownload::read(const nlohmann::json& record) {
    ListEntry e;
    if (!record.is_object()) {
        e.fault = "not an object";
        return e;
    }
    const auto name = record.value("name", nlohmann::json());
    if (name.is_string()) e.name = name.get<std::string>();
    e.version = versionNumber(record.value("version", nlohmann::json()));
    // No digest member: the archive's own checks alone decide (Download, PatchInstaller).
    const auto md5 = record.value("md5", nlohmann::json());
    if (e.name.empty()) {
        e.fault = "no name";
    } else if (e.name.find('/') != std::string::npos || e.name.find('\\') != std::string::npos ||
               e.name.find("..") != std::string::npos) {
        // The name is appended to the download URL and names the archive: no way out of "path".
        e.fault = "unsafe name";
    } else if (!e.version) {
        e.fault = "version is not a whole number";
    } else if (!md5.is_null() && (!md5.is_string() || !isMd5(md5.get_ref<const std::string&>()))) {
        e.fault = "no archive digest";
    }
    if (!e.fault.empty()) return e;
    e.patch.name = e.name;
    e.patch.version = *e.version;
    if (md5.is_string()) e.patch.md5 = md5.get<std::string>();
    e.patch.record = record;
    e.patch.record["version"] = *e.version;
    return e;
}

std::optional<PatchEntry> CheckDownload::entry(const nlohmann::json& record) {
    ListEntry e = read(record);
    if (!e.fault.empty()) {
        engine::log("[CheckDownload] unusable list entry " + e.name + ": " + e.fault);
        return std::nullopt;
    }
    return std::move(e.patch);
}

DownloadPlan CheckDownload::plan(const nlohmann::json& list, int installed) {
    DownloadPlan plan;
    if (!list.is_array() || list.empty()) return plan;
    std::vector<ListEntry> entries;
    for (const auto& record : list) entries.push_back(read(record));
    auto describe = [](const ListEntry& e) {
        return (e.name.empty() ? "(unnamed)" : e.name) + ": " + e.fault;
    };
    for (const auto& e : entries) {
        if (!e.version) {
            plan.blockedBy = describe(e);
            return plan;
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ListEntry& a, const ListEntry& b) { return *a.version < *b.version; });
    const double n = static_cast<double>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        if (installed >= *e.version) continue;
        if (!e.fault.empty()) {
            plan.blockedBy = describe(e);
            break;
        }
        plan.downloads.push_back({e.patch, 20 + static_cast<double>(i) / n * 80, 80 / n});
    }
    return plan;
}

namespace {

// The last step of the downloads when a newer entry cannot be installed: shows the failure
// and never completes, so the flow neither relaunches nor hands over by itself.
class StopBeforeEntry : public Task {
public:
    explicit StopBeforeEntry(std::string entry) : Task("stop before " + entry), entry_(std::move(entry)) {}
    void start() override {
        engine::log("[CheckDownload] cannot install list entry " + entry_ + "; nothing newer is installed");
        if (UpdateMediator* mediator = UpdateMediator::of(*this))
            mediator->fail(UpdateMediator::TEXT_BAD_LIST);
    }

private:
    std::string entry_;
};

}  // namespace

void CheckDownload::prepare() {
    UpdateMediator* mediator = UpdateMediator::of(*this);
    const auto plan = CheckDownload::plan(mediator->downloadInfo.value("arr", nlohmann::json::array()),
                                          Korin::instance().getVersion());
    for (const auto& step : plan.downloads)
        push(std::make_shared<Download>(step.patch, step.base, step.weight));
    if (!plan.blockedBy.empty()) push(std::make_shared<StopBeforeEntry>(plan.blockedBy));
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
