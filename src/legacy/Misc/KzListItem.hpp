#pragma once
// What a clipped list (KzLayerMask) may ask of its items beyond the hit test, which every
// KzNode answers. Each operation is optional: the default says the item lacks it, and the
// list then does what it does for such an item (an item without get_enable is never
// touched; one without set_selected is enlarged instead; the others are skipped).
#include <optional>

class KzListItem {
public:
    virtual ~KzListItem() = default;
    // Nothing: the item has no get_enable.
    virtual std::optional<bool> item_get_enable() { return std::nullopt; }
    // Each answers false when the item has no such operation.
    virtual bool item_set_selected(double /*x*/, double /*y*/) { return false; }
    virtual bool item_set_unselected(double /*x*/, double /*y*/) { return false; }
    virtual bool item_set_end_unselected() { return false; }
    virtual bool item_do_callback() { return false; }
};
