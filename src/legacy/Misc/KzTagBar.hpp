#pragma once
// A row or column of tabs. Tabs are numbered 1, 2 ... in the order they are added; each
// is a select button with a text and may own a view, a load function (called at its
// first selection, to build the panel) and a show function (every later selection).
// Selecting a tab hides every view and shows its own. The bar takes no touches itself:
// each tab button handles its own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzSelectButton;

class KzTagBar : public KzLayer {
public:
    using TagFunc = std::function<void(int tag)>;

    struct TagRecord {
        std::string tag_str;
        std::shared_ptr<KzNode> view;
        TagFunc load_func;
        TagFunc show_func;
    };

    explicit KzTagBar(std::optional<std::string> pic_str1 = std::nullopt,
                      std::optional<std::string> pic_str2 = std::nullopt, bool vert_align = false,
                      std::optional<int> priority = std::nullopt);

    void add_tag(const std::string& tag_str, std::shared_ptr<KzNode> view = nullptr, TagFunc load_func = {},
                 TagFunc show_func = {});
    void config_tag(const std::vector<TagRecord>& prop_tag);
    void set_select(int tag);
    // A text that names no tab logs "tag <text> not exist" and changes nothing.
    void set_select(const std::string& tag_str);
    int get_cur_tag() const { return cur_tag_; }
    // Only x 0 changes the layout (a row from the origin rightwards); y is kept, unused.
    void set_anchor_point(double x, double y) override;
    void set_view(int tag, std::shared_ptr<KzNode> view);

    std::map<std::string, int> tag_map_;
    std::map<int, std::shared_ptr<KzSelectButton>> btn_list_;
    std::map<int, std::shared_ptr<KzNode>> view_list_;
    std::map<int, TagFunc> load_func_list_;
    std::map<int, TagFunc> show_func_list_;
    std::map<int, bool> is_loaded_;
    int btn_num_ = 0;
    int cur_tag_ = 0;
    double anchor_x_ = 0.5;
    double anchor_y_ = 0.5;
    bool vert_align_ = false;
    std::string pic_str1_;
    std::string pic_str2_;
    int priority_ = 0;

private:
    void layout();
};
