#pragma once
// The position editor's bar on top of each town scene (only with the editor on): a start
// button, and on a draggable bar a save button, labels of the current module and element,
// x / y fields with an "ok" button that moves the current element, and a colour-id field
// with an "ok" button that colours it. The bar's elements are placed from the store module
// "editor".
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/LegacyRecords.hpp"

class KzButton;
class KzLabelTTF;
class KzLayerColor;
class KzTextFieldTTF;
class KzUIEditor;

class KzUIEditorView : public KzLayer {
public:
    // Registers with the store and builds the bar (call through create()).
    static std::shared_ptr<KzUIEditorView> create();
    KzUIEditorView();

    void config_view();
    void update_name(const std::string& module, const std::string& name);
    void update_pos(double x, double y);
    void update_size(double width, double height);
    void update_color(std::optional<int> color_id);
    bool on_touch_begin(double x, double y);
    void on_touch_move(double x, double y);
    void on_touch_end(double x, double y);

    // The buttons' actions.
    void on_start();
    void on_pos();
    void on_color();

    std::shared_ptr<KzLayerColor> bg_;
    std::shared_ptr<KzButton> start_btn_;
    std::shared_ptr<KzButton> save_btn_;
    std::shared_ptr<KzButton> pos_btn_;
    std::shared_ptr<KzButton> size_btn_;
    std::shared_ptr<KzLabelTTF> moudle_ttf_;
    std::shared_ptr<KzLabelTTF> name_ttf_;
    std::shared_ptr<KzTextFieldTTF> x_field_;
    std::shared_ptr<KzTextFieldTTF> y_field_;
    std::shared_ptr<KzTextFieldTTF> color_field_;
    std::optional<LegacyPoint> start_;
    std::optional<LegacyPoint> move_;

private:
    static KzUIEditor* store();
};
