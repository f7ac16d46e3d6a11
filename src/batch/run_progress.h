// What a run tells as it goes, and how it is stopped: for a window that runs it in a thread.
#pragma once

namespace zelk {

class TRunProgress {
  public:
    virtual ~TRunProgress() = default;
    /// `analyses` have gone to every sink so far. Called from the run's thread.
    virtual void Done(long analyses) = 0;
    /// Whether the run is to stop: it then fails as RunCancelledText, leaving what a failed
    /// run leaves. Called from the run's thread; may be asked from any thread.
    virtual bool Cancelled() const = 0;
};

} // namespace zelk
