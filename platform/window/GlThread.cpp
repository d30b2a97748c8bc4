#include "platform/window/GlThread.h"

#include <SDL.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/system/CorePlacement.h"
#include "platform/system/HelperThread.h"
#include "platform/system/ThisProcess.h"
#include "platform/window/GlContext.h"

namespace platform {

namespace detail {
bool MainGlWindow(SDL_Window** window, SDL_GLContext* context);
}

namespace {

class GlThread {
public:
    GlThread(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context)
    {
        thread_ = std::thread([this] { Serve(); });
    }

    ~GlThread()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
        SDL_GL_MakeCurrent(window_, context_);
    }

    bool OnThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    std::thread& Thread() { return thread_; }

    void Post(std::function<void()> work)
    {
        // The context is current on one thread at a time; releasing it here
        // lands what the caller drew with it meanwhile.
        if (callerHolds_) {
            SDL_GL_MakeCurrent(window_, nullptr);
            callerHolds_ = false;
        }
        {
            std::unique_lock lock(mutex_);
            // A program that draws faster than the thread can send holds on
            // here, rather than queue frame after frame.
            changed_.wait(lock, [this] { return work_.size() < MAX_QUEUED; });
            work_.push_back(std::move(work));
        }
        changed_.notify_all();
    }

    bool TakeBack()
    {
        if (callerHolds_)
            return true;
        {
            std::unique_lock lock(mutex_);
            wanted_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return work_.empty() && !holds_; });
            wanted_ = false;
        }
        callerHolds_ = SDL_GL_MakeCurrent(window_, context_) == 0;
        return callerHolds_;
    }

private:
    void Serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stopping_ || !work_.empty() || (wanted_ && holds_); });
            if (!work_.empty()) {
                std::function<void()> next = std::move(work_.front());
                const bool take = !holds_;
                lock.unlock();
                if (take)
                    SDL_GL_MakeCurrent(window_, context_);
                next();
                ReviewFrameThreadPlacement();
                lock.lock();
                holds_ = true;
                work_.pop_front();
                if (work_.size() + 1 == MAX_QUEUED)
                    changed_.notify_all();
                continue;
            }
            if (holds_) {
                // The caller wants the context, or the thread stops: releasing
                // it lands the last of the work on this thread.
                lock.unlock();
                SDL_GL_MakeCurrent(window_, nullptr);
                lock.lock();
                holds_ = false;
                changed_.notify_all();
                continue;
            }
            if (stopping_)
                break;
        }
        // What SDL keeps for each thread (its current context) is freed only
        // when the thread says so.
        lock.unlock();
        SDL_TLSCleanup();
    }

    // A frame posts four or five pieces of work: this is a few frames.
    static constexpr std::size_t MAX_QUEUED = 16;

    SDL_Window* window_;
    SDL_GLContext context_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> work_;  // the front runs while the thread is busy
    bool holds_ = false;                      // the context is current on the thread
    bool wanted_ = false;                     // the caller waits for it
    bool stopping_ = false;
    bool callerHolds_ = true;                 // the caller's side only
    std::thread thread_;
};

GlThread* glThread = nullptr;
int owner = 0;  // the process that started the thread: a child forked from it has none

bool Running() { return glThread && owner == ThisProcess(); }

}  // namespace

bool StartGlThread()
{
    if (glThread)
        return true;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Only an X11 window shows frames read out on the processor (its shared
    // image); elsewhere the frame's pixels are wanted at once anyway.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!HelperThread::TwoCores() || !driver || std::strcmp(driver, "x11") != 0 ||
        !detail::MainGlWindow(&window, &context) || !MakeGlContextCurrent() || !GlRasterisesOnProcessor())
        return false;
    glThread = new GlThread(window, context);
    owner = ThisProcess();
    PlaceFrameThreads(glThread->Thread());
    // The context is the caller's again before the process tears anything down.
    std::atexit(StopGlThread);
    return true;
}

bool GlThreadRunning() { return Running(); }

void PostGl(std::function<void()> work)
{
    if (Running() && !glThread->OnThread()) {
        glThread->Post(std::move(work));
        return;
    }
    if (MakeGlContextCurrent())
        work();
}

void StopGlThread()
{
    if (!Running())
        return;
    delete glThread;
    glThread = nullptr;
    ReleaseFrameThreads();
}

void ShareCoresWithDriver()
{
    if (!MakeGlContextCurrent() || !GlRasterisesOnProcessor())
        return;
    // A watching helper would take a core from the driver's rasterisers.
    // Where the driver's work runs on the drawing thread, between one mesh's
    // pieces and the next, the helper is asleep whenever a piece comes and
    // wakes too late to share much of it: the hand-overs cost more than it
    // gives.
    HelperThread::SetSharing(Running() ? HelperThread::Sharing::Sleeping : HelperThread::Sharing::Off);
}

namespace detail {
bool TakeGlContextBack() { return glThread->OnThread() || glThread->TakeBack(); }
}  // namespace detail

}  // namespace platform
