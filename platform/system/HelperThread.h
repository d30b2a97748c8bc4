#pragma once
/// @file
/// A second thread for the frame's work that splits in two (a mesh's vertex
/// transforms, a renderer's drawing operation, the widening of a frame on its
/// way to the window): the caller does part 0, the helper part 1 at the same
/// time, and the call returns when both are done.
/// Between pieces the helper keeps watching for the next one for a short while
/// before it sleeps: the pieces of one frame come close together, and waking a
/// sleeping thread costs about as much as a small mesh takes to draw.
/// Watching pays only while the two threads have a core each: once other
/// threads of the process want the cores (a driver rasterising on the
/// processor), the helper sleeps between pieces at once, and the caller then
/// never waits for it to wake (a part 1 it has not taken by the time part 0
/// is done runs on the caller), or it takes no work at all (SetSharing).
/// One thread at a time gives it work, and a piece gives it none.
#include <atomic>
#include <thread>

namespace platform {

/// A thread that runs part 1 of a piece of work while the caller runs part 0.
/// The thread starts with the first piece and is stopped and joined by the
/// destructor; in a process forked from the owner both parts run on the caller.
class HelperThread {
public:
    HelperThread() = default;
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    /// How every helper of the process shares the work, from SetSharing on.
    enum class Sharing {
        Watching,  ///< a waiting thread watches a while, then sleeps (the start)
        /// the helper sleeps between pieces, and a part 1 it has not taken by
        /// the time part 0 is done runs on the caller; the caller watches only
        /// briefly for one it took
        Sleeping,
        Off,       ///< no helper: both parts run on the caller, 0 then 1
    };

    /// True when the machine runs two threads at once (and the program may
    /// start threads: a browser page may not): with one processor two
    /// threads would only take turns.
    static bool TwoCores();

    /// True when work given to a helper is shared with it: two cores, and
    /// sharing not turned off.
    static bool Useful();

    /// Sets how the helpers share the work for the rest of the process (or
    /// until set again); a piece under way finishes as it began.
    static void SetSharing(Sharing sharing);

    /// work(1) on the helper while work(0) runs here; returns when both have.
    /// When the helper sleeps between pieces (Sharing::Sleeping) and has not
    /// taken part 1 by the time part 0 is done, part 1 runs here too: this
    /// thread never waits for it to wake. Where the helper is of no use
    /// (Useful) both run here, 0 then 1.
    /// The work is called where it lies, never copied: a piece of a frame
    /// allocates nothing.
    template <class Work>
    void Run(const Work& work)
    {
        RunPiece(&work, [](const void* piece, int part) { (*static_cast<const Work*>(piece))(part); });
    }

private:
    using PieceCall = void (*)(const void* piece, int part);
    void RunPiece(const void* piece, PieceCall call);
    void Serve();

    int owner_ = 0;  // the process that started the thread
    std::atomic<unsigned> posted_{0};    // pieces handed over so far
    std::atomic<unsigned> taken_{0};     // the last piece whose part 1 a thread took
    std::atomic<unsigned> finished_{0};  // the last piece the helper has done
    const void* piece_ = nullptr;        // the work and how to call it: set before posted_ is raised,
    PieceCall call_ = nullptr;           // read by the helper once it has taken part 1
    std::atomic<bool> stopping_{false};  // set before posted_ is raised
    std::thread thread_;
};

/// The one helper of the process, shared by the pipeline, the renderers and the
/// display so that no two helpers wait for work side by side.
HelperThread& SharedHelperThread();

/// work(first, end) over the items 0 to count - 1: in two halves side by side
/// on the shared helper when there are at least `minShared` of them and the
/// helper is useful, else in one go here.
template <class Work>
void ShareRange(int count, int minShared, const Work& work)
{
    if (count < minShared || !HelperThread::Useful()) {
        work(0, count);
        return;
    }
    const int half = count / 2;
    SharedHelperThread().Run([&](int part) { part == 0 ? work(0, half) : work(half, count); });
}

}  // namespace platform
