#include "demo/DemoTimeline.h"

#include <cmath>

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
    Show(Renderer* renderer, DemoHost& host) : host_(host), renderer_(renderer) {}

    int Run();

private:
    // One frame; false when the host stops the show.
    bool Frame();
    bool SyncSeen() const { return kelMusic.syncCount.load() != syncSeen_; }
    void TakeSync() { syncSeen_ = kelMusic.syncCount.load(); }
    void Begin(int scene) { host_.SceneBegins(scene, frames_); }

    void SetUp();
    Mesh* Load(const char* fileName, int index, double scale, unsigned flags);
    void SetLogoColour() { mesh_[4]->SetColour(128, int(logoLevel_ / 4), int(logoLevel_)); }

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
    long frames_ = 0;

    Vertex origin_{0, 0, 0};
    double originPoint_[3] = {0.0, 0.0, 0.0};
    Camera camera_;
    Renderer* renderer_;
    World world_;
    OmniLight light_;
    Mesh* mesh_[10] = {};

    double spin0_ = 0, spin1_ = 0, phase_ = 0, altitude_ = 0;
    double logoLevel_ = 128;
    int startAltitude_ = 10000;
    int descentStep_ = 100;
    double lag_ = 1.4;
    double speed_ = 50;
    unsigned syncSeen_ = 0;
};

bool Show::Frame()
{
    world_.Render();
    ++frames_;
    return host_.FrameDrawn();
}

Mesh* Show::Load(const char* fileName, int index, double scale, unsigned flags)
{
    world_.LoadModel(fileName);
    Mesh* mesh = world_.GetMesh(index);
    mesh->Scale(scale, scale, scale);
    mesh->SetFlags(flags);
    return mesh;
}

void Show::SetUp()
{
    originPoint_[0] = origin_.x;
    originPoint_[1] = origin_.y;
    originPoint_[2] = origin_.z;
    TakeSync();

    world_.SetRenderer(renderer_);
    world_.SetCamera(&camera_);
    world_.AddOmni(&light_);

    mesh_[0] = Load("boulemap.ase", 0, 15, FLAGS_CULLED);
    mesh_[1] = Load("nuage.ase", 1, 17, FLAGS_TWO_SIDED);
    world_.AddAdditive(mesh_[1]);
    mesh_[2] = Load("Lune.ase", 2, 3, FLAGS_CULLED);
    mesh_[3] = Load("mir.3ds", 3, 0.5, FLAGS_CULLED);
    mesh_[3]->PrepareExplosion(40, 1, 1);
    mesh_[4] = Load("quorin.3ds", 4, 3, FLAGS_TWO_SIDED);
    world_.AddAdditive(mesh_[4]);
    mesh_[4]->PrepareExplosion(40, 1, 1);
    mesh_[4]->angles[0] = HALF_TURN;
    mesh_[4]->angles[1] = HALF_TURN;
    // One file, two ships.
    world_.LoadModel("dorne.3ds");
    for (int i = 5; i <= 6; ++i) {
        mesh_[i] = world_.GetMesh(i);
        mesh_[i]->SetFlags(FLAGS_CULLED);
        mesh_[i]->Scale(7, 7, 7);
        mesh_[i]->PrepareExplosion(40, 1, 1);
    }
    const char* names[] = {"velt.3ds", "marrowin.3ds", "ostrakon.3ds"};
    for (int i = 7; i <= 9; ++i) {
        mesh_[i] = Load(names[i - 7], i, 2, FLAGS_CULLED);
        mesh_[i]->PrepareExplosion(40, 2, 1);
        mesh_[i]->enabled = 0;
    }

    kelMusic.PlayModule("fast.xm");

    kelVideo.LoadBitmap(kelVideo.screen1, "ciel1b.bmp");
    world_.SetBackground(kelVideo.screen1);
    world_.SetFarZ(16000);

    for (int i : {1, 3, 2, 0, 5, 6})
        mesh_[i]->enabled = 0;

    mesh_[4]->position[2] = 5500;
    camera_.LookAtPoint(originPoint_);
    SetLogoColour();
}

void Show::Spins()
{
    spin0_ += 0.01;
    spin1_ += 0.012;
    phase_ += 0.02;
    mesh_[0]->angles[1] = spin0_;
    mesh_[1]->angles[1] = spin1_;
}

void Show::StationOrbit()
{
    mesh_[3]->position[0] = std::cos(phase_) * -1600;
    mesh_[3]->position[2] = std::sin(phase_) * 1800;
}

void Show::MoonOrbit()
{
    Mesh* moon = mesh_[2];
    moon->position[0] = std::cos(phase_) * 2300;
    moon->position[2] = std::sin(phase_) * 2300;
    moon->position[1] = std::cos(phase_) * 2300 - descentStep_;
    moon->angles[1] = 5 * phase_;
}

void Show::TrailingPair()
{
    for (int i = 5; i <= 6; ++i) {
        mesh_[i]->position[0] = std::cos(phase_ - lag_) * -1600;
        mesh_[i]->position[2] = std::sin(phase_ - lag_) * 1800;
    }
}

