/*
 * Paces the show's steps and gathers its frame figures. On the clock pace DrawNextStep works out
 * each step's due time from origin_, then sleeps until it, draws at once or skips the drawing.
 * FrameShown sorts the times between shown frames into bins, which Stats reads back as
 * percentiles. A stall moves origin_ but not start_, so the reported seconds include it.
 */
#include "demo/ShowClock.h"

#include <algorithm>
#include <chrono>

#include "platform/system/Sleep.h"

double SteadyTime::Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyTime::SleepUntil(double seconds) { platform::SleepSeconds(seconds - Seconds()); }

void ShowClock::Start()
{
    started_ = true;
    start_ = origin_ = time_.Seconds();
}

bool ShowClock::DrawNextStep()
{
    if (!started_)
        Start();
    const double now = time_.Seconds();
    ++step_;
    if (pace_ == ShowPace::Display) {
        ++drawn_;
        return true;
    }
    constexpr double STEP = 1.0 / STEPS_PER_SECOND;
    double due = origin_ + double(step_) * STEP;
    // If step 60, due at 1.0 s, comes at 1.4 s, origin_ moves by 0.4 s: this step is drawn now and
    // the next is due 1/60 s later.
    if (now - due > LARGEST_DEBT_SECONDS) {
        origin_ += now - due;
        due = now;
    }
    // More than a step behind: the next step is due already.
    if (now - due > STEP && notDrawnInARow_ < MOST_NOT_DRAWN_IN_A_ROW) {
        // After four undrawn steps in a row the fifth is drawn however late it is, which sets the
        // row back to 0.
        ++notDrawn_;
        mostNotDrawnInARow_ = std::max(mostNotDrawnInARow_, ++notDrawnInARow_);
        return false;
    }
    notDrawnInARow_ = 0;
    if (now < due)
        time_.SleepUntil(due);
    ++drawn_;
    return true;
}

void ShowClock::FrameShown()
{
    const double now = time_.Seconds();
    if (lastShown_ >= 0.0) {
        // A gap of 16.72 ms goes to bin 167, which Percentile gives back as its middle, 16.75 ms.
        const int bin = std::clamp(int((now - lastShown_) * 10000.0), 0, BINS - 1);
        ++frameTimes_[std::size_t(bin)];
        ++frameTimeCount_;
    }
    lastShown_ = now;
}

double ShowClock::SecondsSinceStart() { return started_ ? time_.Seconds() - start_ : 0.0; }

double ShowClock::Percentile(double share) const
{
    if (frameTimeCount_ == 0)
        return 0.0;
    // The smallest frame time that at least `share` of the frames do not exceed.
    const long wanted = std::max(1L, long(share * double(frameTimeCount_) + 0.999999));
    long seen = 0;
    for (int bin = 0; bin < BINS; ++bin) {
        seen += frameTimes_[std::size_t(bin)];
        if (seen >= wanted)
            return (bin + 0.5) / 10.0;
    }
    return BINS / 10.0;
}

ShowStats ShowClock::Stats() const
{
    ShowStats stats;
    stats.steps = step_ + 1;
    stats.framesDrawn = drawn_;
    stats.stepsNotDrawn = notDrawn_;
    stats.mostNotDrawnInARow = mostNotDrawnInARow_;
    stats.seconds = lastShown_ >= 0.0 ? lastShown_ - start_ : 0.0;
    stats.frameTimeMs50 = Percentile(0.50);
    stats.frameTimeMs99 = Percentile(0.99);
    return stats;
}
