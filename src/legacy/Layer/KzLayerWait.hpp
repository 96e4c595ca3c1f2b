#pragma once
// The network-wait overlay: a faint dimming, a spinner and "请等待". It claims every
// touch, so nothing below it can be touched while it is up.
#include "src/legacy/Layer/KzLayer.hpp"

class KzLayerWait : public KzLayer {
public:
    KzLayerWait();
};
