/*
 * Plays the show as ten scripted scenes in fixed steps. DemoTimeline builds a Show, whose Run sets
 * up the world and calls the scenes in order; a scene moves its meshes, then calls Frame to pass
 * one step through the pipeline. Most scenes end on a position or a counter, while some wait for
 * the music's sync count to change. Phase, lag, positions and the last sync taken carry over
 * between scenes, so each relies on what the earlier ones left. When the host stops the show,
 * false travels from Frame through the scene to Run.
 */
#include "demo/DemoTimeline.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "demo/ShowFiles.h"
#include "demo/ShowModels.h"
#include "demo/UndrawnRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "engine/world/World.h"
#include "tools/Globals.h"

namespace {

constexpr unsigned FLAGS_CULLED = MESH_TEXTURED | MESH_SMOOTH_LIGHTING | MESH_BACKFACE_CULL;  // 0x1101000
constexpr unsigned FLAGS_TWO_SIDED = MESH_TEXTURED | MESH_SMOOTH_LIGHTING;                    // 0x101000
constexpr double HALF_TURN = 3.1415926;

// The show's state: the scene objects and the animation variables.
class Show {
public:
    // The renderer is dereferenced here to build undrawn_, so it must not be null.
    Show(Renderer* renderer, DemoHost& host) : host_(host), renderer_(renderer), undrawn_(*renderer) {}

    int Run();

private:
    // One step, drawn or not as the host says; false when the host stops the show.
    bool Frame();
    // True from the first mark after the last TakeSync until the next one. A mark is not used up
    // by being seen, so one that arrives during an earlier scene still counts.
    bool SyncSeen() const { return kelMusic.syncCount.load() != syncSeen_; }
    void TakeSync() { syncSeen_ = kelMusic.syncCount.load(); }
    // Passes the number of steps already completed, so scene 1 begins at 0.
    void Begin(int scene) { host_.SceneBegins(scene, steps_); }

    // False when the host would not play without the music.
    bool SetUp();
    Mesh* Load(const char* fileName, int index, double scale, unsigned flags);
    void SetLogoColour() { logo_->SetColour(128, int(logoLevel_ / 4), int(logoLevel_)); }

    void Spins();
    void StationOrbit();
    void MoonOrbit();
    void TrailingPair();
    void StartName(Mesh* name);

    // Scenes; each returns false when the host stopped the show.
    bool LogoArrives();
    bool ShipsPass();
    bool Descent();
    bool StationOrbits();
    bool ShipsCatchUp();
    bool Explosions();
    bool NameSlides(Mesh* name, Mesh* exploding);
    bool LastName();
    bool Forever();

    DemoHost& host_;
    long steps_ = 0;

    Vertex origin_{0, 0, 0};
    double originPoint_[3] = {0.0, 0.0, 0.0};
    Camera camera_;
    Renderer* renderer_;
    UndrawnRenderer undrawn_;
    World world_;
    OmniLight light_;
    // The meshes by role; the world holds them in this order (indices 0 to 9).
    Mesh* planet_ = nullptr;
    Mesh* clouds_ = nullptr;   // additive
    Mesh* moon_ = nullptr;
    Mesh* station_ = nullptr;
    Mesh* logo_ = nullptr;     // additive
    Mesh* ships_[2] = {};      // both from one file
    Mesh* names_[3] = {};      // slide in one after the other at the end

