#include "tools/KelVideo.h"

#include <cstring>

KelVideo::KelVideo()
{
    std::strcpy(className, "Quorin!");
    std::strcpy(windowTitle, "Quorin");
}

KelVideo::~KelVideo() { Restore(); }

void KelVideo::Restore() {}
