// Threads that share out the items of one job at a time: the analyses of a batch, whose draws
// are computed on every core while the run stays one pass.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zelk {

class TWorkerPool {
public:
    /// A pool of `threads` in all, the calling thread one of them; 0 for one per core.
    explicit TWorkerPool(int threads);
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;
    ~TWorkerPool();

    int Threads() const { return int(Workers.size()) + 1; }

    /// Calls work(item, thread) for every item from 0 to count - 1, spread over the threads
    /// (`thread` from 0, the calling thread's 0, for what each thread reuses), and returns when
    /// every item is done; then raises the first exception a call raised.
    void ForEach(std::size_t count, const std::function<void(std::size_t, int)>& work);

    /// ForEach in two halves, so that the calling thread does other work while the other
    /// threads begin on the items: Start hands them the job and returns at once; Finish has the
    /// calling thread share in what is left, and returns, or raises, as ForEach. `work` must
    /// live until Finish returns, and every Start must have its Finish, also on the way out of a
    /// failure (FinishQuietly, which raises nothing).
    void Start(std::size_t count, const std::function<void(std::size_t, int)>& work);
    void Finish();
    void FinishQuietly() noexcept;
    /// Whether a job is started and not finished.
    bool Started() const { return Work != nullptr; }

private:
    void Serve(int thread);
    void Share(int thread);

    std::vector<std::thread> Workers;
    std::mutex Mutex;
    std::condition_variable Changed;
    const std::function<void(std::size_t, int)>* Work = nullptr;
    std::size_t Count = 0;
    std::atomic<std::size_t> Next{0};
    std::size_t Job = 0; // the number of jobs begun
    int Busy = 0;        // workers still on the current job
    bool Stopping = false;
    std::exception_ptr Error;
};

/// The threads that `requested` (0: one per core) comes to on this machine.
int ThreadsFor(int requested);

} // namespace zelk
