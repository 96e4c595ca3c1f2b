#pragma once
// The brief panel beside the guild list: the chief and the announcement of the guild picked.
#include <memory>

#include "src/legacy/Guild/KzTableRecord.hpp"
#include "src/legacy/Layer/KzLayer.hpp"

class KzLabelTTF;

class KzGuildBriefView : public KzLayer {
public:
    KzGuildBriefView(double width, double height);
    void update_view(const KzTableRecordPtr& data);

    double width_, height_;
    std::shared_ptr<KzLabelTTF> chief_ttf_, announce_ttf_;
};
