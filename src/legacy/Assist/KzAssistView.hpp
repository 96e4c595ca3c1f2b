#pragma once
// The town's assist panel: the shortcut entries the player has unlocked on a grid of five
// columns, the push-notification toggle, the music and sound-effect sliders whose fractions
// are stored in the key-value store, and the official community group. A tap on an entry
// closes the panel, then runs the entry.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "src/legacy/Layer/KzLayerView.hpp"

class KzButton;
class KzVolumeSetting;

class KzAssistView : public KzLayerView {
public:
    static constexpr double WIDTH = 650;
    static constexpr double HEIGHT = 526;
    static constexpr int COLUMNS = 5;
    // Set by the tutorial when it leads the player here; read by open_practice.
    static nlohmann::json NEW_GUIDE_FLAG;

    KzAssistView();

    // The music slider's function: volume, store, and the music stopped at 0 or started
    // again (the scene's own music) when it was off.
    static void apply_music_volume(double fraction);
    // The effect slider's function.
    static void apply_effect_volume(double fraction);

    std::shared_ptr<KzLayer> batch_node_;
    // One button per shown entry, by the entry's field name.
    std::map<std::string, std::shared_ptr<KzButton>> buttons_;
    std::shared_ptr<KzNode> push_view_;
    std::shared_ptr<KzVolumeSetting> music_slider_;
    std::shared_ptr<KzVolumeSetting> effect_slider_;

private:
    void config_view();
};

// Builds a new assist panel and shows it.
void open_assetview();
