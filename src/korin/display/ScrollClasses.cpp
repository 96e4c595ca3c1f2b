#include "src/korin/display/ScrollClasses.hpp"

#include "src/korin/ClassBuilder.hpp"
#include "src/korin/display/UIList.hpp"
#include "src/korin/display/UIScroller.hpp"
#include "src/korin/display/UITile.hpp"

namespace korin::display {

void registerScrollClasses() {
    ClassBuilder<ScrollBase> base("ScrollBase", "UILayer");
    base.method("realign", [](ScrollBase& s, const Event&) { s.realign(); });
    base.method("recalculateBounds", [](ScrollBase& s, const Event&) { s.recalculateBounds(); });

    ClassBuilder<UIScroller> scroller("UIScroller", "ScrollBase");
    scroller.property<bool>(
        "horizontalEnabled", [](const UIScroller& s) { return s.getHorizontalEnabled(); },
        [](UIScroller& s, bool v) { s.setHorizontalEnabled(v); });
    scroller.property<std::string>(
        "horizontalScrollAlign", [](const UIScroller& s) { return s.getHorizontalScrollAlign(); },
        [](UIScroller& s, std::string v) { s.setHorizontalScrollAlign(v); });
    scroller.property<bool>(
        "verticalEnabled", [](const UIScroller& s) { return s.getVerticalEnabled(); },
        [](UIScroller& s, bool v) { s.setVerticalEnabled(v); });
    scroller.property<std::string>(
        "verticalScrollAlign", [](const UIScroller& s) { return s.getVerticalScrollAlign(); },
        [](UIScroller& s, std::string v) { s.setVerticalScrollAlign(v); });

    ClassBuilder<UIList> list("UIList", "ScrollBase");
    list.property<double>(
        "gap", [](const UIList& l) { return l.gap; }, [](UIList& l, double v) { l.gap = v; });
    list.property<bool>(
        "asyncEnabled", [](const UIList& l) { return l.asyncEnabled; },
        [](UIList& l, bool v) { l.asyncEnabled = v; });
    list.property<int>(
        "numPerBatch", [](const UIList& l) { return l.numPerBatch; },
        [](UIList& l, int v) { l.numPerBatch = v; });
    list.getter<bool>("asyncing", [](const UIList& l) { return l.asyncing; });
    list.property<std::string>(
        "itemRenderer",
        [](const UIList& l) {
            auto* symbol = std::get_if<std::string>(&l.itemRenderer);
            return symbol ? *symbol : std::string();
        },
        [](UIList& l, std::string v) { l.itemRenderer = std::move(v); });
    list.method("destructiveCulling", [](UIList& l, const Event&) { l.destructiveCulling(); });

    ClassBuilder<UITile> tile("UITile", "UIList");
    tile.getter<std::string>("orientation", [](const UITile& t) { return t.orientation; });
    tile.getter<int>("count", [](const UITile& t) { return t.count; });
    tile.property<double>(
        "horizontalGap", [](const UITile& t) { return t.horizontalGap; },
        [](UITile& t, double v) { t.horizontalGap = v; });
    tile.property<double>(
        "verticalGap", [](const UITile& t) { return t.verticalGap; },
        [](UITile& t, double v) { t.verticalGap = v; });
}

}  // namespace korin::display
