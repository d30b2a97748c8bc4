#include "apps/kelview/StatusLine.h"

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
        perSecond_ = frames_ / seconds;
        since_ = now;
        frames_ = 0;
    }
}

std::string StatusText(World& world, const ViewModes& modes, double framesPerSecond,
                       const std::vector<std::string>& files, int scaleExponent)
{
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
    char what[320];
    if (modes.alone >= 0 && modes.alone < world.GetMeshCount())
        std::snprintf(what, sizeof what, "mesh %d of %d '%.255s'", modes.alone + 1, world.GetMeshCount(),
                      world.GetMesh(modes.alone)->GetName());
    else
        std::snprintf(what, sizeof what, "%d mesh%s", shown, shown == 1 ? "" : "es");

    std::string file = files.empty() ? "no file" : std::filesystem::path(files.front()).filename().string();
    if (files.size() > 1)
        file += " and " + std::to_string(files.size() - 1) + " more";
    char text[768];
    std::snprintf(text, sizeof text, "%.0f fps  %s  %ld vertices  %ld faces  %s", framesPerSecond, what, vertices,
                  faces, file.c_str());
    std::string status = text;
    if (scaleExponent != 0)
        status += "  drawn at 1e" + std::to_string(scaleExponent) + " size";
    return status;
}
