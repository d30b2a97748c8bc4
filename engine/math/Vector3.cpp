/*
 * Scales a vector to unit length in place: (3, 0, 4) becomes (0.6, 0, 0.8).
 */
#include "engine/math/Vector3.h"

#include <cmath>

void Vector3::Normalize()
{
    double length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0) {
        x /= length;
        y /= length;
        z /= length;
    }
}
