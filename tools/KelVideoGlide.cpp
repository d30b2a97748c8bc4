// The video object's Glide mode: the 3-D board opened on the display, whose
// flip chain it then draws into and flips itself.
#include "platform/glide/GlideBoard.h"
#include "platform/glide/GlideRules.h"
#include "platform/window/Window.h"
#include "tools/ErrorBox.h"
#include "tools/KelVideo.h"

namespace {

constexpr const char* VIDEO_ERROR = "KelVideo Error";

}  // namespace

void KelVideo::StartGlide()
{
    Use3DColourFormat();
    if (videoDisabled == 1)
        return;
    mode = VideoMode::Glide;
    // The board opens at the resolutions it has, and at no other size.
    const int resolution = platform::ResolutionOfSize(width, height);
    if (resolution == platform::GR_RESOLUTION_NONE)
        FatalError(VIDEO_ERROR, "Couldn't start Glide mode", -3);
    platform::grGlideInit();
    platform::BoardInfo hardware;
    if (!platform::grSstQueryHardware(&hardware))
        FatalError(VIDEO_ERROR, "Couldn't start Glide mode", -3);
    platform::grSstSelect(0);
    platform::grSstWinOpen(primary, resolution, platform::GR_REFRESH_60Hz, platform::GR_COLORFORMAT_ARGB,
                           platform::GR_ORIGIN_UPPER_LEFT, 2, 0);
    platform::grClipWindow(0, 0, width - 1, height - 1);
}

void KelVideo::CloseGlide()
{
    if (mode == VideoMode::Glide)
        platform::grGlideShutdown();
    platform::ShowWindow(window, false);
}
