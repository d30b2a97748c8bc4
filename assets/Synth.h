#pragma once
#include "XmFile.h"

// The module's instruments, synthesised at 44100 Hz. Pitched ones are tuned so that a note sounds at its
// true pitch; drums play at their own rate on C-4.
xm::Instrument KickDrum();
xm::Instrument SnareDrum();
xm::Instrument ClosedHat();
xm::Instrument OpenHat();
xm::Instrument Crash();
xm::Instrument PluckBass();
xm::Instrument StringPad();
xm::Instrument SawLead();
xm::Instrument BellArp();
xm::Instrument NoiseRiser();
