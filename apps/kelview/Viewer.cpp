#include "apps/kelview/Viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "apps/kelview/FaceNormals.h"
#include "apps/kelview/FolderBrowsing.h"
#include "apps/kelview/FrameShot.h"
#include "apps/kelview/HelpOverlay.h"
#include "apps/kelview/KeyBindings.h"
#include "apps/kelview/ModelLoading.h"
#include "engine/world/Shading.h"
#include "platform/window/Window.h"
#include "tools/Globals.h"

namespace {

// Faces facing the camera lit almost to full; the engine's meshes start at
// half of each colour's maximum.
constexpr double LIGHT_STRENGTH = 2.0;
constexpr double NORMAL_LENGTH = 0.06;  // of the framed radius
constexpr TextColour STATUS_COLOUR = 0x0000FFFF;  // yellow, red in the low byte
constexpr int STATUS_MARGIN = 6;
constexpr int STATUS_LINE_HEIGHT = 16;

}  // namespace

Viewer::Viewer(Renderer& backEnd, KelInput::KeyTable keys) : renderer_(backEnd)
{
    kelApp.input.keyTable = keys;
    // Faces turned away from the light are black: a dark slate behind the
    // model keeps them in sight. Packed while the working colour format is
    // still the display's, before a 3-D start changes it.
    kelVideo.Clear(kelVideo.screen1, PackColour(kelVideo.maxR / 5, kelVideo.maxG / 4, kelVideo.maxB / 3));
    world.SetRenderer(&renderer_);
    world.SetBackground(kelVideo.screen1);
    world.SetCamera(&camera);
    camera.focal = FocalFor(kelVideo.height);
    // Omni lights act in camera space: this one shines from the camera.
    light.SetDirection(0, 0, 1);
    light.SetColour(LIGHT_STRENGTH, LIGHT_STRENGTH, LIGHT_STRENGTH);
    world.AddOmni(&light);
    consoleCarrier_.SetFlags(0);
    world.AddAdditive(&consoleCarrier_);
    renderer_.overlay = [this](Renderer& drawing) { DrawOverlay(drawing); };
    renderer_.finished = [this] {
        if (showHelp)
            DrawHelp(kelVideo.backBuffer, kelVideo.width, kelVideo.height);
    };
}

Viewer::~Viewer() { RemoveMeshes(); }

void Viewer::RemoveMeshes()
{
    for (int i = world.GetMeshCount() - 1; i >= 0; --i) {
        Mesh* mesh = world.GetMesh(i);
        world.RemoveMeshAt(i);
        delete mesh;
    }
}

void Viewer::Load(const std::string& fileName, bool toConsole)
{
    if (browsedFile_.empty())
        browsedFile_ = fileName;
    int pieces = 0;
    if (LoadModelFile(world, fileName, toConsole, &pieces) > 0) {
        files.push_back(fileName);
        extraPieces += pieces;
    }
    MeshesChanged();
}

void Viewer::SetAngles(double yawDegrees, double pitchDegrees)
{
    orbit.yaw = startYaw_ = yawDegrees * std::numbers::pi / 180.0;
    orbit.pitch = startPitch_ = pitchDegrees * std::numbers::pi / 180.0;
}

void Viewer::MeshesChanged()
{
    if (world.GetMeshCount() == meshesKnown_)
        return;
    meshesKnown_ = world.GetMeshCount();
    scale_.Update(world);
    modes.alone = -1;
    FrameShownMeshes();
}

void Viewer::FrameShownMeshes()
{
    ApplyModes(modes, world);
    FrameOrbit(ShownMeshesBox(world), kelVideo.width, kelVideo.height, camera.focal, orbit);
}

void Viewer::DrawFrame()
{
    ApplyModes(modes, world);
    PlaceCamera(orbit, camera);
    world.SetFarZ(FarZFor(orbit));
    consoleLoads_.BeforeFrame(world);
    world.Render();
    rate_.FrameDone();
    const std::string typed = consoleLoads_.AfterFrame(world);
    if (!typed.empty() && world.GetMeshCount() > meshesKnown_)
        files.push_back(typed);
    // A getfromfile of the console loads inside the frame: the next one
    // shows the new meshes, scaled and framed with the others.
    MeshesChanged();
}

void Viewer::Step()
{
    std::string dropped;
    while (platform::TakeDroppedFile(&dropped))
        Load(dropped, true);
    mouse_.Read(kelApp.input.mouse, orbit, camera.focal);
    if (!world.consoleShown)
        ReadKeys();
    // F12 read before the frame saves it; read by the console's step inside
    // it, the next one.
    const bool shot = std::exchange(shotWanted_, false);
    DrawFrame();
    if (world.consoleShown)
        WatchConsoleKeys();
    if (shot)
        SaveShot();
    kelVideo.Flip();
    kelApp.PumpMessage();
}

void Viewer::ReadKeys()
{
    platform::InputEvent events[platform::INPUT_QUEUE_LENGTH];
    int count;
    do {
        count = platform::TakeInputEvents(kelApp.input.keyboard, events, platform::INPUT_QUEUE_LENGTH);
        for (int i = 0; i < count; ++i) {
            lastKeySequence_ = events[i].sequence;
            // Once the console is open the keys are its own; those taken
            // with the key that opened it were typed before it was there.
            if (!Press(events[i]))
                return;
        }
    } while (count == platform::INPUT_QUEUE_LENGTH);
}

