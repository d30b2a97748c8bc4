#pragma once
#include "tools/KelApp.h"
#include "tools/KelMusic.h"
#include "tools/KelVideo.h"

// The toolkit's three process-wide objects, constructed in this order before
// main and destroyed in the reverse order at exit.
extern KelApp kelApp;
extern KelVideo kelVideo;
extern KelMusic kelMusic;
