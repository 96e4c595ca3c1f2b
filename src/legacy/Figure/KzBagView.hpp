#pragma once
// The bag page of the character sheet: 100 cells, five to a row, scrolling vertically from the
// top; the usable cells hold the bag's records, the others show a lock whose tap tells what
// opens the cell. The grid is laid out over frames (one pause after the batch, after every
// third cell background and after each lock); the sheet's sort button is enabled at its end.
//
// A tap the list accepts on an icon opens the bag tip of the record that cell holds now.
#include <map>
#include <memory>

#include "src/legacy/Figure/KzItemVo.hpp"
#include "src/legacy/Misc/KzLayerMask.hpp"
#include "src/legacy/Misc/KzLoadDelay.hpp"

class KzLabelTTF;
class KzSpriteButton;

class KzBagView : public KzLayerMask {
public:
    static constexpr int COLUMNS = 5;
    static constexpr int CELLS = 100;

    KzBagView(double width, double height, const LegacyColor& color, int priority);
    ~KzBagView() override;

    void config_bag();
    void add_bag_item(const KzItemVoPtr& item);
    void remove_bag_item(int cell);
    void stop_layout();
    // A cell's centre in the list's content.
    LegacyPoint cell_position(int cell) const;
    // Whether the layout has run to its end.
    bool is_laid_out() const { return laid_out_; }

    std::map<int, std::shared_ptr<KzSpriteButton>> icons_;
    std::map<int, std::shared_ptr<KzLabelTTF>> count_labels_;
    std::map<int, KzItemVoPtr> records_;
    std::map<int, std::shared_ptr<KzSpriteButton>> locks_;
    std::shared_ptr<KzNode> batch_;
    std::shared_ptr<KzNode> label_layer_;
    std::unique_ptr<KzLoadDelay> load_delay_;

private:
    KzLoadDelay::Body layout_body(KzLoadDelay& loader);
    void open_tips(int cell);

    double cell_width_ = 0;
    double cell_height_ = 0;
    bool laid_out_ = false;
};
