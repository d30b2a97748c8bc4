#pragma once
// The show's own clock. The show was made to take one step a frame on
// displays of 60 frames a second; on a display of any other rate, or a machine
// too slow for it, stepping once per shown frame would play it too fast or
// too slow against its music. So by default the show takes 60 steps a second
// of real time: the player sleeps until the next step is due, and a machine
// that has fallen more than a step behind takes steps without drawing them,
// a few at most in a row, to catch up. The other pace takes one step per shown
// frame, as fast as the display lets it.
#include <array>
#include <cstdint>

// Where the clock reads the time and sleeps: the machine's steady clock in
// the player, a simulated display and machine in the tests.
class TimeSource {
public:
    virtual double Seconds() = 0;  // from any fixed moment, never going back
    virtual void SleepUntil(double seconds) = 0;

protected:
    ~TimeSource() = default;
};

// The machine's steady clock; sleeping, not spinning.
class SteadyTime final : public TimeSource {
public:
    double Seconds() override;
    void SleepUntil(double seconds) override;
};

enum class ShowPace {
    Clock,    // 60 steps a second, whatever the display and the machine
    Display,  // one step per shown frame
};

// How a run went, for the player's --stats.
struct ShowStats {
    long steps = 0;
    long framesDrawn = 0;
    long stepsNotDrawn = 0;
    int mostNotDrawnInARow = 0;
    double seconds = 0.0;               // from the start to the last frame shown
    double frameTimeMs50 = 0.0;         // between frames shown: median
    double frameTimeMs99 = 0.0;         // and 99th percentile
};

class ShowClock {
public:
    static constexpr double STEPS_PER_SECOND = 60.0;
    // At least one step in this many is drawn, so that a machine far too slow
    // still shows the show moving (it then plays slower than its music).
    static constexpr int MOST_NOT_DRAWN_IN_A_ROW = 4;
    // Behind by more than this (the process was stopped, the machine stalled)
    // the clock starts again from now rather than rush to catch up.
    static constexpr double LARGEST_DEBT_SECONDS = 0.25;

    ShowClock(TimeSource& time, ShowPace pace) : time_(time), pace_(pace) {}

    // The show starts now: its first step is due at once. Without this the
    // first step starts the clock.
    void Start();

    // Before each step. True when the step is to be drawn, once it is due
    // (the clock sleeps until then); false when the show is more than a step
    // behind its clock and this step goes undrawn.
    bool DrawNextStep();
    // After a drawn step's frame has been shown.
    void FrameShown();

    // Seconds since the show started.
    double SecondsSinceStart();
    ShowStats Stats() const;

private:
    // Frame times in tenths of a millisecond, up to a second; longer ones
    // count in the last bin.
    static constexpr int BINS = 10000;

    double Percentile(double share) const;

    TimeSource& time_;
    const ShowPace pace_;
    bool started_ = false;
    double start_ = 0.0;   // when the show started
    double origin_ = 0.0;  // when step 0 was due: later than the start after a stall
    long step_ = -1;      // the step being taken
    long drawn_ = 0, notDrawn_ = 0;
    int notDrawnInARow_ = 0, mostNotDrawnInARow_ = 0;
    double lastShown_ = -1.0;  // when the last frame was shown; below 0 before the first
    std::array<std::uint32_t, BINS> frameTimes_{};
    long frameTimeCount_ = 0;
};
