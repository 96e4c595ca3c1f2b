#pragma once
// A node with one numeric value that value actions (korin::ChangeTo) move: a progress
// timer's or a loading bar's percent. Node kinds that have such a value implement it.
namespace engine {

class ValueTarget {
public:
    virtual ~ValueTarget() = default;
    virtual double getActionValue() const = 0;
    virtual void setActionValue(double value) = 0;
};

}  // namespace engine
