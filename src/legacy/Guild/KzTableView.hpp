#pragma once
// The table of the guild screens: header cells from column templates and, under them, a
// clipped list of rows scrolling up and down, one row per record. A tap on a row selects it
// (a bar behind it) and reports its record; each binding of a non-empty list selects its
// first row. KzRectCombinationLayer is the three-piece strip of the lines and the bar.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "src/legacy/Guild/KzTableRecord.hpp"
#include "src/legacy/Layer/KzLayer.hpp"
#include "src/legacy/Misc/KzListItem.hpp"

class KzLayerMask;

// A strip of the given width: the left cap, the centre stretched across, the cap mirrored;
// as high as the cap, or stretched to the height given.
class KzRectCombinationLayer : public KzLayer {
public:
    KzRectCombinationLayer(double width, const std::string& left_frame, const std::string& center_frame,
                           std::optional<double> height = std::nullopt);
    double width_ = 0, height_ = 0;
};

class KzTableView : public KzLayer {
public:
    using ClickCallBack = std::function<void(const KzTableRecordPtr& record)>;
    static constexpr double PADDING = 5;
    static constexpr double FONT_SIZE = 20;
    static constexpr double LINE_HEIGHT = 3;

    // One row: a clickable layer holding its cells.
    class Row : public KzLayer, public KzListItem {
    public:
        std::optional<bool> item_get_enable() override { return true; }
        bool item_set_selected(double, double) override { return true; }
        bool item_set_unselected(double, double) override { return true; }
        bool item_set_end_unselected() override { return true; }
        bool item_do_callback() override;
        int order_num_ = 0;
        KzTableRecordPtr data_;
        double width_ = 0, height_ = 0;
        std::weak_ptr<KzTableView> table_;
    };

    static std::shared_ptr<KzTableView> create(double width, double height);

    void bind_header(const std::optional<KzTableHeader>& header);
    void bind_data(const std::optional<KzTableRecords>& data);
    void bind(const std::optional<KzTableHeader>& header, const std::optional<KzTableRecords>& data);
    void remove_bind_data();
    void remove_bind_header();
    void register_click_item_call_back(ClickCallBack callback) { click_call_back_ = std::move(callback); }
    KzTableRecordPtr get_selected_data() const { return selected_data_; }
    void set_selected_index(int index);
    void set_selected_layer(const std::shared_ptr<Row>& row);
    void on_click_item(const std::shared_ptr<Row>& row) { set_selected_layer(row); }

    std::shared_ptr<KzLayer> create_header_item(const KzTableColumn& column);
    std::shared_ptr<Row> create_mask_layer_button();
    std::shared_ptr<Row> create_data_item(const KzTableRecordPtr& item, int order_num, int item_total);

    double width_ = 0, height_ = 0;
    std::shared_ptr<KzLayer> header_;
    std::shared_ptr<KzLayerMask> body_;
    std::optional<KzTableHeader> bind_header_;
    std::optional<KzTableRecords> bind_data_;
    std::map<int, std::shared_ptr<Row>> bind_data_items_;
    KzTableRecordPtr selected_data_;
    std::shared_ptr<KzRectCombinationLayer> select_layer_;
    ClickCallBack click_call_back_;
    double header_width_ = 0, header_height_ = 0;
    double body_width_ = 0;

private:
    KzTableView(double width, double height);
    void build();
};
