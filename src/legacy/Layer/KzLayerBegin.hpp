#pragma once
// The opening slideshow of a new player: a logo page, then five full-screen picture pages,
// each with one or two caption pictures that sweep in over a caption band; pages turn away
// like book pages, uncovering the next one beneath. A tap turns the logo page at once, and
// a picture page once its first caption is up; each page also turns by itself. After the
// last page the end callback runs once and, 2 s later, the slideshow removes itself and
// drops its sheet's frames. It sends and stores nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/legacy/Layer/KzLayer.hpp"

class KzClippingNode;
class KzSprite;

class KzLayerBegin : public KzLayer {
public:
    // The sheet of the logo, band and caption frames (under the resource path).
    static constexpr const char* SHEET = "login/login.plist";
    // The folder of the page pictures (under the resource path).
    static constexpr const char* PICTURE_FOLDER = "actions/begin/";
    // Seconds.
    static constexpr double LOGO_FADE_IN = 0.5;
    static constexpr double LOGO_PAGE_TIME = 2.5;
    static constexpr double PAGE_EXCHANGE_TIME = 1.0;
    static constexpr double LOGO_LIGHT_TIME = 0.7;
    static constexpr double TEXT_BG_TIME = 0.2;
    static constexpr double FIRST_CAPTION_WAIT = 2.2;
    static constexpr double REMOVE_DELAY = 2.0;
    // A picture page turns by itself this long after its own time.
    static constexpr double PAGE_EXTRA_TIME = 4;
    // Design size the pages are drawn for.
    static constexpr double DESIGN_WIDTH = 960;
    static constexpr double DESIGN_HEIGHT = 640;
    // Caption height above the page's bottom edge, design points.
    static constexpr double CAPTION_Y = 150;

    struct Page {
        std::string picture;
        std::vector<std::string> captions;  // empty: the logo page
        double time = 0;                    // normal_page_time of a picture page
    };
    static const std::vector<Page>& pages();
    // How long each caption stays, by its place on the page.
    static constexpr double TEXT_TIME[2] = {4, 4};

    static std::shared_ptr<KzLayerBegin> create(std::function<void()> end_callback = nullptr);
    explicit KzLayerBegin(std::function<void()> end_callback);

    // Turns the page (true: the touch is claimed); nothing while the lock is set.
    bool skip();
    void next();
    // Runs the step (from 1), or past the last one ends the slideshow.
    void show_step(int step);

    std::function<void()> end_callback_;
    int cur_step_ = 0;
    std::shared_ptr<KzSprite> cur_page_;
    std::shared_ptr<KzSprite> ex_page_;
    std::shared_ptr<KzSprite> logo_sprite_;
    std::shared_ptr<KzClippingNode> clipnode_;
    std::shared_ptr<KzSprite> cur_text_bg_;
    std::shared_ptr<KzSprite> cur_text_sprite_;
    bool skip_lock_ = false;
    bool ended_ = false;

private:
    void build();
    std::shared_ptr<KzSprite> add_page(const std::string& picture, int z);
    void show_logo_page();
    void show_picture_page(const Page& page, int step);
    // The page's caption `index` (from 0) and, when `first`, the band's entry before it.
    void show_caption(const Page& page, size_t index);
    void band_in();
    void end();
};
