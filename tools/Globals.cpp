#include "tools/Globals.h"

// One translation unit, so that the construction order is the order of definition.
KelApp kelApp;
KelVideo kelVideo;
KelMusic kelMusic;
