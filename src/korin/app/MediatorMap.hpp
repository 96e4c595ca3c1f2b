#pragma once
// Gives views their mediators: a view class bound to a mediator class gets a new
// mediator each time a view of exactly that class enters the stage.
#include <map>
#include <memory>

#include "src/korin/ClassRecord.hpp"
#include "src/korin/Listener.hpp"

namespace korin {
namespace display {
class Stage;
class UIWidget;
}  // namespace display
class Mediator;

class MediatorMap {
public:
    explicit MediatorMap(const std::shared_ptr<display::Stage>& stage);
    ~MediatorMap();

    void bind(const ClassRecord* mediatorClass, const ClassRecord* viewClass);
    std::shared_ptr<Mediator> mediatorOf(const display::UIWidget* view) const;

private:
    void entered(const std::shared_ptr<display::UIWidget>& view);
    void left(const std::shared_ptr<display::UIWidget>& view);
    void make(const std::shared_ptr<display::UIWidget>& view, const ClassRecord* mediatorClass);

    std::weak_ptr<display::Stage> stage_;
    std::map<const ClassRecord*, const ClassRecord*> _classes;  // view class -> mediator class
    std::map<const display::UIWidget*, std::shared_ptr<Mediator>> _instances;
    Listener added_, removed_;
};

}  // namespace korin
