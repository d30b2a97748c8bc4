#pragma once
// Which of the show's steps (60 a second) make the frames of a capture at
// another rate. For a rate that divides 60 a frame covers the same number of
// steps each time and shows the last of them, or their mean; for any other
// rate (50, 60000/1001) a frame shows the step nearest its time. Steps count
// from the capture's first.
#include "apps/kelcapture/CaptureOptions.h"

class StepPicker {
public:
    StepPicker(FrameRate rate, bool blend);

    // The frame that the step ends (its last or, for other rates, its one
    // step), or -1 when none does.
    long FrameEndingAt(long step) const;
    // The steps whose mean makes a frame: 1 unless blending.
    int StepsPerFrame() const { return blend_ ? stepsPerFrame_ : 1; }
    // The first frame that shows `step` or a later one.
    long FirstFrameFrom(long step) const;

private:
    // The step a frame shows, for a rate that does not divide 60.
    long NearestStep(long frame) const;

    FrameRate rate_;
    bool blend_;
    long stepsPerFrame_ = 0;  // 0 for a rate that does not divide 60
};
