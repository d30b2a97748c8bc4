#pragma once
/// @file
/// ColourFormat, the colour format the engine packs its colours in.

/// The working colour format as the engine packs and combines its colours:
/// (r << redShift) + (g << greenShift) + b, each component from 0 to its
/// maximum. It belongs to the video object, which changes it when a hardware
/// renderer starts, so the engine reads it at the moment it makes a colour.
struct ColourFormat {
    /// Bit positions of red and green in a packed colour; blue starts at bit 0.
    ///@{
    int redShift = 0, greenShift = 0;
    ///@}
    /// Bits of red, green and blue in a packed colour.
    ///@{
    unsigned redMask = 0, greenMask = 0, blueMask = 0;
    ///@}
    /// Largest value of each component: 31 in the 16-bit display format, 255
    /// once a hardware renderer has switched to 8:8:8.
    ///@{
    int maxR = 0, maxG = 0, maxB = 0;
    ///@}

    /// The packed colour of (r, g, b), each component from 0 to its maximum.
    /// Larger values are not clamped: they spill into the next component.
    unsigned Pack(int r, int g, int b) const
    {
        return (unsigned(r) << redShift) + (unsigned(g) << greenShift) + unsigned(b);
    }
};

/// The video object's working colour format as it is now.
ColourFormat WorkingColourFormat();
