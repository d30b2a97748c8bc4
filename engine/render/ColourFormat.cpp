/*
 * Copies the video object's current shifts, masks and maxima; a kept copy does not follow later
 * changes.
 */
#include "engine/render/ColourFormat.h"

#include "tools/Globals.h"

ColourFormat WorkingColourFormat()
{
    return ColourFormat{kelVideo.redShift, kelVideo.greenShift, kelVideo.redMask, kelVideo.greenMask,
                        kelVideo.blueMask, kelVideo.maxR,      kelVideo.maxG,     kelVideo.maxB};
}
