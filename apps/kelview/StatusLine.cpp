/*
 * Measures the frame rate and puts what the world shows into one line of text. FrameDone is to be
 * called once per frame; the rate stays 0 until the first second has been counted, then changes
 * about once a second. StatusText counts the meshes enabled at the time, so the modes must have
 * been applied to the world before it for the counts to match them.
 */
#include "apps/kelview/StatusLine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "apps/kelview/ViewModes.h"
#include "engine/world/World.h"

void FrameRate::FrameDone(Clock::time_point now)
{
    if (frames_ < 0) {
        since_ = now;
        frames_ = 0;
        return;
    }
    ++frames_;
    const double seconds = std::chrono::duration<double>(now - since_).count();
    if (seconds >= 1.0) {
        // Divided by the time that really passed, which is seldom exactly a second: 61 frames in
        // 1.02 seconds give 59.8.
        perSecond_ = frames_ / seconds;
        since_ = now;
        frames_ = 0;
    }
}

std::string StatusText(World& world, const ViewModes& modes, double framesPerSecond, const StatusFacts& facts)
{
    static const std::vector<std::string> none;
    const std::vector<std::string>& files = facts.files ? *facts.files : none;
    long vertices = 0, faces = 0;
    int shown = 0;
    for (int i = 0; i < world.GetMeshCount(); ++i) {
        const Mesh* mesh = world.GetMesh(i);
        if (!mesh->enabled)
            continue;
        ++shown;
        vertices += mesh->GetVertexCount();
        faces += mesh->GetFaceCount();
    }
    // The name is cut at 255 characters, so even the longest mesh text, 289 characters, fits.
    char what[320];
    // A model cut into pieces counts its own meshes; the pieces are told
    // with its vertices, which they share out.
    const bool alone = modes.alone >= 0 && modes.alone < world.GetMeshCount();
    // Five meshes shown with two extra pieces read as "3 meshes" and "in 5 pieces". The floor of 0
    // is for more extra pieces than meshes shown.
    const int own = alone ? shown : std::max(shown - facts.extraPieces, 0);
    if (alone)
        std::snprintf(what, sizeof what, "mesh %d of %d '%.255s'", modes.alone + 1, world.GetMeshCount(),
                      world.GetMesh(modes.alone)->GetName());
    else
        std::snprintf(what, sizeof what, "%d mesh%s", own, own == 1 ? "" : "es");
    std::string pieces;
    if (!alone && facts.extraPieces > 0 && own < shown)
        pieces = " in " + std::to_string(shown) + " pieces";

    std::string file = files.empty() ? "no file" : std::filesystem::path(files.front()).filename().string();
    // With the third of 12 files first and one other loaded, the name is followed by "(3 of 12)
    // and 1 more".
    if (facts.folderPlace > 0)
        file += " (" + std::to_string(facts.folderPlace) + " of " + std::to_string(facts.folderCount) + ")";
    if (files.size() > 1)
        file += " and " + std::to_string(files.size() - 1) + " more";
    char text[768];
    std::snprintf(text, sizeof text, "%.0f fps  %s  %ld vertices%s  %ld faces  %s", framesPerSecond, what, vertices,
                  pieces.c_str(), faces, file.c_str());
    // A very long file name is cut at the end of the buffer; the scale is added afterwards, so it
    // is never what gets lost.
    std::string status = text;
    if (facts.scaleExponent != 0)
        status += "  drawn at 1e" + std::to_string(facts.scaleExponent) + " size";
    return status;
}
