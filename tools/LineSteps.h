#pragma once
/// @file
/// The one line walk of the toolkit's 2-D lines and the software renderer's
/// lines: Bresenham between two end points, both drawn, each pixel handed to
/// plot(x, y). The ends are put in increasing order along the major axis
/// first, so a line and its reverse light the same pixels.
#include <cstdlib>
#include <utility>

/// Hands every pixel of the line from (x0, y0) to (x1, y1), both ends
/// included, to plot(x, y): one per step along the major axis.
template <class Plot>
void WalkLineSteps(int x0, int y0, int x1, int y1, Plot plot)
{
    if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int ystep = y1 > y0 ? 1 : -1;
        const int dx = x1 - x0, dy = std::abs(y1 - y0);
        int error = 2 * dy - dx;
        int y = y0;
        plot(x0, y);
        for (int x = x0 + 1; x <= x1; ++x) {
            if (error >= 0) {
                y += ystep;
                error += 2 * (dy - dx);
            } else {
                error += 2 * dy;
            }
            plot(x, y);
        }
    } else {
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const int xstep = x1 > x0 ? 1 : -1;
        const int dy = y1 - y0, dx = std::abs(x1 - x0);
        int error = 2 * dx - dy;
        int x = x0;
        plot(x, y0);
        for (int y = y0 + 1; y <= y1; ++y) {
            if (error >= 0) {
                x += xstep;
                error += 2 * (dx - dy);
            } else {
                error += 2 * dx;
            }
            plot(x, y);
        }
    }
}
