#pragma once
// Follows one pointer and estimates its velocity from its last five moves.
//
// Update number n (from 0 after a start) writes ring place n mod 5; the averages read
// only the places written since the last start, so a new swipe never mixes in the
// moves of an earlier one.
#include <array>

namespace korin::display {

class Tracker {
public:
    static constexpr int sampleSize = 5;
    using Samples = std::array<double, sampleSize>;

    double lastX = 0, lastY = 0, lastTime = 0;  // time in seconds
    double deltaX = 0, deltaY = 0;
    int numSamples = 0;
    Samples meanX{}, meanY{}, meanTime{};

    void start(double x, double y, double time);
    void update(double x, double y, double time);
    // Points per second; 0 when the mean elapsed time is 0 or less.
    double getVelocityX() const;
    double getVelocityY() const;
    struct Velocity {
        double x = 0, y = 0;
    };
    Velocity getVelocity() const { return {getVelocityX(), getVelocityY()}; }
    // The mean of the first min(5, count) places.
    static double getAverage(const Samples& values, int count);
};

}  // namespace korin::display
