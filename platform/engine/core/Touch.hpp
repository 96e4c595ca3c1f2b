/*
 * Holds the start, previous and current location of one pointer, with moveTo() shifting current
 * into previous.
 */
#pragma once
// One pointer's touch. Locations are in world (design-resolution) points.
#include "platform/engine/core/Geometry.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch {
public:
    Touch(int id, const Vec2& location)
        : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Starting at x 0 and moving to 5, then 8, gives a delta of 3 while the start stays 0. Before
    // any move the delta is zero.
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
