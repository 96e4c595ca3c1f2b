#include "src/korin/display/Behavior.hpp"

#include "src/korin/Action.hpp"
#include "src/korin/display/UIButton.hpp"

namespace korin::display {

namespace {

class ScaleBehavior : public Behavior {
public:
    ScaleBehavior(double bd, double bs, double ed, double es) : bd_(bd), bs_(bs), ed_(ed), es_(es) {}
    void touchBegan(UIWidget& w) override { w.runAction(Action::ScaleTo(bd_, bs_)); }
    void touchMoved(UIWidget&) override {}
    void touchEnded(UIWidget& w) override { w.runAction(Action::ScaleTo(ed_, es_)); }

private:
    double bd_, bs_, ed_, es_;
};

class StateBehavior : public Behavior {
public:
    void touchBegan(UIWidget& w) override { show(w, "pressed"); }
    void touchMoved(UIWidget&) override {}
    void touchEnded(UIWidget& w) override { show(w, "normal"); }

private:
    static void show(UIWidget& w, const char* state) {
        if (auto* button = dynamic_cast<UIButton*>(&w))
            button->setSkin(record::subText(w.data, "skin", state));
    }
};

}  // namespace

std::shared_ptr<Behavior> Behavior::newScale(double beginDuration, double beginScale, double endDuration,
                                             double endScale) {
    return std::make_shared<ScaleBehavior>(beginDuration, beginScale, endDuration, endScale);
}

std::shared_ptr<Behavior> Behavior::Scale() {
    static const auto scale = newScale(0.1, 1.3, 0.1, 1);
    return scale;
}

std::shared_ptr<Behavior> Behavior::State() {
    static const auto state = std::make_shared<StateBehavior>();
    return state;
}

}  // namespace korin::display
