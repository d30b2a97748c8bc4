#pragma once
#include <climits>

/// @file
/// The engine's one conversion of doubles to int.

/// Double to int toward zero, as every conversion of the engine is. Values an
/// int cannot hold (a vertex almost on the camera plane projects that far) end
/// at the nearest limit instead of being undefined; NaN gives 0.
inline int TruncToInt(double value)
{
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    if (value != value)
        return 0;
    return static_cast<int>(value);
}
