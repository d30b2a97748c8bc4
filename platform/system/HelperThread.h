#pragma once
/// @file
/// A second thread for the frame's work that splits into parts (a mesh's
/// vertex transforms, a renderer's drawing operation, the widening and
/// scaling of a frame on its way to the window): the caller runs part 0, then
/// the caller and the helper each take the next part nobody has taken until
/// none is left, and the call returns when all are done.
///
/// Nothing waits for a thread that is not running. A part nobody has taken is
/// the caller's, so a helper that the scheduler keeps from running (another
/// program has the processor) costs the caller no more than doing the work
/// alone; while the helper finishes a part it took, the caller goes on with
/// the rest, and waits only for that one part.
///
/// Between pieces the helper keeps watching for the next one for a short
/// while before it sleeps: the pieces of one frame come close together, and
/// waking a sleeping thread costs about as much as a small mesh takes to
/// draw. Watching pays only while the two threads have a core each. Once other
/// threads of the process want the cores (a driver rasterising on the
/// processor), the helper sleeps between pieces at once, or takes no work at
/// all (SetSharing). Once other programs want them (watching helpers left
/// every piece to the caller for a while), it sleeps between pieces for a
/// while, then tries watching again.
/// One thread at a time gives it work, and a piece gives it none.
#include <atomic>
#include <cstdint>
#include <thread>

namespace platform {

/// A thread that takes parts of a piece of work while the caller takes the
/// others. The thread starts with the first piece and is stopped and joined
/// by the destructor; in a process forked from the owner every part runs on
/// the caller.
class HelperThread {
public:
    HelperThread() = default;
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    /// How every helper of the process shares the work, from SetSharing on.
    enum class Sharing {
        Watching,  ///< a waiting thread watches a while, then sleeps (the start)
        /// the helper sleeps between pieces; the caller watches only briefly
        /// for a part the helper took
        Sleeping,
        Off,  ///< no helper: every part runs on the caller, in order
    };

    /// The most parts a piece may have.
    static constexpr int MAX_PARTS = 64;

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

    /// How many parts to cut work into, of `most` at most: two while the
    /// helpers have processors of their own (the fewest hand-overs: many
    /// small parts cost the software renderer 4 % of its frames), more while
    /// other programs keep them from running, so that the caller waits only
    /// for a small part when the helper is put aside in the middle of one.
    static int PartsToShare(int most);

    /// work(part) for every part from 0 to parts - 1 (2 to MAX_PARTS; fewer
    /// or more run here, in order): part 0 here, the others each taken by
    /// whichever thread is free first; returns when all have run. Where the
    /// helper is of no use (Useful) all run here, in order.
    /// The work is called where it lies, never copied: a piece of a frame
    /// allocates nothing.
    template <class Work>
    void Run(int parts, const Work& work)
    {
        RunPiece(parts, &work, [](const void* piece, int part) { (*static_cast<const Work*>(piece))(part); });
    }

    /// Run(2, work): part 0 here, part 1 on the helper unless it has not
    /// taken it by the time part 0 is done.
    template <class Work>
    void Run(const Work& work)
    {
        Run(2, work);
    }

    /// Holds the helper back as if the scheduler never ran it: it takes no
    /// part until let go (for tests of what the caller then does).
    void HoldBack(bool held);

private:
    using PieceCall = void (*)(const void* piece, int part);
    void RunPiece(int parts, const void* piece, PieceCall call);
    int TakePart();
    void NoteWatchedPiece(bool missed);
    void Serve();

    int owner_ = 0;           // the process that started the thread
    unsigned pieceCount_ = 0;  // pieces handed over so far; the caller's side only
    // Since when (steady clock ticks) watching helpers have let every piece go
    // by; 0 when the last one was taken. The caller's side only.
    std::int64_t missingSince_ = 0;
    // The piece under way and its next untaken part: piece number << 32 |
    // parts << 16 | next part. Taking a part changes the whole word, so a
    // thread that saw an older piece takes nothing of this one.
    std::atomic<std::uint64_t> claim_{0};
    std::atomic<unsigned> posted_{0};        // the last piece handed over; the helper sleeps on it
    std::atomic<int> helperFinished_{0};     // parts of the piece under way the helper has done
    const void* piece_ = nullptr;            // the work and how to call it: set before the piece is
    PieceCall call_ = nullptr;               // posted, read by the helper once it has taken a part
    std::atomic<bool> watching_{false};      // the helper is awake, watching for a piece
    std::atomic<bool> held_{false};
    std::atomic<bool> stopping_{false};      // set before posted_ is raised
    std::thread thread_;
};

/// The one helper of the process, shared by the pipeline, the renderers and the
/// display so that no two helpers wait for work side by side.
HelperThread& SharedHelperThread();

/// The most parts ShareRange cuts a range into.
constexpr int MAX_RANGE_PARTS = 8;

/// work(first, end) over the items 0 to count - 1: shared with the helper
/// when there are at least `minShared` items and the helper is useful, in
/// parts (PartsToShare) of at least half `minShared` items; else in one go
/// here.
template <class Work>
void ShareRange(int count, int minShared, const Work& work)
{
    if (count < minShared || count < 2 || !HelperThread::Useful()) {
        work(0, count);
        return;
    }
    const int partItems = minShared / 2 > 0 ? minShared / 2 : 1;
    const int most = HelperThread::PartsToShare(MAX_RANGE_PARTS);
    const int parts = count / partItems < 2 ? 2 : count / partItems > most ? most : count / partItems;
    const auto boundary = [&](int part) { return static_cast<int>(static_cast<long long>(count) * part / parts); };
    SharedHelperThread().Run(parts, [&](int part) { work(boundary(part), boundary(part + 1)); });
}

}  // namespace platform
