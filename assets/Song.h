#pragma once
#include <vector>

// The demo's music as a FastTracker 2 module: synthesised instruments and an original tune, with the
// synchronisation commands the timeline waits for.
std::vector<unsigned char> ComposeSong();
