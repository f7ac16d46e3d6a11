// What a run tells as it goes, and how it is stopped: for a window that runs it in a thread.
#pragma once

namespace zelk {

class TRunProgress {
public:
    virtual ~TRunProgress() = default;
    /// At least `analyses` are computed: called as analyses go to the sinks, and as the draws of
    /// each are done, from any of the run's threads, so calls may come out of their order.
    virtual void Done(long analyses) = 0;
    /// Whether the run is to stop: it then fails as RunCancelledText, leaving what a failed
    /// run leaves. Called from the run's thread; may be asked from any thread.
    virtual bool Cancelled() const = 0;
};

} // namespace zelk
