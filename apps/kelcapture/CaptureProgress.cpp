/*
 * Keeps one status line on standard error up to date, returning early from every drawing call when
 * that is no terminal. FrameDone stores the figures and limits how often Draw composes the line,
 * while Finish calls Draw regardless of the time passed. Clear and Finish reset drawn_, so the
 * next FrameDone draws at once instead of waiting out the interval.
 */
#include "apps/kelcapture/CaptureProgress.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr auto REDRAW_EVERY = std::chrono::milliseconds(250);

// 75 -> "1:15", 3725 -> "1:02:05".
void FormatDuration(double seconds, char* out, std::size_t size)
{
    // Rounded to whole seconds before it is split, so 59.6 gives 1:00 and not 0:60; zero or less
    // gives 0:00.
    const long whole = seconds > 0 ? long(seconds + 0.5) : 0;
    if (whole >= 3600)
        std::snprintf(out, size, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(out, size, "%ld:%02ld", whole / 60, whole % 60);
}

}  // namespace

CaptureProgress::CaptureProgress(long totalFrames)
    : shown_(isatty(STDERR_FILENO) == 1), total_(totalFrames)
{
}

void CaptureProgress::FrameDone(long done, unsigned long long bytes)
{
    if (!shown_)
        return;
    bytes_ = bytes;
    const auto now = std::chrono::steady_clock::now();
    // The first call sets the baseline and is drawn without a rate. Frames done by then are left
    // out of it: a first call at 1 and another at 61 two seconds later give 60 / 2 = 30 fps.
    if (firstFrame_ < 0) {
        firstFrame_ = done;
        start_ = now;
    } else if (drawn_ && now - lastDraw_ < REDRAW_EVERY) {
        return;
    }
    lastDraw_ = now;
    Draw(done);
}

void CaptureProgress::Draw(long done)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double fps = firstFrame_ >= 0 && seconds > 0 ? double(done - firstFrame_) / seconds : 0.0;
    char rate[64] = "";
    if (fps > 0 && total_ > 0) {
        char left[32];
        FormatDuration(double(total_ - done) / fps, left, sizeof left);
        std::snprintf(rate, sizeof rate, "  %.1f fps  %s left", fps, left);
    } else if (fps > 0) {
        std::snprintf(rate, sizeof rate, "  %.1f fps", fps);
    }
    char of[32] = "";
    if (total_ > 0)
        std::snprintf(of, sizeof of, "/%ld", total_);
    char size[32] = "";
    if (bytes_ > 0)
        std::snprintf(size, sizeof size, "  %.1f MB", double(bytes_) / 1e6);
    // Carriage return, the figures, then erase what a longer line left.
    std::fprintf(stderr, "\rframe %ld%s  scene %d%s%s\033[K", done, of, scene_, rate, size);
    std::fflush(stderr);
    drawn_ = true;
}

void CaptureProgress::Clear()
{
    if (!shown_ || !drawn_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

void CaptureProgress::Finish(long done)
{
    if (!shown_)
        return;
    Draw(done);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
