#include "tests/e2e/harness/LabelLayout.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/engine/cache/SpriteFrameCache.hpp"
#include "platform/engine/core/Director.hpp"
#include "platform/engine/core/Node.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/label/FontLabel.hpp"
#include "platform/engine/nodes/ClippingNode.hpp"
#include "platform/engine/nodes/Layout.hpp"
#include "platform/engine/nodes/Sprite.hpp"
#include "tests/e2e/harness/GameClient.hpp"

namespace e2e {

namespace {

enum class Fault { Window, Frame, Clip, Overlap, Covered };

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Window:
            return "runs past the window's edge";
        case Fault::Frame:
            return "runs past its frame";
        case Fault::Clip:
            return "is cut by a clip";
        case Fault::Overlap:
            return "overlaps";
        case Fault::Covered:
            return "is covered by a picture its parent draws over it";
    }
    return "";
}

// Layouts the game places so on purpose. `label` (and `other`, for an overlap) match a
// label whose text contains it or one of whose ancestors carries it as its name ("" matches
// every label).
struct Allowed {
    Fault fault;
    const char* label;
    const char* other;
    const char* reason;
};

const Allowed ALLOWED[] = {
    {Fault::Window, "exp_value_", nullptr,
     "the town's experience text is centred 8 points above the screen's lower edge on the bar "
     "there; its font box reaches 3 points below the edge, its digits do not"},
    {Fault::Window, "town_map", nullptr,
     "the town map is wider than the screen and scrolls with the player: the screen's edge cuts "
     "the names and exit captions on it as it cuts the map"},
    {Fault::Window, "role_layer", nullptr,
     "the battle field scrolls with the own fighter: the screen's edge cuts the fighters' names "
     "as it cuts the field"},
    {Fault::Clip, "destiny_shop_list", nullptr,
     "the orb shop's goods scroll in a list taller than its view: the next row shows cut at the "
     "view's lower edge"},
    {Fault::Window, "roll_announce", nullptr,
     "the scrolling banner's row enters at the screen's right edge and leaves at its left"},
    {Fault::Clip, "roll_announce", nullptr,
     "the scrolling banner's row moves through its clipped strip, cut at both ends"},
    {Fault::Window, "hurt_layer", nullptr,
     "damage numbers rise at the fighter struck, and the field scrolls with the own fighter: a "
     "fighter at the screen's edge has its numbers cut by the edge as the field is"},
    {Fault::Overlap, "hurt_layer", "",
     "damage numbers rise for a moment from each hit, over the fighter struck and its name; "
     "blows landing together start them on top of each other"},
    {Fault::Overlap, "role_layer", "role_layer",
     "each fighter's name stands over its head: fighters standing together have their names over "
     "each other"},
    {Fault::Overlap, "role_layer", "ui",
     "the battle's panels and controls stay put over the field: a fighter walking near the top or "
     "bottom of the field passes under them, its name with it"},
    {Fault::Overlap, "float_message", "",
     "a floating message rises from the screen's centre over whatever the screen shows, and "
     "fades"},
    {Fault::Overlap, "roll_announce", "",
     "the scrolling banner runs across every screen, 145 points below the top, over whatever "
     "window is open"},
};

// Points a box may pass another by before it counts: font boxes carry the line's leading.
constexpr double SLACK = 2;

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 - x0 <= 0 || y1 - y0 <= 0; }
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool inside(const Box& inner, const Box& outer, double slack) {
    return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
           inner.y1 <= outer.y1 + slack;
}

