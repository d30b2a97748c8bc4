#pragma once
#include "tools/KelApp.h"
#include "tools/KelMusic.h"
#include "tools/KelVideo.h"

/// @file
/// The toolkit's three process-wide objects, constructed in this order before
/// main and destroyed in the reverse order at exit.

extern KelApp kelApp;      ///< the application: message pump and input
extern KelVideo kelVideo;  ///< the video object: display, surfaces and colour format
extern KelMusic kelMusic;  ///< the music and sound samples
