#pragma once
// Timing for the benchmarks: the best of a few runs.

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

namespace tw::bench {

// The best time in milliseconds of `runs` runs of `work`, each after an untimed `prepare`.
inline double BestMs(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

}  // namespace tw::bench