// The axis-aligned world box of the node-space rectangle (x, y, w, h).
Box worldBox(const engine::Node& node, double x, double y, double w, double h) {
    const engine::Vec2 c[4] = {node.convertToWorldSpace({x, y}), node.convertToWorldSpace({x + w, y}),
                               node.convertToWorldSpace({x, y + h}),
                               node.convertToWorldSpace({x + w, y + h})};
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Box contentBox(const engine::Node& node) {
    const auto& s = node.getContentSize();
    return worldBox(node, 0, 0, s.width, s.height);
}

// The box the text takes: the content box, grown where a font label's measured text is
// larger than the dimensions it was given (toward the side its alignment leaves open).
Box textBox(const engine::Node& node) {
    const auto* font = dynamic_cast<const engine::FontLabel*>(&node);
    const auto& s = node.getContentSize();
    if (!font) return contentBox(node);
    const auto& t = font->getTextSize();
    double x = 0, w = s.width, y = 0, h = s.height;
    if (t.width > w) {
        const double extra = t.width - w;
        x = font->getHorizontalAlignment() == engine::TextAlignH::LEFT    ? 0
            : font->getHorizontalAlignment() == engine::TextAlignH::RIGHT ? -extra
                                                                          : -extra / 2;
        w = t.width;
    }
    if (t.height > h) {
        const double extra = t.height - h;
        y = font->getVerticalAlignment() == engine::TextAlignV::TOP      ? -extra
            : font->getVerticalAlignment() == engine::TextAlignV::BOTTOM ? 0
                                                                         : -extra / 2;
        h = t.height;
    }
    return worldBox(node, x, y, w, h);
}

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// A picture a label can sit in: a textured sprite or a nine-slice picture with a size.
bool isFrame(const engine::Node& node) {
    if (captionOf(node)) return false;
    const auto& s = node.getContentSize();
    if (s.width <= 0 || s.height <= 0) return false;
    if (node.kind() == engine::NodeKind::NineSliceSprite) return true;
    if (node.kind() == engine::NodeKind::Sprite)
        return static_cast<const engine::Sprite&>(node).getTexture() != nullptr;
    return false;
}

// The world box a clipping node lets its children through, if it clips.
std::optional<Box> clipOf(const engine::Node& node) {
    if (node.kind() == engine::NodeKind::Layout || node.kind() == engine::NodeKind::ClippingNode) {
        if (auto* layout = dynamic_cast<const engine::Layout*>(&node);
            layout && layout->isClippingEnabled()) {
            const auto r = layout->getClippingRect();
            return Box{r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY()};
        }
        if (auto* clip = dynamic_cast<const engine::ClippingNode*>(&node);
            clip && clip->getStencil() && !clip->isInverted()) {
            const auto& stencil = *clip->getStencil();
            const auto b = stencil.getBoundingBox();
            return worldBox(node, b.getMinX(), b.getMinY(), b.size.width, b.size.height);
        }
    }
    return std::nullopt;
}

struct Seen {
    std::string text;
    std::string path;  // the names of its named ancestors, outermost first
    Box box;
    std::vector<Box> frames;     // the pictures among its ancestors, innermost last
    std::optional<Box> backing;  // the picture its parent drew just before it under its middle
    std::optional<Box> clip;
    std::size_t order = 0;                       // its place in drawing order
    std::vector<const engine::Node*> ancestors;  // the scene (or notification node) first
};

// A picture as drawn, for telling which labels a later picture hides.
struct Picture {
    const engine::Node* node = nullptr;
    Box box;
    std::size_t order = 0;
};

struct Walk {
    Box window;
    std::vector<Seen> labels;
    std::vector<Picture> pictures;
    std::vector<const engine::Node*> ancestors;
    std::size_t order = 0;
};

// The picture a label is laid on by its own parent (a mark or plate drawn as its sibling before
// it): the latest one whose height holds the label's line, on which the line begins and which
// holds most of it. A bar lower than the line is one the label is written across (the experience
// bar's value), and a plate's end piece the line begins on is not the plate; neither frames it.
std::optional<Box> backingOf(const engine::Node& label, const Box& box, const Walk& walk) {
    for (auto it = walk.pictures.rbegin(); it != walk.pictures.rend(); ++it) {
        const Box& p = it->box;
        if (it->node->getParent() == label.getParent() && p.y0 - SLACK <= box.y0 && box.y1 <= p.y1 + SLACK &&
            p.x0 - SLACK <= box.x0 && intersect(box, p).width() >= box.width() / 2)
            return p;
    }
    return std::nullopt;
}

void collect(const engine::Node& node, std::optional<Box> clip, std::vector<Box> frames,
             const std::string& path, Walk& walk) {
    if (!node.isVisible() || node.getDisplayedOpacity() == 0) return;
    const Box& window = walk.window;
    if (node.getScaleX() == 0 || node.getScaleY() == 0) return;
    const std::string here = node.getName().empty() ? path : path + "/" + node.getName();
    if (const std::string* text = captionOf(node)) {
        if (blank(*text)) return;
        const Box box = textBox(node);
        if (box.empty() || intersect(box, window).empty()) return;  // nothing of it on the screen
        if (clip && intersect(box, *clip).empty()) return;          // scrolled out of its view
        walk.labels.push_back({*text, here, box, std::move(frames), backingOf(node, box, walk), clip,
                               walk.order++, walk.ancestors});
        return;  // a label's children are its glyphs
    }
    if (auto c = clipOf(node)) clip = clip ? intersect(*clip, *c) : *c;
    if (isFrame(node)) {
        frames.push_back(contentBox(node));
        walk.pictures.push_back({&node, frames.back(), walk.order++});
    }
    walk.ancestors.push_back(&node);
    for (const auto& child : node.getChildren()) collect(*child, clip, frames, here, walk);
    walk.ancestors.pop_back();
}

// The frame a label sits in: the picture its parent laid it on, else the innermost picture
// among its ancestors that it reaches into. A label wholly beside the picture it hangs from is
// a caption beside it (a button's side title): the next picture out frames it.
const Box* frameOf(const Seen& seen) {
    if (seen.backing) return &*seen.backing;
    for (auto it = seen.frames.rbegin(); it != seen.frames.rend(); ++it) {
        const Box common = intersect(seen.box, *it);
        if (common.width() > SLACK && common.height() > SLACK) return &*it;
    }
    return nullptr;
}

// Pictures that lie over a label on purpose, with their reasons.
struct Pointer {
    const char* frame;
    const char* reason;
};

const Pointer POINTERS[] = {
    {"frameui_guide_hand",
     "the tutorial's hand points at what it asks the player to tap, a quest line among them, and pulses over "
     "it"},
};

bool pointer(const engine::Sprite& sprite) {
    for (const auto& p : POINTERS)
        if (const auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(p.frame);
            frame && frame == sprite.getSpriteFrame())
            return true;
    return false;
}

// A picture the label's own parent draws after it, as a panel lays a cell frame over the
// heading above its row. A picture from elsewhere (a window opened over the label, though the
// window be a child of the label's parent) hides the label instead. A label placed on the scene
// itself has no widget of its own: whatever the scene draws later is a window.
bool ownGroup(const Seen& label, const Picture& p) {
    return p.order > label.order && label.ancestors.size() >= 2 &&
           p.node->getParent() == label.ancestors.back();
}

// The share of the label's box under opaque pixels of a plain sprite (nine-slices, rotated
// frames and other pictures are not judged): a hollow frame covers nothing of what it frames.
double opaqueShare(const Seen& label, const Picture& p) {
    if (p.node->kind() != engine::NodeKind::Sprite) return 0;
    const auto& sprite = static_cast<const engine::Sprite&>(*p.node);
    if (pointer(sprite)) return 0;
    const auto& frame = sprite.getSpriteFrame();
    if (!frame || !frame->getTexture() || frame->isRotated()) return 0;
    const auto& cs = sprite.getContentSize();
    const auto& r = frame->getRect();
    constexpr int COLUMNS = 12, ROWS = 6;
    int covered = 0;
    for (int i = 0; i < COLUMNS; ++i)
        for (int j = 0; j < ROWS; ++j) {
            const engine::Vec2 world{label.box.x0 + label.box.width() * (i + 0.5) / COLUMNS,
                                     label.box.y0 + label.box.height() * (j + 0.5) / ROWS};
            const engine::Vec2 local = sprite.convertToNodeSpace(world);
            if (local.x < 0 || local.y < 0 || local.x >= cs.width || local.y >= cs.height) continue;
            const int tx = int(r.origin.x + std::floor(local.x * r.size.width / cs.width));
            const int ty = int(r.origin.y + std::floor((cs.height - local.y) * r.size.height / cs.height));
            if ((frame->getTexture()->pixelAt(tx, ty) & 0xFF) >= 128) ++covered;
        }
    return double(covered) / (COLUMNS * ROWS);
}

// Share of a label's box a picture of its own group may cover: the font box's leading and the
// glyphs' outer edge.
constexpr double COVER_SLACK = 0.15;

// The picture of its own group drawn over the label, if one covers it.
const Picture* coverOf(const Seen& label, const std::vector<Picture>& pictures) {
    for (const auto& p : pictures)
        if (ownGroup(label, p) && !intersect(label.box, p.box).empty() && opaqueShare(label, p) > COVER_SLACK)
            return &p;
    return nullptr;
}

// Whether a picture drawn after the label (a window opened over it) covers all of it.
bool hidden(const Seen& label, const std::vector<Picture>& pictures) {
    for (const auto& p : pictures) {
        if (p.order < label.order || !inside(label.box, p.box, 0) || ownGroup(label, p)) continue;
        if (std::find(label.ancestors.begin(), label.ancestors.end(), p.node) == label.ancestors.end())
            return true;
    }
    return false;
}

// Whether a picture drawn between two labels (a window opened over the first, under the
// second) covers the part where they overlap: the first does not show there.
bool coveredBetween(const Seen& a, const Seen& b, const Box& common, const std::vector<Picture>& pictures) {
    const Seen& under = a.order < b.order ? a : b;
    const Seen& over = a.order < b.order ? b : a;
    for (const auto& p : pictures) {
        if (p.order < under.order || p.order > over.order || !inside(common, p.box, 0)) continue;
        if (std::find(under.ancestors.begin(), under.ancestors.end(), p.node) == under.ancestors.end())
            return true;
    }
    return false;
}

bool matches(const Seen& seen, const char* key) {
    if (!key || !*key) return true;
    if (seen.text.find(key) != std::string::npos) return true;
    const std::string k = key;
    std::size_t at = 0;
    while ((at = seen.path.find(k, at)) != std::string::npos) {
        const std::size_t end = at + k.size();
        if (at > 0 && seen.path[at - 1] == '/' && (end == seen.path.size() || seen.path[end] == '/'))
            return true;
        at = end;
    }
    return false;
}

bool allowed(Fault fault, const Seen& a, const Seen* b) {
    for (const auto& entry : ALLOWED) {
        if (entry.fault != fault) continue;
        if (!b) {
            if (matches(a, entry.label)) return true;
        } else if ((matches(a, entry.label) && matches(*b, entry.other)) ||
                   (matches(*b, entry.label) && matches(a, entry.other))) {
            return true;
        }
    }
    return false;
}

std::string describe(const Seen& s) {
    std::ostringstream out;
    out << '"' << s.text << "\" (" << (s.path.empty() ? "unnamed" : s.path.substr(1)) << ") at ["
        << std::lround(s.box.x0) << ".." << std::lround(s.box.x1) << "]x[" << std::lround(s.box.y0) << ".."
        << std::lround(s.box.y1) << "]";
    return out.str();
}

std::string describe(const Box& b) {
    std::ostringstream out;
    out << "[" << std::lround(b.x0) << ".." << std::lround(b.x1) << "]x[" << std::lround(b.y0) << ".."
        << std::lround(b.y1) << "]";
    return out.str();
}

}  // namespace

