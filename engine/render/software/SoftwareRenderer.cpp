#include "engine/render/software/SoftwareRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "engine/math/Truncate.h"
#include "engine/render/software/BackBufferHold.h"
#include "engine/render/software/FrameAccess.h"
#include "engine/render/software/PreparedFace.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "engine/world/Shading.h"
#include "platform/system/HelperThread.h"
#include "tools/ErrorBox.h"
#include "tools/Globals.h"

namespace {

constexpr const char* ENGINE_ERROR = "Kel3D Error";
constexpr int TEXTURE_SIZE = 128;
constexpr int TEXTURE_SHIFT = 7;
constexpr int DEFAULT_FAR_Z = 4000;
// Every byte of both depth planes starts as this: about 3855 units in 16.16.
constexpr int DEPTH_CLEAR_BYTE = 0x0F;
// Sharing the rows of an operation between two threads: its work is tallied
// in bands of this many rows, a face counting as this many rows of its own
// (its set-up) and one for each row it spans.
constexpr int LOAD_BAND_ROWS = 8;
constexpr int FACE_LOAD = 4;

std::size_t PlaneEntries()
{
    if (kelVideo.width <= 0 || kelVideo.height <= 0)
        return 0;
    return static_cast<std::size_t>(kelVideo.width) * static_cast<std::size_t>(kelVideo.height);
}

}  // namespace

SoftwareRenderer::~SoftwareRenderer()
{
    delete[] depthBuffer;
    delete[] additiveMark;
}

void SoftwareRenderer::Init()
{
    SetView(kelVideo.width, kelVideo.height, DEFAULT_FAR_Z);

    delete[] depthBuffer;
    delete[] additiveMark;
    additiveMarksUsed = 1;
    const std::size_t entries = PlaneEntries();
    depthBuffer = new (std::nothrow) int[entries ? entries : 1];
    additiveMark = new (std::nothrow) int[entries ? entries : 1];
    if (!depthBuffer || !additiveMark)
        FatalError(ENGINE_ERROR, "Not enough memory for the depth buffers", 26);

    textureWidth = TEXTURE_SIZE;
    textureHeight = TEXTURE_SIZE;
    textureMaskU = TEXTURE_SIZE - 1;
    textureMaskV = TEXTURE_SIZE - 1;
    textureShift = TEXTURE_SHIFT;
}

void SoftwareRenderer::BeginFrame()
{
    const std::size_t bytes = PlaneEntries() * sizeof(int);
    const bool planes = depthBuffer && additiveMark;
    const bool marks = planes && additiveMarksUsed;
    if (planes)
        additiveMarksUsed = 0;
    auto clearPlanes = [&] {
        if (planes)
            std::memset(depthBuffer, DEPTH_CLEAR_BYTE, bytes);
        if (marks)
            std::memset(additiveMark, DEPTH_CLEAR_BYTE, bytes);
    };
    auto clearFrame = [&] {
        if (background)
            kelVideo.Blit(kelVideo.backBuffer, background);
        else
            kelVideo.Cls(0);
    };
    if (!planes || !platform::HelperThread::Useful()) {
        clearPlanes();
        clearFrame();
        return;
    }
    // The depth planes on the helper while the video object clears the frame.
    platform::SharedHelperThread().Run([&](int part) { part == 0 ? clearFrame() : clearPlanes(); });
}

void SoftwareRenderer::EndFrame() {}

int SoftwareRenderer::LoadTexture(const char* name)
{
    if (const int loaded = FindTexture(name); loaded >= 0)
        return loaded;
    if (TexturesFull())
        FatalError(ENGINE_ERROR, "Too many textures", 25);

    const std::string fileName = std::string(name) + ".bmp";
    TextureSlot& slot = textures[textureCount];
    void* memory = nullptr;
    slot.surface = kelVideo.CreateSurface(textureWidth, textureHeight, &memory);
    slot.pixels = static_cast<std::uint16_t*>(memory);
    kelVideo.LoadBitmap(slot.surface, fileName.c_str());
    KeepName(slot, name);
    return textureCount++;
}

bool SoftwareRenderer::Accepts(const Face* face, unsigned flags, int oneSided) const
{
    // The face's own normal first: half of a closed mesh goes without its
    // corners being read.
    return !TurnedAway(face, flags, oneSided) && InView(face);
}

void SoftwareRenderer::DrawSolid(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    DrawFaces(faces, count, lights, flags, oneSided, false);
}

void SoftwareRenderer::DrawTextured(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    DrawFaces(faces, count, lights, flags, oneSided, true);
}

