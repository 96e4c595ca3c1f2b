#pragma once
// The arena's fight-record board: a modal panel over the arena screen listing the lines of
// the own fight records, the latest first. It does not scroll.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzAthleticRecord : public KzLayerView {
public:
    static constexpr double WIDTH = 750, HEIGHT = 300;
    static constexpr double LINE_PITCH = 35;

    static std::shared_ptr<KzAthleticRecord> create(const std::vector<std::string>& lines);
    // Leaves the screen and tells it (set_close_callback).
    void close() override;

private:
    KzAthleticRecord() = default;
    void config_view(const std::vector<std::string>& lines);
};