::testing::AssertionResult checkLabelLayout(const std::string& screen) {
    auto& director = engine::Director::instance();
    const auto size = director.getWinSize();
    const Box window{0, 0, size.width, size.height};
    Walk walk;
    walk.window = window;
    if (auto scene = director.getRunningScene()) collect(*scene, std::nullopt, {}, "", walk);
    if (auto note = director.getNotificationNode()) collect(*note, std::nullopt, {}, "", walk);
    std::vector<Seen> labels;
    for (auto& label : walk.labels)
        if (!hidden(label, walk.pictures)) labels.push_back(std::move(label));

    std::vector<std::string> faults;
    auto fault = [&](Fault f, const Seen& a, const Seen* b, const std::string& detail) {
        if (allowed(f, a, b)) return;
        faults.push_back(describe(a) + " " + faultName(f) + " " + (b ? describe(*b) : detail));
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Seen& a = labels[i];
        if (!inside(a.box, window, SLACK)) fault(Fault::Window, a, nullptr, describe(window));
        if (a.clip && !inside(a.box, *a.clip, SLACK)) fault(Fault::Clip, a, nullptr, describe(*a.clip));
        if (const Box* frame = frameOf(a); frame && !inside(a.box, *frame, SLACK))
            fault(Fault::Frame, a, nullptr, describe(*frame));
        if (const Picture* cover = coverOf(a, walk.pictures))
            fault(Fault::Covered, a, nullptr, describe(cover->box));
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Seen& b = labels[j];
            const Box common = intersect(a.box, b.box);
            const double leading = std::max(SLACK, 0.2 * std::min(a.box.height(), b.box.height()));
            if (common.width() > SLACK && common.height() > leading &&
                !coveredBetween(a, b, common, walk.pictures))
                fault(Fault::Overlap, a, &b, "");
        }
    }
    if (faults.empty()) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "the labels of screen " << screen << " are not laid out cleanly:";
    for (const auto& f : faults) out << "\n  " << f;
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace e2e
