#pragma once
// The working colour format as the engine packs and combines its colours:
// (r << redShift) + (g << greenShift) + b, each component from 0 to its
// maximum. It belongs to the video object, which changes it when a hardware
// renderer starts, so the engine reads it at the moment it makes a colour.
struct ColourFormat {
    int redShift = 0, greenShift = 0;
    unsigned redMask = 0, greenMask = 0, blueMask = 0;
    int maxR = 0, maxG = 0, maxB = 0;

    unsigned Pack(int r, int g, int b) const
    {
        return (unsigned(r) << redShift) + (unsigned(g) << greenShift) + unsigned(b);
    }
};

// The video object's working colour format as it is now.
ColourFormat WorkingColourFormat();