void SoftwareRenderer::DrawFaces(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided,
                                 bool textured)
{
    BackBufferHold hold(*this);
    if (!heldContext || count <= 0)
        return;
    const ColourSource source = ColourSourceOf(flags);
    if (additiveMode)
        additiveMarksUsed = 1;
    if (count < MIN_SHARED_FACES || !platform::HelperThread::Useful()) {
        for (int i = 0; i < count; ++i) {
            if (!Accepts(faces[i], flags, oneSided))
                continue;
            const software::PreparedFace face = PrepareFace(faces[i], textured, source, lights, oneSided);
            if (face.top < face.bottom)
                DrawPrepared(*heldContext, face, source);
        }
        return;
    }

    // Two threads. First each reads half of the faces into the prepared
    // list (a flat-lit face's colour too: the lighting writes into the face,
    // so one thread must do it), and tallies the work the faces will give
    // each band of rows. Then the frame is cut at the row that shares that
    // work out evenly, and each thread draws, in list order, the faces that
    // meet its part of the frame, into that part only: every pixel still sees
    // the faces in list order.
    const software::FrameTarget& frame = heldContext->frame;
    const auto bands = static_cast<std::size_t>(frame.clipMaxY / LOAD_BAND_ROWS + 1);
    prepared.resize(static_cast<std::size_t>(count));
    for (std::vector<int>& loads : bandLoads)
        loads.assign(bands, 0);
    platform::HelperThread& helper = platform::SharedHelperThread();
    helper.Run([&](int part) {
        const int first = part == 0 ? 0 : count / 2, end = part == 0 ? count / 2 : count;
        std::vector<int>& loads = bandLoads[part];
        for (int i = first; i < end; ++i) {
            software::PreparedFace& face = prepared[static_cast<std::size_t>(i)];
            if (!Accepts(faces[i], flags, oneSided)) {
                face.top = face.bottom = 0;
                continue;
            }
            face = PrepareFace(faces[i], textured, source, lights, oneSided);
            const int top = std::max(face.top, 0), bottom = std::min(face.bottom, frame.clipMaxY + 1);
            if (top < bottom)
                loads[static_cast<std::size_t>((top + bottom) / 2 / LOAD_BAND_ROWS)] += FACE_LOAD + bottom - top;
        }
    });
    int total = 0;
    for (std::size_t band = 0; band < bands; ++band)
        total += bandLoads[0][band] + bandLoads[1][band];
    // The first row of the second thread's part: in the band where half of
    // the work is reached, as far into it as that band's work says (a whole
    // band gave one thread up to a tenth of a sphere more than the other).
    int cut = 0;
    for (int above = 0, band = 0; above * 2 < total; ++band) {
        const int load = bandLoads[0][static_cast<std::size_t>(band)] + bandLoads[1][static_cast<std::size_t>(band)];
        if ((above + load) * 2 >= total) {
            cut = band * LOAD_BAND_ROWS + (total - 2 * above) * LOAD_BAND_ROWS / (2 * load);
            break;
        }
        above += load;
    }
    software::FillContext parts[2] = {*heldContext, *heldContext};
    parts[0].frame.clipMaxY = std::min(cut - 1, frame.clipMaxY);
    parts[1].frame.clipMinY = std::min(cut, frame.clipMaxY + 1);
    helper.Run([&](int part) {
        const software::FillContext& context = parts[part];
        for (const software::PreparedFace& face : prepared)
            if (face.Meets(context.frame.clipMinY, context.frame.clipMaxY))
                DrawPrepared(context, face, source);
    });
}

void SoftwareRenderer::DrawWireframe(Face** faces, int count, LightSet* lights, unsigned flags, int oneSided)
{
    BackBufferHold hold(*this);
    for (int i = 0; i < count; ++i) {
        Face* face = faces[i];
        if (!Accepts(face, flags, oneSided))
            continue;
        const unsigned colour = FaceColour(face, lights, flags, oneSided);
        Vertex* edges[3][2] = {{face->a, face->b}, {face->b, face->c}, {face->c, face->a}};
        for (auto& edge : edges) {
            if (additiveMode)
                AddLine(edge[0], edge[1], colour);
            else
                DrawLine(edge[0], edge[1], colour);
        }
    }
}

void SoftwareRenderer::DrawPoints(Vertex** vertices, int count, LightSet* lights, unsigned flags)
{
    (void)lights;
    BackBufferHold hold(*this);
    software::FrameTarget frame;
    if (!software::CurrentFrame(depthBuffer, additiveMark, &frame))
        return;
    const software::ChannelMasks masks = software::CurrentMasks();
    for (int i = 0; i < count; ++i) {
        const Vertex* v = vertices[i];
        if (v->behind)
            continue;
        const int x = ToScreen(v->sx, centreX);
        const int y = ToScreen(v->sy, centreY);
        const int z = TruncToInt(v->cz);
        const unsigned colour = PointColour(v, flags);
        if (x < 0 || x >= kelVideo.width || y < 0 || y >= kelVideo.height)
            continue;
        // A depth whose 16.16 form does not fit could never pass the test.
        if (z < -software::WALK_VALUE_LIMIT || z > software::WALK_VALUE_LIMIT)
            continue;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + x;
        const int depth = z << 16;
        if (depth >= frame.depth[at])
            continue;
        if (additiveMode) {
            frame.bits[at] = static_cast<std::uint16_t>(software::SaturatingAdd(masks, colour, frame.bits[at]));
        } else {
            frame.depth[at] = depth;
            frame.bits[at] = static_cast<std::uint16_t>(colour);
        }
    }
}

void SoftwareRenderer::BeginAdditive() { additiveMode = 1; }

void SoftwareRenderer::EndAdditive() { additiveMode = 0; }

void SoftwareRenderer::FillRect(int x0, int y0, int x1, int y1, unsigned colour)
{
    auto corner = [this](int x, int y) {
        Vertex v;
        v.sx = static_cast<int>(static_cast<long long>(x) - centreX);
        v.sy = static_cast<int>(static_cast<long long>(y) - centreY);
        v.cz = 0.0;
        return v;
    };
    Vertex first[3] = {corner(x0, y0), corner(x1, y0), corner(x1, y1)};
    Vertex second[3] = {corner(x0, y0), corner(x1, y1), corner(x0, y1)};
    Face one(&first[0], &first[1], &first[2]);
    Face two(&second[0], &second[1], &second[2]);
    BackBufferHold hold(*this);
    AddFlat(&one, colour);
    AddFlat(&two, colour);
}

int SoftwareRenderer::ReleaseTextures(int textureIndex)
{
    (void)textureIndex;
    return 0;
}

void SoftwareRenderer::SetColorKey(int colour) { (void)colour; }

void SoftwareRenderer::SetBackground(KelSurface* surface) { background = surface; }