bool Viewer::Press(const platform::InputEvent& event)
{
    const ViewerKey key = KeyMeaning(event, kelApp.input.keyTable);
    switch (key) {
    case ViewerKey::Console: world.OpenConsole(); return false;
    case ViewerKey::Shot: shotWanted_ = true; break;
    case ViewerKey::NextMesh:
        ApplyKey(key, modes, world.GetMeshCount());
        FrameShownMeshes();
        break;
    case ViewerKey::Help: showHelp = !showHelp; break;
    case ViewerKey::NextFile: Browse(1); break;
    case ViewerKey::PreviousFile: Browse(-1); break;
    case ViewerKey::StartView: BackToStart(); break;
    case ViewerKey::FrontView: TurnTo(Side::Front, orbit); break;
    case ViewerKey::RightView: TurnTo(Side::Right, orbit); break;
    case ViewerKey::TopView: TurnTo(Side::Top, orbit); break;
    case ViewerKey::ThreeQuarterView: TurnTo(Side::ThreeQuarter, orbit); break;
    case ViewerKey::Focal: SetLongFocal(!longFocal); break;
    default: ApplyKey(key, modes, world.GetMeshCount()); break;
    }
    return true;
}

// Every file of the folder is tried at most once, the present one last: when
// all the others are bad, the present one comes back.
void Viewer::Browse(int step)
{
    if (browsedFile_.empty())
        return;
    const std::vector<std::string> folderFiles = ModelFilesBeside(browsedFile_);
    if (folderFiles.empty()) {
        std::fprintf(stderr, "kelview: no model file beside %s\n", browsedFile_.c_str());
        return;
    }
    files.clear();
    extraPieces = 0;
    folderPlace_ = folderCount_ = 0;
    for (int index : BrowseOrder(folderFiles, browsedFile_, step)) {
        RemoveMeshes();
        int pieces = 0;
        if (LoadModelFile(world, folderFiles[index], false, &pieces) > 0) {
            files.push_back(folderFiles[index]);
            extraPieces = pieces;
            browsedFile_ = folderFiles[index];
            folderPlace_ = index + 1;
            folderCount_ = static_cast<int>(folderFiles.size());
            break;
        }
    }
    // Another model, with a scale of its own, framed anew.
    scale_ = ModelScale{};
    scale_.rangeShift = longFocal ? -1 : 0;
    meshesKnown_ = -1;
    MeshesChanged();
}

void Viewer::SetLongFocal(bool on)
{
    longFocal = on;
    const double zoom = orbit.distance / orbit.framedDistance;
    camera.focal = FocalFor(kelVideo.height) * (on ? LONG_FOCAL_FACTOR : 1);
    scale_.rangeShift = on ? -1 : 0;
    // The meshes grow or shrink about the origin: the point the camera
    // circles goes with them.
    const double factor = std::pow(10.0, scale_.Update(world));
    for (double& coordinate : orbit.centre)
        coordinate *= factor;
    orbit.radius *= factor;
    // As far again as the focal length is long, so that the model keeps its
    // size in the frame, and zoomed as it was.
    orbit.framedDistance = FramedDistance(orbit.radius, kelVideo.width, kelVideo.height, camera.focal);
    orbit.distance = zoom * orbit.framedDistance;
}

void Viewer::BackToStart()
{
    SetLongFocal(false);
    orbit.yaw = startYaw_;
    orbit.pitch = startPitch_;
    FrameShownMeshes();
}

// While the console is open its own reads take the keys, into the input
// object's event records: the key that closes it is looked for among the
// records newer than any looked at before, and keys after it in the same
// frame are the viewer's again.
void Viewer::WatchConsoleKeys()
{
    const std::int64_t seen = lastKeySequence_;
    bool open = true;
    for (const platform::InputEvent& event : kelApp.input.events) {
        if (static_cast<std::int64_t>(event.sequence) <= seen)
            continue;
        lastKeySequence_ = std::max<std::int64_t>(lastKeySequence_, event.sequence);
        if (!open) {
            open = !Press(event);
        } else if (KeyMeaning(event, kelApp.input.keyTable) == ViewerKey::Console) {
            world.CloseConsole();
            open = false;
        }
    }
}

void Viewer::SaveShot()
{
    const std::string path = NextShotPath(files.empty() ? "" : files.front());
    if (SaveFrame(path))
        std::fprintf(stderr, "kelview: frame saved as %s\n", path.c_str());
    else
        std::fprintf(stderr, "kelview: cannot write %s\n", path.c_str());
}

void Viewer::DrawOverlay(Renderer& backEnd)
{
    if (modes.normals)
        for (int i = 0; i < world.GetMeshCount(); ++i) {
            const Mesh& mesh = *world.GetMesh(i);
            if (mesh.enabled && mesh.inView)
                DrawFaceNormals(mesh, camera, NORMAL_LENGTH * orbit.radius, backEnd);
        }
    if (showStatus) {
        const std::string status = StatusLine();
        backEnd.DrawText(STATUS_MARGIN, kelVideo.height - STATUS_MARGIN - STATUS_LINE_HEIGHT, status.c_str(),
                         STATUS_COLOUR);
    }
}

std::string Viewer::StatusLine()
{
    StatusFacts facts;
    facts.files = &files;
    facts.scaleExponent = scale_.exponent;
    facts.extraPieces = extraPieces;
    if (!files.empty() && files.front() == browsedFile_) {
        facts.folderPlace = folderPlace_;
        facts.folderCount = folderCount_;
    }
    return StatusText(world, modes, rate_.PerSecond(), facts);
}