bool Show::LogoArrives()
{
    Begin(1);
    for (;;) {
        if (mesh_[4]->position[2] > 4000)
            mesh_[4]->position[2] -= 10;
        if (!Frame())
            return false;
        if (SyncSeen())
            return true;
    }
}

bool Show::ShipsPass()
{
    Begin(2);
    for (int i = 5; i <= 6; ++i) {
        mesh_[i]->enabled = 1;
        mesh_[i]->position[2] = -4000;
    }
    while (mesh_[4]->position[2] > mesh_[5]->position[2]) {
        mesh_[5]->position[2] += 50;
        mesh_[6]->position[2] += 50;
        if (!Frame())
            return false;
    }
    return true;
}

bool Show::Descent()
{
    Begin(3);
    TakeSync();
    for (int i : {1, 3, 2, 0})
        mesh_[i]->enabled = 1;
    mesh_[3]->LookAtMesh(mesh_[0]);
    light_.SetDirection(1, 0, 1);
    altitude_ = startAltitude_;
    mesh_[3]->position[1] = std::sin(phase_) * 1600 + startAltitude_;
    mesh_[3]->position[0] = std::cos(phase_) * -1800;
    mesh_[2]->position[0] = std::cos(phase_) * 2300;
    mesh_[2]->position[2] = std::sin(phase_) * 2300;
    mesh_[2]->position[1] = std::cos(phase_) * 2300 + startAltitude_;
    mesh_[2]->angles[1] = 5 * phase_;
    mesh_[0]->position[1] = startAltitude_;
    mesh_[1]->position[1] = startAltitude_;
    speed_ = 50;

    while (altitude_ > 0) {
        if (mesh_[5]->position[2] < 6000) {
            mesh_[5]->position[2] += speed_;
            mesh_[6]->position[2] += speed_;
            speed_ -= 2;
        } else {
            mesh_[5]->enabled = 0;
            mesh_[6]->enabled = 0;
        }
        spin0_ += 0.01;
        spin1_ += 0.012;
        phase_ += 0.02;
        logoLevel_ -= 1.6;
        SetLogoColour();
        mesh_[4]->Explode(0.005);
        if (logoLevel_ < 10)
            mesh_[4]->enabled = 0;
        mesh_[1]->angles[1] = spin1_;
        mesh_[1]->position[1] -= descentStep_;
        StationOrbit();
        mesh_[3]->position[1] -= descentStep_;
        MoonOrbit();
        mesh_[0]->position[1] -= descentStep_;
        mesh_[0]->angles[1] = spin0_;
        altitude_ -= descentStep_;
        if (!Frame())
            return false;
    }
    return true;
}

bool Show::StationOrbits()
{
    Begin(4);
    camera_.LookAtMesh(mesh_[0]);
    for (;;) {
        Spins();
        StationOrbit();
        MoonOrbit();
        if (SyncSeen()) {
            for (int i = 5; i <= 6; ++i) {
                mesh_[i]->enabled = 1;
                mesh_[i]->LookAtMesh(mesh_[3]);
                mesh_[i]->position[1] = mesh_[3]->position[1];
            }
            TrailingPair();
            const double x = mesh_[3]->position[0];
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
    camera_.LookAtMesh(mesh_[3]);
    TakeSync();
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
    for (;;) {
        Spins();
        MoonOrbit();
        for (int i : {3, 5, 6})
            mesh_[i]->Explode(0.01);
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
        if (name->position[0] < 0)
            name->position[0] += 10;
        else
            speed_ += 1;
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
    mesh_[9]->enabled = 1;
    mesh_[7]->enabled = 0;
    StartName(mesh_[9]);
    while (mesh_[9]->position[0] < 0) {
        mesh_[8]->Explode(0.01);
        Spins();
        mesh_[9]->position[0] += 10;
        MoonOrbit();
        if (!Frame())
            return false;
    }
    return true;
}

bool Show::Forever()
{
    Begin(10);
    mesh_[8]->enabled = 0;
    for (;;) {
        mesh_[9]->Explode(0.01);
        Spins();
        mesh_[9]->position[0] += 10;
        MoonOrbit();
        if (!Frame())
            return false;
    }
}

int Show::Run()
{
    SetUp();
    host_.ShowBuilt(world_);
    if (!LogoArrives() || !ShipsPass() || !Descent() || !StationOrbits() || !ShipsCatchUp() || !Explosions())
        return 0;
    Begin(7);
    for (int i : {3, 5, 6})
        mesh_[i]->enabled = 0;
    if (!NameSlides(mesh_[7], nullptr))
        return 0;
    Begin(8);
    if (!NameSlides(mesh_[8], mesh_[7]))
        return 0;
    if (!LastName())
        return 0;
    Forever();
    return 0;
}

}  // namespace

int DemoTimeline(Renderer* renderer, DemoHost& host)
{
    // The show's objects live for the whole process, as the meshes that the
    // world points to (and never deletes) do.
    static Show* show = nullptr;
    delete show;
    show = new Show(renderer, host);
    return show->Run();
}
