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
        Workers_.emplace_back([this, t] { Serve(t); });
}

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard<std::mutex> lock(Mutex_);
        Stopping_ = true;
    }
    Changed_.notify_all();
    for (std::thread& w : Workers_)
        w.join();
}

void TWorkerPool::Share(int thread) {
    for (std::size_t item; (item = Next_.fetch_add(1)) < Count_;) {
        try {
            (*Work_)(item, thread);
        } catch (...) {
            std::lock_guard<std::mutex> lock(Mutex_);
            if (!Error_)
                Error_ = std::current_exception();
        }
    }
}

void TWorkerPool::Serve(int thread) {
    std::size_t done = 0; // the jobs this worker has taken part in
    std::unique_lock<std::mutex> lock(Mutex_);
    for (;;) {
        Changed_.wait(lock, [&] { return Stopping_ || Job_ != done; });
        if (Stopping_)
            return;
        done = Job_;
        lock.unlock();
        Share(thread);
        lock.lock();
        if (--Busy_ == 0)
            Changed_.notify_all();
    }
}

void TWorkerPool::ForEach(std::size_t count, const std::function<void(std::size_t, int)>& work) {
    {
        std::lock_guard<std::mutex> lock(Mutex_);
        Work_ = &work;
        Count_ = count;
        Next_ = 0;
        Busy_ = int(Workers_.size());
        Error_ = nullptr;
        ++Job_;
    }
    Changed_.notify_all();
    Share(0);
    std::unique_lock<std::mutex> lock(Mutex_);
    Changed_.wait(lock, [this] { return Busy_ == 0; });
    Work_ = nullptr;
    if (Error_)
        std::rethrow_exception(std::exchange(Error_, nullptr));
}

} // namespace zelk
