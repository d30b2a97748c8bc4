#include "apps/kelcapture/StepPicker.h"

StepPicker::StepPicker(FrameRate rate, bool blend) : rate_(rate), blend_(blend)
{
    if (rate.denominator == 1 && 60 % rate.numerator == 0)
        stepsPerFrame_ = 60 / rate.numerator;
}

long StepPicker::NearestStep(long frame) const
{
    // round(frame * 60 * denominator / numerator), halves up, in integers.
    const long long twice = 2LL * frame * 60 * rate_.denominator + rate_.numerator;
    return long(twice / (2LL * rate_.numerator));
}

long StepPicker::FrameEndingAt(long step) const
{
    if (stepsPerFrame_ != 0)
        return (step + 1) % stepsPerFrame_ == 0 ? (step + 1) / stepsPerFrame_ - 1 : -1;
    // At most 60 frames a second: at most one frame per step, and it is near
    // step * rate / 60.
    const long guess = long((long long)step * rate_.numerator / (60LL * rate_.denominator));
    for (long frame = guess > 0 ? guess - 1 : 0; frame <= guess + 1; ++frame)
        if (NearestStep(frame) == step)
            return frame;
    return -1;
}

long StepPicker::FirstFrameFrom(long step) const
{
    if (stepsPerFrame_ != 0)
        return step / stepsPerFrame_;
    long frame = long((long long)step * rate_.numerator / (60LL * rate_.denominator));
    frame = frame > 0 ? frame - 1 : 0;
    while (NearestStep(frame) < step)
        ++frame;
    return frame;
}
