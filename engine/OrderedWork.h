#pragma once
// Independent pieces of work run on a few threads of their own, begun in the order given, while
// the caller takes their results in that order: the caller can go on with the first result while
// later pieces are still being worked on.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace tw {

template <class Result>
class OrderedWork {
public:
    // Begins `jobs` on up to `threads` threads (at least one): each thread takes the next job not
    // yet begun. When the system gives no thread at all, Wait does the jobs itself.
    OrderedWork(std::vector<std::function<Result()>> jobs, unsigned threads)
        : jobs_(std::move(jobs)), results_(jobs_.size()) {
        const std::size_t count = std::min<std::size_t>(std::max(threads, 1u), jobs_.size());
        try {
            for (std::size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // As many threads as the system gave.
        }
    }
    ~OrderedWork() { StopAndWait(); }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // The result of job `index`, once it is done, handed over to the caller (once for each job);
    // nothing for a job dropped by StopAndWait.
    std::optional<Result> Wait(std::size_t index) {
        if (threads_.empty()) {
            while (!stopped_ && next_ <= index) {
                const std::size_t job = next_++;
                results_[job] = jobs_[job]();
            }
            return std::move(results_[index]);
        }
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return results_[index].has_value() || (stopped_ && index >= next_); });
        return std::move(results_[index]);
    }

    // Drops the jobs not yet begun and waits for those begun.
    void StopAndWait() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            done_.notify_all();
        }
        for (auto& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    // The threads worth using for archive work on this machine: its cores, at most two (each
    // archive worked on at once holds its content in memory).
    static unsigned ArchiveThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 2u); }

private:
    void Work() {
        for (;;) {
            std::size_t index;
            {
                std::lock_guard lock(mutex_);
                if (stopped_ || next_ == jobs_.size()) return;
                index = next_++;
            }
            Result result = jobs_[index]();
            std::lock_guard lock(mutex_);
            results_[index] = std::move(result);
            done_.notify_all();
        }
    }

    std::vector<std::function<Result()>> jobs_;
    std::vector<std::optional<Result>> results_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::size_t next_ = 0;
    bool stopped_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tw
