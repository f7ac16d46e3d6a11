#include "uncertainty/worker_pool.h"

namespace zelk {

int ThreadsFor(int requested) {
#if ZELK_ONE_THREAD
    // A build without threads (the browser's) draws on the run's own thread, with the same
    // figures: they do not depend on how the draws are shared out.
    (void)requested;
    return 1;
#endif
    if (requested > 0)
        return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? int(cores) : 1;
}

TWorkerPool::TWorkerPool(int threads) {
    for (int t = 1; t < ThreadsFor(threads); ++t)
        Workers.emplace_back([this, t] { Serve(t); });
}

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Stopping = true;
    }
    Changed.notify_all();
    for (std::thread& w : Workers)
        w.join();
}

void TWorkerPool::Share(int thread) {
    for (std::size_t item; (item = Next.fetch_add(1)) < Count;) {
        try {
            (*Work)(item, thread);
        } catch (...) {
            std::lock_guard<std::mutex> lock(Mutex);
            if (!Error)
                Error = std::current_exception();
        }
    }
}

void TWorkerPool::Serve(int thread) {
    std::size_t done = 0; // the jobs this worker has taken part in
    std::unique_lock<std::mutex> lock(Mutex);
    for (;;) {
        Changed.wait(lock, [&] { return Stopping || Job != done; });
        if (Stopping)
            return;
        done = Job;
        lock.unlock();
        Share(thread);
        lock.lock();
        if (--Busy == 0)
            Changed.notify_all();
    }
}

void TWorkerPool::ForEach(std::size_t count, const std::function<void(std::size_t, int)>& work) {
    Start(count, work);
    Finish();
}

void TWorkerPool::Start(std::size_t count, const std::function<void(std::size_t, int)>& work) {
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Work = &work;
        Count = count;
        Next = 0;
        Busy = int(Workers.size());
        Error = nullptr;
        ++Job;
    }
    Changed.notify_all();
}

void TWorkerPool::Finish() {
    Share(0);
    std::unique_lock<std::mutex> lock(Mutex);
    Changed.wait(lock, [this] { return Busy == 0; });
    Work = nullptr;
    if (Error)
        std::rethrow_exception(std::exchange(Error, nullptr));
}

void TWorkerPool::FinishQuietly() noexcept {
    if (!Started())
        return;
    try {
        Finish();
    } catch (...) { // the failure already on its way out matters more
    }
}

} // namespace zelk
