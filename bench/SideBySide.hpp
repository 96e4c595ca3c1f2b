#pragma once
// The project's work timed beside a plain reference in one benchmark. Each round runs both,
// the order changing from round to round, so load from other processes on the machine
// falls on both sides alike. Which side goes first follows the parity of the round number's
// set bits (first, second, second, first, second, first, first, second, ...), not plain
// alternation: work that is itself heavier every other round (a battle whose clips turn a
// frame every few steps) would otherwise meet the same side first at its heavy rounds and
// tilt the ratio by a few per cent. The counters are each side's mean time per round in
// microseconds and their ratio, project / reference; run with --benchmark_repetitions=5 and
// read the median.
#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <string>

class SideBySide {
public:
    explicit SideBySide(benchmark::State& state, std::string prefix = "")
        : state_(state), prefix_(std::move(prefix)) {}

    template <class Project, class Reference>
    void round(Project&& project, Reference&& reference) {
        if (std::popcount(static_cast<unsigned long>(rounds_)) % 2 == 0) {
            project_ += seconds(project);
            reference_ += seconds(reference);
        } else {
            reference_ += seconds(reference);
            project_ += seconds(project);
        }
        ++rounds_;
    }

    double project_seconds() const { return project_; }
    double reference_seconds() const { return reference_; }

    // Writes the counters; call once after the timing loop.
    void report() {
        if (rounds_ == 0) return;
        state_.counters[prefix_ + "project_us"] = project_ / double(rounds_) * 1e6;
        state_.counters[prefix_ + "reference_us"] = reference_ / double(rounds_) * 1e6;
        state_.counters[prefix_ + "ratio"] = reference_ > 0 ? project_ / reference_ : 0;
    }

private:
    template <class Work>
    static double seconds(Work& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count();
    }

    benchmark::State& state_;
    std::string prefix_;
    double project_ = 0, reference_ = 0;
    long rounds_ = 0;
};
