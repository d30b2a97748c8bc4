// 3D Studio ASCII files: a stream of words searched forward, with values as
// labelled words (X:1.5, A:12) or a label followed by a separate number.
#include <cctype>
#include <string>
#include <vector>

#include "engine/loaders/ModelReaders.h"
#include "engine/loaders/TokenStream.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "platform/system/RegularFile.h"
#include "tools/ErrorBox.h"

namespace {

class ReaderASC {
public:
    ReaderASC(World& world, const char* data, std::size_t size)
        : world_(world), renderer_(world.renderer), in_(data, size)
    {
    }

    void Read()
    {
        while (FindNamedObject()) {
            in_.Next();
            std::string_view token = in_.Text();
            std::string name = token.size() >= 2 ? std::string(token.substr(1, token.size() - 2)) : std::string();
            in_.Next();
            if (!in_.Is("Tri-mesh,"))
                continue;
            Mesh* mesh = new Mesh(name.c_str());
            bool complete = ReadTriMesh(mesh);
            GiveMeshToWorld(world_, mesh);
            if (!complete)
                return;
        }
    }

private:
    // "Named" followed by "object:" (either case of its first letter).
    bool FindNamedObject()
    {
        while (in_.Next()) {
            if (!in_.Is("Named"))
                continue;
            if (!in_.Next())
                return false;
            std::string word(in_.Text());
            if (!word.empty())
                word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
            if (word == "object:")
                return true;
        }
        return false;
    }

    // False at the end of the text.
    bool ScanFor(std::string_view word)
    {
        while (in_.Next())
            if (in_.Is(word))
                return true;
        return false;
    }

    int ReadCount()
    {
        in_.Next();
        in_.Next();
        int n = in_.IntValue();
        return n < 0 ? 0 : n;
    }

    // X:1.5 holds its value; a bare label X: is followed by it.
    double ReadLabelledReal()
    {
        in_.Next();
        if (in_.Text().size() > 2)
            return in_.RealValue(2);
        in_.Next();
        return in_.RealValue();
    }

    // Returns false when the end of the text cut the object short.
    bool ReadTriMesh(Mesh* mesh)
    {
        int vertexCount = ReadCount();
        int faceCount = ReadCount();

        while (true) {
            if (!in_.Next())
                return false;
            if (in_.Is("Vertex"))
                break;
            if (in_.Is("Mapped"))
                mesh->hasMapping = 1;
        }
        in_.Next();

        std::vector<int> vertexIndex;
        for (int i = 0; i < vertexCount; ++i) {
            if (!ScanFor("Vertex"))
                return false;
            in_.Next();
            double x = ReadLabelledReal();
            double y = ReadLabelledReal();
            double z = ReadLabelledReal();
            double u = 0.0, v = 0.0;
            if (mesh->hasMapping) {
                u = ReadLabelledReal();
                v = ReadLabelledReal();
            }
            Vertex* vertex = mesh->AddVertex(x, y, z);
            vertexIndex.push_back(vertex ? vertex->index : -1);
            if (vertex && mesh->hasMapping) {
                // Stored as the 3DS reader stores mapping.
                vertex->u = u;
                vertex->v = 1.0 - v;
            }
        }

        if (!ScanFor("Face"))
            return false;
        in_.Next();

        auto corner = [&]() {
            in_.Next();
            int n = in_.IntValue(2);
            return n >= 0 && n < static_cast<int>(vertexIndex.size()) ? vertexIndex[n] : -1;
        };
        for (int i = 0; i < faceCount; ++i) {
            if (!in_.Is("Face") && !ScanFor("Face"))
                return false;
            in_.Next();
            int a = corner();
            int b = corner();
            int c = corner();

            std::string textureName;
            bool named = false;
            if (mesh->hasMapping) {
                while (true) {
                    if (!in_.Next())
                        return false;
                    if (in_.Is("Face")) {
                        // No material line: the rest of the object is unmapped.
                        mesh->hasMapping = 0;
                        break;
                    }
                    if (in_.Text().substr(0, 2) == "Ma") {
                        std::string_view token = in_.Text();
                        std::size_t quote = token.find('"');
                        if (quote != std::string_view::npos) {
                            named = true;
                            std::size_t from = quote + 1;
                            std::size_t to = token.size() - 1;
                            textureName = to > from ? std::string(token.substr(from, to - from)) : std::string();
                        }
                        break;
                    }
                }
            }
            int face = a >= 0 && b >= 0 && c >= 0
                           ? mesh->AddFace(a, b, c, named ? textureName.c_str() : nullptr, renderer_)
                           : -1;
            if (Face* added = mesh->GetFace(face)) {
                const Vertex* corners[3] = {added->a, added->b, added->c};
                for (int k = 0; k < 3; ++k) {
                    added->u[k] = corners[k]->u;
                    added->v[k] = corners[k]->v;
                }
            }
        }
        return true;
    }

    World& world_;
    Renderer* renderer_;
    TokenStream in_;
};

} // namespace

void ReadASCBytes(World& world, const char* data, std::size_t size) { ReaderASC(world, data, size).Read(); }

void World::LoadASC(const char* fileName)
{
    std::vector<char> bytes;
    if (!platform::ReadRegularFile(fileName, &bytes))
        FatalError("Kel3D Error", ("Couldn't find ASC file : " + std::string(fileName)).c_str(), 23);
    ReadASCBytes(*this, bytes.data(), bytes.size());
}
