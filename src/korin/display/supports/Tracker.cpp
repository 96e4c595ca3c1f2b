/*
 * Keeps recent movements and their durations in ring buffers; start must precede the updates,
 * since each update measures from the last stored point and time.
 */
#include "src/korin/display/supports/Tracker.hpp"

#include <algorithm>

namespace korin::display {

void Tracker::start(double x, double y, double time) {
    lastX = x;
    lastY = y;
    lastTime = time;
    deltaX = 0;
    deltaY = 0;
    numSamples = 0;
}

void Tracker::update(double x, double y, double time) {
    double elapsed = time - lastTime;
    deltaX = x - lastX;
    deltaY = y - lastY;
    lastX = x;
    lastY = y;
    lastTime = time;
    int place = numSamples % sampleSize;
    meanX[place] = deltaX;
    meanY[place] = deltaY;
    meanTime[place] = elapsed;
    ++numSamples;
}

double Tracker::getAverage(const Samples& values, int count) {
    int n = std::min(sampleSize, count);
    if (n <= 0) return 0;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += values[i];
    return sum / n;
}

double Tracker::getVelocityX() const {
    double time = getAverage(meanTime, numSamples);
    // Dividing the means equals total distance by total time: moves of 4 and 8 points in 0.01 and
    // 0.03 seconds give 6 / 0.02 = 300, so longer samples weigh more.
    return time > 0 ? getAverage(meanX, numSamples) / time : 0;
}

double Tracker::getVelocityY() const {
    double time = getAverage(meanTime, numSamples);
    return time > 0 ? getAverage(meanY, numSamples) / time : 0;
}

}  // namespace korin::display
