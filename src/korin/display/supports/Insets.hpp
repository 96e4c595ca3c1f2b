#pragma once
// The four nine-slice insets a record may give; any one of them makes a nine-slice node.
#include <optional>

#include <nlohmann/json.hpp>

namespace korin::display {

struct Insets {
    double left = 0, right = 0, top = 0, bottom = 0;

    static std::optional<Insets> fromRecord(const nlohmann::json& r) {
        bool any = false;
        Insets in;
        auto read = [&](const char* key, double& out) {
            auto it = r.find(key);
            if (it != r.end() && it->is_number()) {
                out = it->get<double>();
                any = true;
            }
        };
        read("insetLeft", in.left);
        read("insetRight", in.right);
        read("insetTop", in.top);
        read("insetBottom", in.bottom);
        if (!any) return std::nullopt;
        return in;
    }
};

}  // namespace korin::display
