/*
 * Decides step by step whether the show is skipped or captured, and sends what is captured to the
 * sound file, the PNG pictures and the video. DrawsNextStep moves the step counter, so it has to
 * run before the FrameDrawn or StepNotDrawn of that step; both of these advance the music by one
 * step, which keeps it level with the show. The part runs from begin_ up to but not including
 * end_, and either can stay unknown until a scene or the music starts.
 */
#include "apps/kelcapture/CaptureHost.h"

#include <cmath>
#include <cstdio>

#include "platform/display/PngFile.h"
#include "platform/sound/Sound.h"
#include "tools/Globals.h"

namespace {

long StepAt(double seconds) { return std::lround(seconds * LockStepMusic::FRAMES_PER_SECOND); }

}  // namespace

// A start given by scene leaves begin_ at -1 until SceneBegins sees that scene. Otherwise it is
// known here: from 2.5 s is step 150, and with frames at 60 the end is step 210.
CaptureHost::CaptureHost(const CaptureOptions& options, const CaptureOutputs& outputs,
                         const volatile std::sig_atomic_t& stop)
    : options_(options), outputs_(outputs), stop_(stop), picker_(options.rate, options.blend), progress_(0)
{
    if (options.fromSeconds >= 0)
        begin_ = StepAt(options.fromSeconds);
    else if (options.fromScene == 0)
        begin_ = 0;
    if (options.toSeconds >= 0)
        SetEnd(StepAt(options.toSeconds));
    else if (options.frames > 0 && begin_ >= 0)
        SetEnd(begin_ + options.frames);
}

void CaptureHost::SetEnd(long step)
{
    end_ = step;
    if (begin_ >= 0 && end_ > begin_)
        progress_.SetTotal(picker_.FirstFrameFrom(end_ - begin_));
}

bool CaptureHost::PlaysWithoutMusic(const char* fileName)
{
    Fail(std::string("cannot load the music module ") + fileName +
         ": without its marks the show would never leave its first scene");
    refused_ = true;
    return false;
}

// Scene 10 has no later scene whose start could end the part, so it too ends with the music. The
// length is rounded up: 100.01 s gives 6000.6 steps, so the end is 6001.
void CaptureHost::MusicStarted()
{
    // Without an end of its own the part ends when the music has played once.
    const bool endAsked = options_.toSeconds >= 0 || options_.frames > 0 || (options_.toScene > 0 && options_.toScene < 10);
    if (!endAsked)
        SetEnd(long(std::ceil(platform::sound::ModuleDurationSeconds(kelMusic.module) * LockStepMusic::FRAMES_PER_SECOND)));
}

void CaptureHost::SceneBegins(int scene, long step)
{
    progress_.SceneBegins(scene);
    // An end fixed earlier is set once more, because the progress total could not be worked out
    // before begin_ was known.
    if (scene == options_.fromScene && begin_ < 0) {
        begin_ = step;
        if (options_.frames > 0)
            SetEnd(begin_ + options_.frames);
        else if (end_ >= 0)
            SetEnd(end_);
    }
    // end_ is exclusive, so with toScene 3 the first step of scene 4 is already outside.
    if (options_.toScene > 0 && scene == options_.toScene + 1)
        SetEnd(step);
    if (!InPart(step))
        return;
    progress_.Clear();
    std::printf("scene %d begins at frame %ld\n", scene, picker_.FirstFrameFrom(step - begin_));
    std::fflush(stdout);
}

bool CaptureHost::DrawsNextStep()
{
    ++step_;
    return InPart(step_);
}

bool CaptureHost::GoesOn() const
{
    // Looks one step ahead: with end_ at 100, step 99 is the last, since 99 + 1 reaches it.
    const bool over = end_ >= 0 && step_ + 1 >= end_;
    return !over && !failed_ && stop_ == 0;
}

bool CaptureHost::StepNotDrawn()
{
    music_.AdvanceOneFrame();  // heard before the part: not written
    kelApp.PumpMessage();
    return GoesOn();
}

bool CaptureHost::FrameDrawn()
{
    const std::span<const float> sound = music_.AdvanceOneFrame();
    if (outputs_.sound && !outputs_.sound->Append(sound)) {
        Fail("cannot write " + outputs_.soundPath + " (disk full, or past the 4 GB a WAV file holds)");
        return false;
    }
    if (outputs_.video && !outputs_.video->AddSound(sound)) {
        VideoStopped("sound");
        return false;
    }
    const long step = step_ - begin_;
    ++stepsCaptured_;
    const long frame = picker_.FrameEndingAt(step);
    // When a frame is made from several steps, the picture of each step has to be added, also
    // where no frame ends; otherwise the surface is read only for a step that gives a frame.
    if (picker_.StepsPerFrame() > 1 || frame >= 0) {
        const platform::RgbImage picture = platform::SurfacePicture(kelVideo.backBuffer);
        if (picker_.StepsPerFrame() > 1) {
            mean_.Add(picture);
            if (frame >= 0) {
                mean_.Take(&frame_);
                if (!MakeFrame(frame, frame_))
                    return false;
            }
        } else if (!MakeFrame(frame, picture)) {
            return false;
        }
    }
    kelApp.PumpMessage();
    return GoesOn();
}

bool CaptureHost::MakeFrame(long frame, const platform::RgbImage& picture)
{
    // An empty picture is passed over without counting as a frame, and the capture goes on.
    if (picture.width == 0)
        return true;
    const platform::RgbImage* shown = &picture;
    if (options_.scale > 1) {
        EnlargeFrame(picture, options_.scale, &enlarged_);
        shown = &enlarged_;
    }
    // The option every thins out the PNG files alone: at 3 they are frames 0, 3, 6 and so on,
    // while the video still gets the ones between.
    if (!options_.out.empty() && frame % options_.every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05ld.png", frame);
        const std::string path = options_.out + "/" + name;
        if (!platform::WritePng(path, *shown)) {
            Fail("cannot write " + path);
            return false;
        }
    }
    if (outputs_.video && !outputs_.video->AddFrame(*shown)) {
        VideoStopped("frames");
        return false;
    }
    framesMade_ = frame + 1;
    // The video's size only for a line that is shown: it is read off the disk.
    progress_.FrameDone(framesMade_, outputs_.video && progress_.Shown() ? outputs_.video->FileBytes() : 0);
    return true;
}

void CaptureHost::VideoStopped(const char* what)
{
    // ffmpeg has gone (a full disk, a fault of its own): once it has ended,
    // what it said goes into the capture's one line, with how much the
    // video holds.
    outputs_.video->Finish();
    std::string problem = "ffmpeg stopped taking the " + std::string(what) + " after " +
                          std::to_string(framesMade_) + " frames";
    if (const std::string complaint = outputs_.video->Complaint(); !complaint.empty())
        problem += ": " + complaint;
    Fail(problem);
}

void CaptureHost::Fail(const std::string& problem)
{
    progress_.Clear();
    std::fprintf(stderr, "kelcapture: %s\n", problem.c_str());
    failed_ = true;
}
