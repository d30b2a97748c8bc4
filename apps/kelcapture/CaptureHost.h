#pragma once
// The show captured step by step, with its music advanced by exactly one
// step's worth (1/60 s) per step. Steps before the part asked for are taken
// without being drawn (the pipeline still moves everything, so the part
// starts as the whole show would have it); each step of the part is drawn and
// its sound written, and the steps that make the frames at the rate asked for
// become frames of the video and the PNG pictures.
#include <csignal>
#include <string>

#include "apps/kelcapture/CaptureOptions.h"
#include "apps/kelcapture/CaptureProgress.h"
#include "apps/kelcapture/FrameImages.h"
#include "apps/kelcapture/StepPicker.h"
#include "apps/kelcapture/VideoPipe.h"
#include "apps/kelcapture/WavStream.h"
#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"

// Where the captured frames and sound go; either may be missing.
struct CaptureOutputs {
    VideoPipe* video = nullptr;
    WavStream* sound = nullptr;  // with the PNG pictures, in the --out folder
    std::string soundPath;
};

class CaptureHost final : public DemoHost {
public:
    // `stop` becomes non-zero when a signal asks the capture to end.
    CaptureHost(const CaptureOptions& options, const CaptureOutputs& outputs, const volatile std::sig_atomic_t& stop);

    // A capture without the music's marks would never leave its first scene.
    bool PlaysWithoutMusic(const char* fileName) override;
    void MusicStarted() override;
    void SceneBegins(int scene, long step) override;
    bool DrawsNextStep() override;
    bool FrameDrawn() override;
    bool StepNotDrawn() override;

    // After the show: the progress line's last figures.
    void Finish() { progress_.Finish(framesMade_); }
    void Fail(const std::string& problem);

    long StepsCaptured() const { return stepsCaptured_; }
    long FramesMade() const { return framesMade_; }
    bool Failed() const { return failed_; }
    bool Refused() const { return refused_; }

private:
    bool InPart(long step) const { return begin_ >= 0 && step >= begin_ && (end_ < 0 || step < end_); }
    void SetEnd(long step);
    // After each step: false once the part is over or the capture must stop.
    bool GoesOn() const;
    bool MakeFrame(long frame, const platform::RgbImage& picture);
    // The video's ffmpeg has stopped taking the frames or the sound.
    void VideoStopped(const char* what);

    const CaptureOptions& options_;
    CaptureOutputs outputs_;
    const volatile std::sig_atomic_t& stop_;
    StepPicker picker_;
    CaptureProgress progress_;
    LockStepMusic music_;
    FrameMean mean_;
    platform::RgbImage frame_, enlarged_;

    long step_ = -1;   // the step being taken, from the show's start
    long begin_ = -1;  // the part's first step; -1 until it is known
    long end_ = -1;    // the step after its last; -1 until it is known
    long stepsCaptured_ = 0;
    long framesMade_ = 0;
    bool failed_ = false;
    bool refused_ = false;
};
