#pragma once
// Timing for the benchmarks: the best of a few runs.

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <vector>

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

// One piece of work to time, after an untimed `prepare`.
struct Timed {
    std::function<void()> prepare;
    std::function<void()> work;
};

// The best times in milliseconds of `runs` runs of each of `timed`, measured in turn, run after
// run: a slow spell of the machine falls on all of them alike, not on one of them.
inline std::vector<double> BestMsInTurn(int runs, const std::vector<Timed>& timed) {
    std::vector<double> best(timed.size(), std::numeric_limits<double>::max());
    for (int i = 0; i < runs; ++i)
        for (std::size_t j = 0; j < timed.size(); ++j)
            best[j] = std::min(best[j], BestMs(1, timed[j].prepare, timed[j].work));
    return best;
}

}  // namespace tw::bench
