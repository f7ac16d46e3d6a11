// The pool of the draws' threads: every item once, on the threads asked for, the calling thread
// free between Start and Finish, and a failure raised once every item is done.
#include "uncertainty/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

namespace zelk {
namespace {

TEST(WorkerPool, EveryItemOnceOnTheThreadsAskedFor) {
    TWorkerPool pool(4);
    EXPECT_EQ(pool.Threads(), 4);
    EXPECT_EQ(TWorkerPool(1).Threads(), 1);
    for (const std::size_t count : {0u, 1u, 3u, 1000u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> calls(count);
        std::atomic<int> badThread{0};
        pool.ForEach(count, [&](std::size_t item, int thread) {
            ++calls[item];
            if (thread < 0 || thread >= 4)
                ++badThread;
        });
        for (const auto& c : calls)
            EXPECT_EQ(c, 1);
        EXPECT_EQ(badThread, 0);
    }
}

TEST(WorkerPool, StartLeavesTheCallerFreeAndFinishSharesInTheRest) {
    TWorkerPool pool(3);
    std::atomic<int> done{0};
    std::set<int> callers;
    const std::function<void(std::size_t, int)> work = [&](std::size_t, int thread) {
        if (thread == 0)
            callers.insert(thread); // only the calling thread writes it
        ++done;
    };
    pool.Start(500, work);
    EXPECT_TRUE(pool.Started());
    pool.Finish();
    EXPECT_FALSE(pool.Started());
    EXPECT_EQ(done, 500);
    // On one thread, the caller does it all in Finish.
    TWorkerPool alone(1);
    done = 0;
    alone.Start(50, work);
    EXPECT_EQ(done, 0);
    alone.Finish();
    EXPECT_EQ(done, 50);
    EXPECT_EQ(callers, std::set<int>{0});
}

TEST(WorkerPool, AFailureComesOnceEveryItemIsDone) {
    TWorkerPool pool(4);
    std::atomic<int> done{0};
    const std::function<void(std::size_t, int)> failing = [&](std::size_t item, int) {
        ++done;
        if (item % 7 == 3)
            throw std::runtime_error("item");
    };
    EXPECT_THROW(pool.ForEach(100, failing), std::runtime_error);
    EXPECT_EQ(done, 100);
    // Finished quietly, the failure is dropped; the pool takes the next job.
    pool.Start(100, failing);
    pool.FinishQuietly();
    EXPECT_FALSE(pool.Started());
    done = 0;
    pool.ForEach(10, [&](std::size_t, int) { ++done; });
    EXPECT_EQ(done, 10);
}

} // namespace
} // namespace zelk
