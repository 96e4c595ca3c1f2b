#pragma once
// The download overlay of the town's resource gate: a modal layer on the top layer with
// a progress bar and the name and percent of the patch being fetched.
#include <memory>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"

class KzProcessTimer;
class KzLabelTTF;

class KzDownLayer : public KzLayer {
public:
    // Builds the overlay and adds it to the current top layer at SHOW_LAYER_TOP (built but
    // not shown when no top layer exists).
    static std::shared_ptr<KzDownLayer> create();
    KzDownLayer();

    void update_progress(const std::string& file, int percent);

    std::shared_ptr<KzProcessTimer> progress_;
    std::shared_ptr<KzLabelTTF> label_;
};
