#pragma once

class Renderer;
class World;

// What happens around the show, which moves on in steps (one step is one
// frame of the show as it was made, 1/60 s of it): the demo's player shows
// each step's frame on the screen at the show's pace and pumps one window
// message; the capture program saves every frame and advances the music by
// exactly one step's worth instead.
class DemoHost {
public:
    // The scene is built and the music started, before the first frame; the
    // world stays the show's (tests look at its meshes frame by frame).
    virtual void ShowBuilt(World& world) { (void)world; }
    // The world is as its first frame shows it, before the music starts: a
    // host that shows frames may draw it once here, unseen, so that the
    // driver has made what the frames need (its programs, the pictures on
    // the device) before the show's time runs.
    virtual void FirstFrameReady(World& world) { (void)world; }
    // The music module cannot be loaded, so the show would wait at its first
    // mark for ever (it moves on only with the music). True plays on all the
    // same, after one line on standard error that says so: the demo's user
    // can still leave with Escape. False ends the show before its first frame.
    virtual bool PlaysWithoutMusic(const char* fileName);
    // The music has begun to play: the show's time starts here, as the
    // music's marks count from here.
    virtual void MusicStarted() {}
    // A scene starts; `step` counts the steps taken so far.
    virtual void SceneBegins(int scene, long step) { (void)scene; (void)step; }
    // Asked before each step: true to draw it, false to take it without
    // drawing (the player, behind its clock, catching up).
    virtual bool DrawsNextStep() { return true; }
    // The world has been drawn into the back buffer. False ends the show.
    virtual bool FrameDrawn() = 0;
    // A step was taken without being drawn. False ends the show.
    virtual bool StepNotDrawn() { return true; }

protected:
    ~DemoHost() = default;
};

// Builds the scene around `renderer`, starts the music and plays the ten
// scenes. The last scene never ends: the demo leaves through the message pump
// (Escape); the show returns only when the host asks it to stop.
int DemoTimeline(Renderer* renderer, DemoHost& host);
