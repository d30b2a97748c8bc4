#include "tools/KelApp.h"

#include "tools/Globals.h"

void KelApp::StopMusic() { kelMusic.Stop(); }