    double spin0_ = 0, spin1_ = 0, phase_ = 0, altitude_ = 0;
    double logoLevel_ = 128;
    int startAltitude_ = 10000;
    int descentStep_ = 100;
    // How far the ships trail the station along its orbit, in radians of phase_: 1.4 at 0.02 a
    // step is 70 steps behind.
    double lag_ = 1.4;
    // The ships' advance per step in the descent; the name scenes reuse it to count the steps a
    // name has been held.
    double speed_ = 50;
    unsigned syncSeen_ = 0;
};

bool Show::Frame()
{
    ++steps_;
    if (host_.DrawsNextStep()) {
        world_.Render();
        return host_.FrameDrawn();
    }
    // The field is swapped directly, so the pipeline still runs for a step that is not shown. The
    // real renderer must be put back before the next drawn step.
    world_.renderer = &undrawn_;
    world_.Render();
    world_.renderer = renderer_;
    return host_.StepNotDrawn();
}

// The index must equal the number of meshes loaded before this one, since the mesh is fetched back
// by its place in the world.
Mesh* Show::Load(const char* fileName, int index, double scale, unsigned flags)
{
    LoadShowModel(world_, fileName, 1);
    Mesh* mesh = world_.GetMesh(index);
    mesh->Scale(scale, scale, scale);
    mesh->SetFlags(flags);
    return mesh;
}

bool Show::SetUp()
{
    originPoint_[0] = origin_.x;
    originPoint_[1] = origin_.y;
    originPoint_[2] = origin_.z;
    // The sync count is global and may already be above 0, so the present value becomes the
    // baseline.
    TakeSync();

    world_.SetRenderer(renderer_);
    world_.SetCamera(&camera_);
    world_.AddOmni(&light_);

    planet_ = Load(showfiles::PLANET, 0, 15, FLAGS_CULLED);
    clouds_ = Load(showfiles::CLOUDS, 1, 17, FLAGS_TWO_SIDED);
    world_.AddAdditive(clouds_);
    moon_ = Load(showfiles::MOON, 2, 3, FLAGS_CULLED);
    station_ = Load(showfiles::STATION, 3, 0.5, FLAGS_CULLED);
    // Only the meshes that a later scene passes to Explode are prepared: station, logo, ships and
    // names.
    station_->PrepareExplosion(40, 1, 1);
    logo_ = Load(showfiles::LOGO, 4, 3, FLAGS_TWO_SIDED);
    world_.AddAdditive(logo_);
    logo_->PrepareExplosion(40, 1, 1);
    logo_->angles[0] = HALF_TURN;
    logo_->angles[1] = HALF_TURN;
    // One file, two ships.
    LoadShowModel(world_, showfiles::SHIPS, 2);
    // The two ships take indices 5 and 6, which is why the names start at 7.
    for (int i = 0; i < 2; ++i) {
        ships_[i] = world_.GetMesh(5 + i);
        ships_[i]->SetFlags(FLAGS_CULLED);
        ships_[i]->Scale(7, 7, 7);
        ships_[i]->PrepareExplosion(40, 1, 1);
    }
    for (int i = 0; i < 3; ++i) {
        names_[i] = Load(showfiles::NAMES[i], 7 + i, 2, FLAGS_CULLED);
        names_[i]->PrepareExplosion(40, 2, 1);
        names_[i]->enabled = 0;
    }

    kelVideo.LoadBitmap(kelVideo.screen1, showfiles::BACKGROUND);
    world_.SetBackground(kelVideo.screen1);
    world_.SetFarZ(16000);

    for (Mesh* mesh : {clouds_, station_, moon_, planet_, ships_[0], ships_[1]})
        mesh->enabled = 0;

    logo_->position[2] = 5500;
    camera_.LookAtPoint(originPoint_);
    SetLogoColour();
    host_.FirstFrameReady(world_);

    // The music last: the show's time runs from here.
    const char* musicFile = showfiles::MUSIC;
    kelMusic.PlayModule(musicFile);
    if (kelMusic.module == 0 && !host_.PlaysWithoutMusic(musicFile))
        return false;
    host_.MusicStarted();
    return true;
}

void Show::Spins()
{
    spin0_ += 0.01;
    spin1_ += 0.012;
    phase_ += 0.02;
    planet_->angles[1] = spin0_;
    clouds_->angles[1] = spin1_;
}

// An ellipse around the origin, 1600 wide in x and 1800 deep in z. Height is left alone, so the
// descent can lower it separately.
void Show::StationOrbit()
{
    station_->position[0] = std::cos(phase_) * -1600;
    station_->position[2] = std::sin(phase_) * 1800;
}

// Height is set outright, not lowered step by step: with descentStep_ at 100 it swings between
// -2400 and 2200.
void Show::MoonOrbit()
{
    moon_->position[0] = std::cos(phase_) * 2300;
    moon_->position[2] = std::sin(phase_) * 2300;
    moon_->position[1] = std::cos(phase_) * 2300 - descentStep_;
    moon_->angles[1] = 5 * phase_;
}

// Follows the station's ellipse at an earlier phase. Both ships get the same x and z.
void Show::TrailingPair()
{
    for (Mesh* ship : ships_) {
        ship->position[0] = std::cos(phase_ - lag_) * -1600;
        ship->position[2] = std::sin(phase_ - lag_) * 1800;
    }
}

bool Show::LogoArrives()
{
    Begin(1);
    for (;;) {
        // From 5500 the logo needs 150 steps to reach 4000, then waits there for a mark. An early
        // mark leaves it farther away.
        if (logo_->position[2] > 4000)
            logo_->position[2] -= 10;
        if (!Frame())
            return false;
        if (SyncSeen())
            return true;
    }
}

bool Show::ShipsPass()
{
    Begin(2);
    for (Mesh* ship : ships_) {
        ship->enabled = 1;
        ship->position[2] = -4000;
    }
    // With the logo at 4000 the ships, starting at -4000, draw level after 160 steps.
    while (logo_->position[2] > ships_[0]->position[2]) {
        ships_[0]->position[2] += 50;
        ships_[1]->position[2] += 50;
        if (!Frame())
            return false;
    }
    return true;
}

bool Show::Descent()
{
    Begin(3);
    // Takes the mark that ended scene 1; otherwise scene 4 would find it still pending.
    TakeSync();
    for (Mesh* mesh : {clouds_, station_, moon_, planet_})
        mesh->enabled = 1;
    station_->LookAtMesh(planet_);
    light_.SetDirection(1, 0, 1);
    altitude_ = startAltitude_;
    station_->position[1] = std::sin(phase_) * 1600 + startAltitude_;
    station_->position[0] = std::cos(phase_) * -1800;
    moon_->position[0] = std::cos(phase_) * 2300;
    moon_->position[2] = std::sin(phase_) * 2300;
    moon_->position[1] = std::cos(phase_) * 2300 + startAltitude_;
    moon_->angles[1] = 5 * phase_;
    planet_->position[1] = startAltitude_;
    clouds_->position[1] = startAltitude_;
    speed_ = 50;

    // Altitude falls from 10000 by 100, so this runs 100 steps. Planet and clouds end at height 0,
    // and so does the station, because phase_ is still 0 when its starting height is set.
    while (altitude_ > 0) {
        // Speed drops by 2 a step and turns negative after step 26. Ships starting at 4000 climb
        // to 4650, then fly back to -900 by the end. Only ships that start far enough out, after
        // an early mark, reach 6000 and are hidden.
        if (ships_[0]->position[2] < 6000) {
            ships_[0]->position[2] += speed_;
            ships_[1]->position[2] += speed_;
            speed_ -= 2;
        } else {
            ships_[0]->enabled = 0;
            ships_[1]->enabled = 0;
        }
        spin0_ += 0.01;
        spin1_ += 0.012;
        phase_ += 0.02;
        logoLevel_ -= 1.6;
        SetLogoColour();
        logo_->Explode(0.005);
        // The level starts at 128 and loses 1.6 a step, so the logo disappears at step 74, at 9.6.
        if (logoLevel_ < 10)
            logo_->enabled = 0;
        clouds_->angles[1] = spin1_;
        clouds_->position[1] -= descentStep_;
        StationOrbit();
        station_->position[1] -= descentStep_;
        MoonOrbit();
        planet_->position[1] -= descentStep_;
        planet_->angles[1] = spin0_;
        altitude_ -= descentStep_;
        if (!Frame())
            return false;
    }
    return true;
}

bool Show::StationOrbits()
{
    Begin(4);
    camera_.LookAtMesh(planet_);
    for (;;) {
        Spins();
        StationOrbit();
        MoonOrbit();
        // The ships stay where the descent left them until a mark comes; a mark during the descent
        // already counts.
        if (SyncSeen()) {
            for (Mesh* ship : ships_) {
                ship->enabled = 1;
                ship->LookAtMesh(station_);
                ship->position[1] = station_->position[1];
            }
            TrailingPair();
            const double x = station_->position[0];
            // Waits for the station to cross x = 0. One step moves it at most 32 in x, less than
            // the window's width of 60, so a crossing cannot be skipped; a phase step above 0.0375
            // could jump over it.
            if (-30 < x && x < 30)
                return true;
        }
        if (!Frame())
            return false;
    }
}

bool Show::ShipsCatchUp()
{
    Begin(5);
    camera_.LookAtMesh(station_);
    TakeSync();
    // Closing the lag from 1.4 to 0.1 takes about 325 steps and leaves the ships some 5 steps
    // behind the station.
    while (lag_ > 0.1) {
        lag_ -= 0.004;
        Spins();
        StationOrbit();
        TrailingPair();
        MoonOrbit();
        if (!Frame())
            return false;
    }
    return true;
}

bool Show::Explosions()
{
    Begin(6);
    // StationOrbit and TrailingPair are no longer called, so station and ships burst where they
    // stopped. A mark that came during the catch-up ends this scene after one frame.
    for (;;) {
        Spins();
        MoonOrbit();
        for (Mesh* mesh : {station_, ships_[0], ships_[1]})
            mesh->Explode(0.01);
        if (!Frame())
            return false;
        if (SyncSeen())
            return true;
    }
}

void Show::StartName(Mesh* name)
{
    name->enabled = 1;
    name->cameraRelative = 0;
    name->position[0] = -3000;
    name->position[2] = 900;
    name->angles[0] = HALF_TURN;
    speed_ = 0;
}

// Scenes 7 and 8: a name slides in from the left and holds for 40 frames,
// while the one before it (if any) bursts.
bool Show::NameSlides(Mesh* name, Mesh* exploding)
{
    StartName(name);
    for (;;) {
        if (exploding)
            exploding->Explode(0.01);
        Spins();
        // The slide from -3000 to 0 takes 300 steps; only then does speed_ start counting.
        if (name->position[0] < 0)
            name->position[0] += 10;
        else
            speed_ += 1;
        // The 41st count returns before Frame, which gives the 40 held frames.
        if (speed_ > 40)
            return true;
        MoonOrbit();
        if (!Frame())
            return false;
    }
}

bool Show::LastName()
{
    Begin(9);
    names_[2]->enabled = 1;
    names_[0]->enabled = 0;
    StartName(names_[2]);
    // Unlike the other names, this one is not held: the scene ends as it reaches 0.
    while (names_[2]->position[0] < 0) {
        names_[1]->Explode(0.01);
        Spins();
        names_[2]->position[0] += 10;
        MoonOrbit();
        if (!Frame())
            return false;
    }
    return true;
}

// Has no end of its own and returns only when the host stops the show. The last name keeps sliding
// right past 0 while it bursts.
bool Show::Forever()
{
    Begin(10);
    names_[1]->enabled = 0;
    for (;;) {
        names_[2]->Explode(0.01);
        Spins();
        names_[2]->position[0] += 10;
        MoonOrbit();
        if (!Frame())
            return false;
    }
}

int Show::Run()
{
    if (!SetUp())
        return 0;
    host_.ShowBuilt(world_);
    // Evaluation stops at the first scene that returns false, so no later scene starts once the
    // host has stopped the show.
    if (!LogoArrives() || !ShipsPass() || !Descent() || !StationOrbits() || !ShipsCatchUp() || !Explosions())
        return 0;
    Begin(7);
    for (Mesh* mesh : {station_, ships_[0], ships_[1]})
        mesh->enabled = 0;
    if (!NameSlides(names_[0], nullptr))
        return 0;
    Begin(8);
    if (!NameSlides(names_[1], names_[0]))
        return 0;
    if (!LastName())
        return 0;
    Forever();
    return 0;
}

}  // namespace

bool DemoHost::PlaysWithoutMusic(const char* fileName)
{
    std::fprintf(stderr, "Cannot load the music module %s: the show will wait at its first mark\n", fileName);
    return true;
}

int DemoTimeline(Renderer* renderer, DemoHost& host)
{
    // The show's objects live for the whole process, as the meshes that the
    // world points to (and never deletes) do.
    static Show* show = nullptr;
    // A further call destroys the previous Show together with its world, so a host must not keep a
    // reference to that world. The new Show starts again from step 0.
    delete show;
    show = new Show(renderer, host);
    return show->Run();
}
