/*
 * Turns each model file into one line of text by reading it twice into a world that draws nothing.
 * The first read gives the scale and the texture names, whose pictures are tried while the model's
 * folder is still the working folder; the second leaves the overflow at its default and gives the
 * counts. Both reads share one static world, so its meshes must be removed after each of them. A
 * file that fails the first read is not read again.
 */
#include "apps/kelview/ModelListing.h"

#include <set>
#include <string_view>

#include "apps/kelview/ModelLoading.h"
#include "apps/kelview/ModelScale.h"
#include "apps/kelview/TextureGuard.h"
#include "engine/loaders/ModelReaders.h"
#include "engine/loaders/ReaderChoice.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"

namespace {

// Draws nothing, and keeps the names of the textures the readers ask for.
class TextureNames final : public Renderer {
public:
    int LoadTexture(const char* name) override
    {
        // A set, so a texture that several meshes name counts once; a null name is kept as an
        // empty one.
        names.insert(name ? name : "");
        return -1;
    }
    std::set<std::string> names;
};

// The engine binds one renderer in a process, to the first world that asks:
// one world serves every file.
struct Reading {
    // The world keeps a pointer to textures, which is declared before it and so is built first and
    // destroyed last.
    Reading() { world.SetRenderer(&textures); }
    TextureNames textures;
    World world;
};

World& EmptiedWorld(TextureNames** textures)
{
    static Reading reading;
    // Only the names are dropped here: the meshes of the read before are gone because the caller
    // ran EmptyWorld. Both calls in ModelListLine give the same object, so the names must be used
    // before the second call.
    reading.textures.names.clear();
    *textures = &reading.textures;
    return reading.world;
}

void EmptyWorld(World& world)
{
    // From the last to the first, so that a removal does not move the meshes still to be visited.
    for (int i = world.GetMeshCount() - 1; i >= 0; --i) {
        Mesh* mesh = world.GetMesh(i);
        world.RemoveMeshAt(i);
        delete mesh;
    }
}

// "File not found : %s" -> "File not found".
std::string Reason(const char* pattern)
{
    std::string_view words = pattern;
    // A pattern without these characters gives npos, and substr then keeps all of it.
    const std::size_t end = words.find(" : %s");
    return std::string(words.substr(0, end));
}

std::string ErrorLine(const std::string& fileName, const char* pattern)
{
    return fileName + ": error: " + Reason(pattern);
}

}  // namespace

std::string ModelListLine(const std::string& fileName, bool* read)
{
    *read = false;
    const std::filesystem::path path = AbsoluteModelPath(fileName);

    // Read as the viewer reads it, whole: its scale and its textures.
    TextureNames* textures = nullptr;
    World& whole = EmptiedWorld(&textures);
    ModelReadResult result;
    int found = 0, missing = 0;
    {
        // Its block ends after the pictures are tried, since their names lead nowhere from another
        // folder.
        WorkingFolder beside(path.parent_path());
        ModelReading reading;
        reading.overflow = MeshOverflow::Continue;
        result = ReadAsTheViewer(whole, path, reading);
        for (const std::string& name : textures->names)
            ++(TexturePictureReadable(name) ? found : missing);
    }
    // A full world is no error here: the meshes that found room are listed.
    const char* problem = result == ModelReadResult::WorldFull ? nullptr : ReadProblem(result);
    if (!problem && whole.GetMeshCount() == 0)
        problem = NO_MESH;
    ModelScale scale;
    if (!problem)
        scale.Update(whole);
    // Done before the error return as well, or a failed file could leave its meshes to be counted
    // with the next one's.
    EmptyWorld(whole);
    if (problem)
        return ErrorLine(fileName, problem);

    // Counted as kelinfo counts: a mesh keeping what fits, and for a mesh
    // that was cut what the file held.
    World& kept = EmptiedWorld(&textures);
    ModelReading reading;
    {
        WorkingFolder beside(path.parent_path());
        ReadAsTheViewer(kept, path, reading);
    }
    const std::vector<MeshFileCounts>& counts = reading.meshes;
    long vertices = 0, faces = 0;
    for (int i = 0; i < kept.GetMeshCount(); ++i) {
        const Mesh& mesh = *kept.GetMesh(i);
        long meshVertices = mesh.GetVertexCount(), meshFaces = mesh.GetFaceCount();
        // A mesh cut from 1500 vertices to 1000 adds the file's 1500; an uncut one adds what the
        // mesh holds.
        for (const MeshFileCounts& file : counts)
            if (file.worldIndex == i && file.cut) {
                meshVertices = file.fileVertices;
                meshFaces = file.fileFaces;
            }
        vertices += meshVertices;
        faces += meshFaces;
    }
    const int meshes = kept.GetMeshCount();
    EmptyWorld(kept);

    *read = true;
    // A model of radius 3000 is brought to 300, exponent -1, and its line ends in scale=1e-1.
    return fileName + ": meshes=" + std::to_string(meshes) + " vertices=" + std::to_string(vertices) +
           " faces=" + std::to_string(faces) + " textures-found=" + std::to_string(found) +
           " textures-missing=" + std::to_string(missing) + " scale=1e" + std::to_string(scale.exponent);
}

int ListModels(const std::vector<std::string>& files, std::FILE* out)
{
    // Once 1 it stays 1, while the files after a bad one are still listed.
    int code = 0;
    for (const std::string& file : files) {
        bool read = false;
        const std::string line = ModelListLine(file, &read);
        std::fprintf(out, "%s\n", line.c_str());
        if (!read)
            code = 1;
    }
    std::fflush(out);
    return code;
}
